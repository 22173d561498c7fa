#!/usr/bin/env bash
# Finishing area 1: a player put on the last level of area 1's last task by savetool plays it
# (with --ads off); after Next the task's object clears on area 1, the area-clear window names
# area 1 while area 1 still shows, and only once it is closed does area 2 replace it.
# usage: area_clear.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" area_clear "$@"
need_tool savetool
last=$(last_task 1)
last_level 1 "$last"
write_save "{\"stage\":{\"current_area_id\":1,\"current_task\":$last,\"current_stage_index\":$stage}}"

{
    printf '%s' "$prefix"
    type_words "$level"
    printf 'wait 2.6\nstate\nclick NextButton\nwait 0.5\nstate\nwait 6\nstate\nwait 3\nstate\n'
    printf 'click OkButton\nwait 1\nstate\n'
} >"$work/play.txt"
out="$("$bin" --assets "$src/assets" --data-dir "$work/data" --headless --ads off --seed 9 --script "$work/play.txt" 2>"$work/err")" ||
    fail "the run failed: $(cat "$work/err")"
states "$out" 5
area1="$(jq -r .area_name_1 "$src/assets-src/strings_ja.json")"

[ "$(q 0 '.popups | index("level_complete") != null')" = true ] || fail "the last level did not complete: ${s[0]}"
[ "$(q 0 .position)" = '{"area":2,"stage":0,"task":0}' ] || fail "the position did not move to area 2: ${s[0]}"
[ "$(q 0 .levelComplete.slider)" = 1 ] || fail "the bar does not end full: ${s[0]}"
[ "$(q 1 .screen)" = '"main"' ] || fail "Next after the area's last level is not home: ${s[1]}"
[ "$(q 1 .island.area)" = 1 ] || fail "the old area is gone before its clear: ${s[1]}"
[ "$(q 1 .blocker)" = true ] || fail "no blocker during the clear: ${s[1]}"
# The clear played on area 1; the window names area 1, and area 1 still shows behind it.
[ "$(q 2 ".island.objects[$last].look")" = '"result"' ] || fail "the last task's object did not clear: ${s[2]}"
[ "$(q 2 '.dialogs[0].kind')" = '"area_clear"' ] || fail "no area-clear window: ${s[2]}"
jq -e --arg a "$area1" '.dialogs[0].body | contains($a)' <<<"${s[2]}" >/dev/null ||
    fail "the window does not name $area1: ${s[2]}"
[ "$(q 2 .island.area)" = 1 ] || fail "area 2 loaded while the window is open: ${s[2]}"
[ "$(q 2 .blocker)" = false ] || fail "the blocker covers the window: ${s[2]}"
[ "$(q 3 .island.area)" = 1 ] || fail "area 2 loaded before the window was closed: ${s[3]}"
[ "$(q 4 '.dialogs | length')" = 0 ] || fail "the window stayed: ${s[4]}"
[ "$(q 4 .island.area)" = 2 ] || fail "area 2 does not show after the window: ${s[4]}"
[ "$(q 4 '[.island.objects[] | .look] | unique')" = '["default"]' ] || fail "area 2 does not start unbuilt: ${s[4]}"
saved="$(show_save)" || fail "savetool cannot read the save"
[ "$(jq -c '.stage | [.current_area_id, .current_task, .current_stage_index]' <<<"$saved")" = '[2,0,0]' ] ||
    fail "the save holds another position: $saved"
exit 0
