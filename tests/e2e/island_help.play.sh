#!/usr/bin/env bash
# How to play in the "Island" scene: F1 opens the help over the island, F1 again opens nothing
# more, Q and E do not turn the view under it, Escape closes the help and stays in the scene (Q
# turns again), and a second Escape goes home.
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
state
key F1
wait 0.6
key F1
wait 0.3
key q
key e
key e
key r
wait 0.3
state
key Escape
wait 0.6
key q
wait 0.3
state
key Escape
wait 0.8
state
SCRIPT
out="$("$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 3 --script "$work/play.txt" 2>"$work/err")" ||
    fail "the run failed: $(cat "$work/err")"
states "$out" 4

turn="$(q 0 .island.turn)"
[ "$turn" != null ] || fail "the Island scene has no view to turn: ${s[0]}"
[ "$(q 1 .island.scene)" = '"Island"' ] || fail "F1 left the Island scene: ${s[1]}"
[ "$(q 1 .popups)" = '["help"]' ] || fail "F1 did not open how to play once: ${s[1]}"
[ "$(q 1 .island.turn)" = "$turn" ] || fail "Q and E turned the view under the help: $turn, then ${s[1]}"
[ "$(q 2 .island.scene)" = '"Island"' ] || fail "Escape over the help left the scene: ${s[2]}"
[ "$(q 2 .popups)" = '[]' ] || fail "Escape did not close the help: ${s[2]}"
[ "$(jq -n "$(q 2 .island.turn) - $turn")" = 90 ] || fail "Q did not turn the view once the help closed: $turn, then ${s[2]}"
[ "$(q 3 .island.scene)" = '"Home"' ] || fail "Escape without the help did not go home: ${s[3]}"
exit 0
