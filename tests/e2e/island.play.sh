#!/usr/bin/env bash
# The island in scripted play: a player put in area 3 by savetool sees area 3 behind the home
# screen with tasks before theirs rebuilt, opens the cleared-area list from the island button
# (rows for areas 1 and 2), enters the "Island" scene for area 2 (every object in its result
# look) and comes back home; the clear of a task plays its finish, then the clear effect.
# usage: island.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" island "$@"
need_tool savetool
write_save '{"stage":{"current_area_id":3,"current_task":2,"current_stage_index":0}}'

cat >"$work/play.txt" <<'SCRIPT'
frames 20
state
click IslandButton
wait 0.5
state
click ClearedArea2
wait 0.6
state
click BackButton
wait 0.6
state
cleartask 2
wait 0.3
state
wait 1
state
wait 3
state
SCRIPT
out="$("$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 3 --script "$work/play.txt" 2>"$work/err")" ||
    fail "the run failed: $(cat "$work/err")"
states "$out" 7

# Home, area 3, tasks 0 and 1 rebuilt.
[ "$(q 0 .island.scene)" = '"Home"' ] || fail "not on Home: ${s[0]}"
[ "$(q 0 .island.area)" = 3 ] || fail "area 3 is not shown: ${s[0]}"
[ "$(q 0 '[.island.objects[] | .look]')" = '["result","result","default","default","default","default","default"]' ] ||
    fail "the looks do not follow the record: ${s[0]}"
[ "$(q 0 '.buttons | index("IslandButton") != null')" = true ] || fail "no island button in area 3: ${s[0]}"
# The list: areas 1 and 2.
[ "$(q 1 '[.island.clearedAreas[] | .area]')" = '[1,2]' ] || fail "the list rows: ${s[1]}"
[ "$(q 1 '.dialogs[0].kind')" = '"cleared_area_list"' ] || fail "the list is not the open dialog: ${s[1]}"
# The Island scene for area 2: every object in its result look; the list has gone.
[ "$(q 2 .island.scene)" = '"Island"' ] || fail "not in the Island scene: ${s[2]}"
[ "$(q 2 .island.area)" = 2 ] || fail "area 2 is not shown: ${s[2]}"
[ "$(q 2 '[.island.objects[] | .look] | unique')" = '["result"]' ] || fail "not all rebuilt: ${s[2]}"
[ "$(q 2 '.island.objects | length')" = 7 ] || fail "area 2 has not 7 objects: ${s[2]}"
[ "$(q 2 '.dialogs | length')" = 0 ] || fail "the list stayed open: ${s[2]}"
# Back home, area 3 again.
[ "$(q 3 .island.scene)" = '"Home"' ] || fail "the back button did not go home: ${s[3]}"
[ "$(q 3 .island.area)" = 3 ] || fail "home does not show area 3 again: ${s[3]}"
[ "$(q 3 .screen)" = '"main"' ] || fail "home is not on its home screen: ${s[3]}"
# A task's clear: the finish, then the effect, then rest.
[ "$(q 4 '.island.objects[2].finishing')" = true ] || fail "task 2 is not playing its finish: ${s[4]}"
[ "$(q 4 .island.clearEffect)" = false ] || fail "the effect came before the finish ended: ${s[4]}"
[ "$(q 5 '.island.objects[2] | [.active, .look, .finishing]')" = '[true,"result",false]' ] ||
    fail "task 2 did not end in its result look: ${s[5]}"
[ "$(q 5 .island.clearEffect)" = true ] || fail "no clear effect after the finish: ${s[5]}"
[ "$(q 6 .island.clearEffect)" = false ] || fail "the clear effect outlasted its 3 s: ${s[6]}"
exit 0
