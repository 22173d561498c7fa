#!/usr/bin/env bash
# The very end: a player put on the last level of area 4's last task by savetool plays it (with
# --ads off) twice; each time the position stays, nothing is saved or reported, and after Next
# only the "ui_all_area_finished" message shows.
# usage: all_clear.play.sh WORDISLAND SOURCE_DIR WORK_DIR
set -u
bin="$1"; src="$2"; work="$3/all_clear"
rm -rf "$work"; mkdir -p "$work/data"
fail() { echo "all_clear: $*"; exit 1; }
savetool="$(dirname "$bin")/savetool"
[ -x "$savetool" ] || fail "no savetool beside $bin"
tasks=$(ls "$src"/assets/Stage/area_4/task_*.json | wc -l)
last=$((tasks - 1))
task="$src/assets/Stage/area_4/task_$last.json"
count=$(jq '.levelFiles | length' "$task") || fail "cannot read $task"
level="$src/assets/$(jq -r ".levelFiles[$((count - 1))]" "$task").json"
[ -f "$level" ] || fail "missing level file $level"
echo "{\"stage\":{\"current_area_id\":4,\"current_task\":$last,\"current_stage_index\":$((count - 1))}}" >"$work/save.json"
"$savetool" --assets "$src/assets" write "$work/save.json" "$work/data/com.telquin.dat" >/dev/null ||
    fail "savetool could not write the save file"

{
    printf 'frames 10\n'
    for round in 1 2; do
        printf 'click PlayButton\nwait 0.6\nclick TaskRow\nwait 0.6\n'
        for w in $(jq -r '.words[].word' "$level"); do printf 'type %s\nkey Return\nwait 0.2\n' "$w"; done
        printf 'wait 2.6\nstate\nclick NextButton\nwait 0.5\nstate\nwait 1\nstate\nclick OkButton\nwait 1\nstate\n'
    done
} >"$work/play.txt"
out="$("$bin" --assets "$src/assets" --data-dir "$work/data" --headless --ads off --seed 4 --script "$work/play.txt" 2>"$work/err")" ||
    fail "the run failed: $(cat "$work/err")"
mapfile -t s <<<"$out"
[ "${#s[@]}" -eq 8 ] || fail "expected 8 states, got ${#s[@]}: $out"
q() { jq -c "$2" <<<"${s[$1]}"; }
message="$(jq -r .ui_all_area_finished "$src/assets-src/strings_ja.json")"
for round in 0 1; do
    b=$((4 * round))
    [ "$(q $b '.popups | index("level_complete") != null')" = true ] || fail "round $round: the level did not complete: ${s[$b]}"
    [ "$(q $b .position)" = "{\"area\":4,\"stage\":$((count - 1)),\"task\":$last}" ] ||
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
saved="$("$savetool" --assets "$src/assets" show "$work/data/com.telquin.dat")" || fail "savetool cannot read the save"
[ "$(jq -c '.stage | [.current_area_id, .current_task, .current_stage_index]' <<<"$saved")" = "[4,$last,$((count - 1))]" ] ||
    fail "the saved position moved: $saved"
if [ -f "$work/data/analytics.jsonl" ] && grep -q 'ev_stage_clear\|orkfnlelw' "$work/data/analytics.jsonl"; then
    fail "the position was reported: $(cat "$work/data/analytics.jsonl")"
fi
exit 0
