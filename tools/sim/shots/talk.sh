#!/usr/bin/env bash
# Takes frames of the opening conversations, for a look at whether each face
# fits its line: every heroine in stages 1 and 4, with a casual fairy in one
# and a polite fairy in the other. One frame a line, shortly after each press.
#
#   tools/sim/shots/talk.sh [BUILD_DIR] [OUT_DIR]
#
# The frames go to OUT_DIR (default: BUILD_DIR/talk_shots), named
# talk_<heroine>_stage<N>_<line>.png.
set -euo pipefail

build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/talk_shots}")
. "$(dirname "$0")/game_dir.sh"

names=(tukino mikoto sayo hikari)

for heroine in 0 1 2 3; do
    for stage in 1 4; do
        # stage 1 with the first (casual) fairy, stage 4 with the fourth (polite)
        fairyMoves=$([ $stage -eq 1 ] && echo 0 || echo 3)
        keys="$out/keys_${heroine}_$stage.txt"
        {
            choose_in_free_mode $stage $heroine $fairyMoves
            for q in $(seq $((p + 400)) 30 $((p + 1400))); do press $q z; done
        } > "$keys"
        chosen=$(grep -o 'chosen by pass [0-9]*' "$keys" | grep -o '[0-9]*$')
        shots=()
        for i in $(seq 0 15); do
            shots+=(--shot "$((chosen + 410 + 30 * i)):$out/talk_${names[$heroine]}_stage${stage}_$(printf %02d "$i").png")
        done
        "$build/vantrel-sim" --dir "$game" --frames $((chosen + 900)) --input "$keys" --seed 1 --keep-alive \
            "${shots[@]}" > /dev/null
    done
done
echo "frames in $out"
