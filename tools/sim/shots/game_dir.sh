# Sourced by the shot scripts: $build and $out set, makes $game, a data set
# with a settings file that opens every heroine, fairy and stage, and press().
game="$out/game"
mkdir -p "$out"

[ -d "$game/img" ] || "$build/vantrel-assets" "$game" > /dev/null

# The first fields of "init.dat", little-endian (the fields after them keep
# their defaults).
python3 - "$game/init.dat" <<'PY'
import struct, sys
fields = struct.pack('<ii', 4, 5)                           # heroines, fairies available
fields += struct.pack('<9i', 0, 0, 0, 0, 1, 1, 1, 0, 0)    # fairy levels
fields += struct.pack('<i', 1) + bytes([1, 1])             # difficulty, voice, window
fields += struct.pack('<4i', 0x10, 0x20, 0x40, 0x80)       # key masks
fields += struct.pack('<13i', 0, 0, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0)
fields += struct.pack('<i', 5)                              # best stage
open(sys.argv[1], 'wb').write(fields)
PY

# One tap: held for two passes.
press() { echo "$1-$(($1 + 1)) $2"; }

# Key lines from the title to a free-mode start: stage $1, heroine $2 (0-3),
# the fairy $3 steps right of the first; everything else the first choice.
# Leaves p at the pass of the last choice and writes it as "# chosen by pass P".
choose_in_free_mode() {
    local stage=$1 heroine=$2 fairyMoves=$3
    # The title menu is up from pass 400; free mode is its second entry.
    press 400 down
    press 420 z
    p=500
    for _ in $(seq 1 $((stage / 2))); do press $p down; p=$((p + 12)); done
    if [ $((stage % 2)) -eq 1 ]; then press $p right; p=$((p + 12)); fi
    press $((p + 20)) z
    p=$((p + 100))
    for _ in $(seq 1 "$heroine"); do press $p right; p=$((p + 12)); done
    p=$((p + 24)); press $p z
    for _ in $(seq 1 "$fairyMoves"); do p=$((p + 12)); press $p right; done
    # fairy, three skills, item
    for _ in 1 2 3 4 5; do p=$((p + 24)); press $p z; done
    echo "# chosen by pass $p; the loading screen takes about 120 passes"
}
