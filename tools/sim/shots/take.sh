#!/usr/bin/env bash
# Takes frames of the game as a player sees it, for a look by eye: the select
# screen, and for each stage its opening conversation, busy moments and its
# boss. Runs free mode with every stage open, a different heroine per stage,
# the shot held and the heroine kept alive where she starts (vantrel-sim --keep-alive).
#
#   tools/sim/shots/take.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR holds vantrel-sim and vantrel-assets (default: build); the frames
# go to OUT_DIR (default: BUILD_DIR/shots), named after what they show:
# stageN_select.png, stageN_talk.png, stageN_frameF.png (F: the stage's frame);
# then a story run's select steps (select_STEP.png), its prologue cards
# (prologue_N.png) and the options screen (options.png).
set -euo pipefail

build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/shots}")
. "$(dirname "$0")/game_dir.sh"

# The stage's frames to look at: early, busy, and with the boss.
frames=(300 2500 5000 7500 9000 10500 12000)

for stage in 1 2 3 4 5; do
    heroine=$(((stage - 1) % 4))
    keys="$out/keys$stage.txt"
    {
        choose_in_free_mode $stage $heroine 0
        # Through the opening conversation, a press every 30 passes; then the
        # shot held where she starts, let go now and then so that the boss's
        # conversation moves on too.
        for q in $(seq $((p + 400)) 30 $((p + 1400))); do press $q z; done
        for q in $(seq $((p + 1450)) 40 40000); do echo "$q-$((q + 29)) z"; done
    } > "$keys"
    chosen=$(grep -o 'chosen by pass [0-9]*' "$keys" | grep -o '[0-9]*$')
    # The stage's first frame comes once its conversation is over, about
    # 1300 passes after the choice; StageFrame then counts one a pass.
    start=$((chosen + 1300))
    shots=(--shot "$((chosen - 30)):$out/stage${stage}_select.png"
           --shot "$((chosen + 330)):$out/stage${stage}_talk.png")
    for f in "${frames[@]}"; do
        shots+=(--shot "$((start + f)):$out/stage${stage}_frame$f.png")
    done
    "$build/vantrel-sim" --dir "$game" --frames $((start + ${frames[-1]} + 1)) --input "$keys" \
        --seed 1 --keep-alive "${shots[@]}" --state "$out/stage$stage.json" > /dev/null
    echo "stage $stage: $(tr -d ' \n' < "$out/stage$stage.json" | grep -o '"StageFrame":[0-9]*')"
done
# A story run's choices one step at a time, then its prologue cards; and the
# options screen. Named select_STEP.png, prologue_N.png and options.png.
keys="$out/keys_story.txt"
{
    press 400 z                          # START
    press 600 z                          # the heroine
    press 660 z                          # the fairy
    press 700 right
    press 720 z                          # first skill
    press 740 z                          # second skill
    press 780 z                          # third skill
    press 800 right
    press 820 z                          # the item: on to the prologue
    press 960 z
    press 1100 z
} > "$keys"
"$build/vantrel-sim" --dir "$game" --frames 1200 --input "$keys" --seed 1 \
    --shot "590:$out/select_heroine.png" --shot "650:$out/select_fairy.png" \
    --shot "735:$out/select_skills.png" --shot "810:$out/select_item.png" \
    --shot "950:$out/prologue_1.png" --shot "1090:$out/prologue_2.png" > /dev/null
keys="$out/keys_options.txt"
{
    press 400 down
    press 420 down
    press 440 z
} > "$keys"
"$build/vantrel-sim" --dir "$game" --frames 600 --input "$keys" --seed 1 --shot "580:$out/options.png" > /dev/null
echo "frames in $out"
