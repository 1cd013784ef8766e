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
game="$out/game"
mkdir -p "$out"

[ -d "$game/img" ] || "$build/vantrel-assets" "$game" > /dev/null

# Every heroine, fairy and stage open, as take.sh writes it.
python3 - "$game/init.dat" <<'PY'
import struct, sys
fields = struct.pack('<ii', 4, 5)
fields += struct.pack('<9i', 0, 0, 0, 0, 1, 1, 1, 0, 0)
fields += struct.pack('<i', 1) + bytes([1, 1])
fields += struct.pack('<4i', 0x10, 0x20, 0x40, 0x80)
fields += struct.pack('<13i', 0, 0, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0)
fields += struct.pack('<i', 5)
open(sys.argv[1], 'wb').write(fields)
PY

press() { echo "$1-$(($1 + 1)) $2"; }
names=(tukino mikoto sayo hikari)

for heroine in 0 1 2 3; do
    for stage in 1 4; do
        # stage 1 with the first (casual) fairy, stage 4 with the fourth (polite)
        fairyMoves=$([ $stage -eq 1 ] && echo 0 || echo 3)
        keys="$out/keys_${heroine}_$stage.txt"
        {
            press 400 down
            press 420 z
            p=500
            for _ in $(seq 1 $((stage / 2))); do press $p down; p=$((p + 12)); done
            if [ $((stage % 2)) -eq 1 ]; then press $p right; p=$((p + 12)); fi
            press $((p + 20)) z
            p=$((p + 100))
            for _ in $(seq 1 $heroine); do press $p right; p=$((p + 12)); done
            p=$((p + 24)); press $p z
            for _ in $(seq 1 $fairyMoves); do p=$((p + 12)); press $p right; done
            for _ in 1 2 3 4 5; do p=$((p + 24)); press $p z; done
            echo "# chosen by pass $p"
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
