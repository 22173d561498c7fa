#!/usr/bin/env bash
# How to play in the "Island" scene: F1 opens the help over the island, F1 again opens nothing
# more, Escape closes the help and stays in the scene, and a second Escape goes home.
# usage: island_help.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" island_help "$@"
need_tool savetool
write_save '{"stage":{"current_area_id":3,"current_task":2,"current_stage_index":0}}'

cat >"$work/play.txt" <<'SCRIPT'
frames 20
click IslandButton
wait 0.5
click ClearedArea2
wait 0.6
key F1
wait 0.6
key F1
wait 0.3
state
key Escape
wait 0.6
state
key Escape
wait 0.8
state
SCRIPT
out="$("$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 3 --script "$work/play.txt" 2>"$work/err")" ||
    fail "the run failed: $(cat "$work/err")"
states "$out" 3

[ "$(q 0 .island.scene)" = '"Island"' ] || fail "F1 left the Island scene: ${s[0]}"
[ "$(q 0 .popups)" = '["help"]' ] || fail "F1 did not open how to play once: ${s[0]}"
[ "$(q 1 .island.scene)" = '"Island"' ] || fail "Escape over the help left the scene: ${s[1]}"
[ "$(q 1 .popups)" = '[]' ] || fail "Escape did not close the help: ${s[1]}"
[ "$(q 2 .island.scene)" = '"Home"' ] || fail "Escape without the help did not go home: ${s[2]}"
exit 0
