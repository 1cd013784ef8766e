#!/usr/bin/env bash
# Takes frames of the game as a player sees it, for a look by eye: the select
# screen, and for each stage its opening conversation, a busy moment and its
# boss. Runs free mode with every stage open, one heroine per stage.
#
#   tools/sim/shots/take.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR holds vantrel-sim and vantrel-assets (default: build); the frames
# go to OUT_DIR (default: BUILD_DIR/shots) as PNG files named after what they show.
set -euo pipefail

build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/shots}")
game="$out/game"
mkdir -p "$out"

[ -d "$game/img" ] || "$build/vantrel-assets" "$game" > /dev/null

# A settings file with every heroine, fairy and stage open: the first fields of
# "init.dat" (the rest keep their defaults).
python3 - "$game/init.dat" <<'EOF'
import struct, sys
fields = struct.pack('<ii', 4, 5)                           # heroines, fairies available
fields += struct.pack('<9i', 0, 0, 0, 0, 1, 1, 1, 0, 0)    # fairy levels
fields += struct.pack('<i', 1) + bytes([1, 1])             # difficulty, voice, window
fields += struct.pack('<4i', 0x10, 0x20, 0x40, 0x80)       # key masks
fields += struct.pack('<13i', 0, 0, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0)
fields += struct.pack('<i', 5)                              # best stage
open(sys.argv[1], 'wb').write(fields)
EOF

# The title menu is up from pass 400; free mode is its second entry.
# press PASS KEY: one tap (held for two passes).
press() { echo "$1-$(($1 + 1)) $2"; }

for stage in 1 2 3 4 5; do
    heroine=$(((stage - 1) % 4))
    keys="$out/keys$stage.txt"
    {
        press 400 down
        press 420 z
        p=500
        for _ in $(seq 1 $((stage / 2))); do press $p down; p=$((p + 12)); done
        if [ $((stage % 2)) -eq 1 ]; then press $p right; p=$((p + 12)); fi
        press $((p + 20)) z
        p=$((p + 100))
        for _ in $(seq 1 $heroine); do press $p right; p=$((p + 12)); done
        # heroine, fairy, three skills, item
        for _ in 1 2 3 4 5 6; do p=$((p + 24)); press $p z; done
        echo "# select screen done by pass $p"
        # Through the opening conversation, then fly with the shot held.
        for q in $(seq $((p + 400)) 30 $((p + 1400))); do press $q z; done
        echo "$((p + 1450))-20000 z"
        # Weave a little up and down about the middle of the field.
        for q in $(seq $((p + 1500)) 160 20000); do
            echo "$q-$((q + 25)) up"
            echo "$((q + 80))-$((q + 105)) down"
        done
    } > "$keys"
    select_done=$(grep -o 'done by pass [0-9]*' "$keys" | grep -o '[0-9]*$')
    shots=(--shot "$((select_done - 30)):$out/stage${stage}_select.png"
           --shot "$((select_done + 330)):$out/stage${stage}_talk.png")
    for f in 2500 4000 5500 7000 8500 10000 11500; do
        shots+=(--shot "$((select_done + 1450 + f)):$out/stage${stage}_pass$f.png")
    done
    "$build/vantrel-sim" --dir "$game" --frames $((select_done + 1450 + 11600)) --input "$keys" \
        --seed 1 "${shots[@]}" --state "$out/stage$stage.json" > /dev/null
    echo "stage $stage: $(tr -d ' \n' < "$out/stage$stage.json" | grep -o '"StageFrame":[0-9]*')"
done
echo "frames in $out"
