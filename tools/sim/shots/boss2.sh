#!/usr/bin/env bash
# Takes frames of the whole stage 2 boss fight, for a look by eye at whether
# the lantern reads as the boss and every bullet can still be followed: free
# mode from stage 2 with Tukino, the pilot flying: it plays the fight through
# to the boss's fall, which a heroine held in place (take.sh) does not. The
# sim refuses --keep-alive with the pilot; this one survives on its own.
#
#   tools/sim/shots/boss2.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR holds vantrel-sim and vantrel-assets (default: build); the frames
# go to OUT_DIR (default: BUILD_DIR/boss2_shots), named boss2_F.png, F being
# passes since the stage's start (the choice + 1300, as in take.sh). The same
# seed and inputs give the same fight, so frames of two data sets compare
# pass for pass.
set -euo pipefail

build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/boss2_shots}")
. "$(dirname "$0")/game_dir.sh"

# With seed 1: the boss comes down near 8900 and hangs, swings with its
# falling bullets (9300, 10200), is hit (9700) and away and back (11000);
# past a third of its hit points it drops (12600) and shakes (12700), then
# teleports with its spiral (13200, 14000) and below half adds aimed shots
# (14800, 15500, 16200); it falls near 16300.
frames=(8900 9300 9700 10200 11000 12600 12700 13200 14000 14800 15500 16200)

keys="$out/keys_boss2.txt"
choose_in_free_mode 2 0 0 > "$keys"
chosen=$(grep -o 'chosen by pass [0-9]*' "$keys" | grep -o '[0-9]*$')
start=$((chosen + 1300))
shots=()
for f in "${frames[@]}"; do shots+=(--shot "$((start + f)):$out/boss2_$f.png"); done
"$build/vantrel-sim" --dir "$game" --frames $((start + ${frames[-1]} + 1)) --input "$keys" --seed 1 --pilot \
    "${shots[@]}" --state "$out/boss2.json" > /dev/null
echo "frames in $out"
