#!/usr/bin/env bash
# The very end: a player put on the last level of area 4's last task by savetool plays it (with
# --ads off) twice; each time the position stays, nothing is saved or reported, and after Next
# only the "ui_all_area_finished" message shows.
# usage: all_clear.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" all_clear "$@"
need_tool savetool
last=$(last_task 4)
last_level 4 "$last"
write_save "{\"stage\":{\"current_area_id\":4,\"current_task\":$last,\"current_stage_index\":$stage}}"

{
    printf 'frames 10\n'
    for round in 1 2; do
        printf '%s' "$open_task"
        type_words "$level"
        printf 'wait 2.6\nstate\nclick NextButton\nwait 0.5\nstate\nwait 1\nstate\nclick OkButton\nwait 1\nstate\n'
    done
} >"$work/play.txt"
out="$("$bin" --assets "$src/assets" --data-dir "$work/data" --headless --ads off --seed 4 --script "$work/play.txt" 2>"$work/err")" ||
    fail "the run failed: $(cat "$work/err")"
states "$out" 8
message="$(jq -r .ui_all_area_finished "$src/assets-src/strings_ja.json")"
for round in 0 1; do
    b=$((4 * round))
    [ "$(q $b '.popups | index("level_complete") != null')" = true ] || fail "round $round: the level did not complete: ${s[$b]}"
    [ "$(q $b .position)" = "{\"area\":4,\"stage\":$stage,\"task\":$last}" ] ||
        fail "round $round: the position moved: ${s[$b]}"
    [ "$(q $((b + 1)) .screen)" = '"main"' ] || fail "round $round: not home after Next: ${s[$((b + 1))]}"
    [ "$(q $((b + 1)) .blocker)" = true ] || fail "round $round: no blocker before the message: ${s[$((b + 1))]}"
    [ "$(q $((b + 1)) '.dialogs | length')" = 0 ] || fail "round $round: the message came before its second: ${s[$((b + 1))]}"
    [ "$(q $((b + 2)) '.dialogs | length')" = 1 ] || fail "round $round: not exactly one dialog: ${s[$((b + 2))]}"
    jq -e --arg m "$message" '.dialogs[0].body == $m' <<<"${s[$((b + 2))]}" >/dev/null ||
        fail "round $round: the dialog is not the final message: ${s[$((b + 2))]}"
    [ "$(q $((b + 2)) .blocker)" = false ] || fail "round $round: the blocker covers the message: ${s[$((b + 2))]}"
    [ "$(q $((b + 3)) '.dialogs | length')" = 0 ] || fail "round $round: OK did not close the message: ${s[$((b + 3))]}"
    [ "$(q $((b + 3)) .island.area)" = 4 ] || fail "round $round: another area shows: ${s[$((b + 3))]}"
done
# (The save file is written during play, for the level's own progress; the position in it stays.)
saved="$(show_save)" || fail "savetool cannot read the save"
[ "$(jq -c '.stage | [.current_area_id, .current_task, .current_stage_index]' <<<"$saved")" = "[4,$last,$stage]" ] ||
    fail "the saved position moved: $saved"
if [ -f "$work/data/analytics.jsonl" ] && grep -q 'ev_stage_clear\|orkfnlelw' "$work/data/analytics.jsonl"; then
    fail "the position was reported: $(cat "$work/data/analytics.jsonl")"
fi
exit 0
