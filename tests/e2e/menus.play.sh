#!/usr/bin/env bash
# The menus as a player goes through them: home -> the task list (rows, states, the header) ->
# the level list of the current task -> its current level in the game (the top bar's caption) ->
# back to the list and home; the settings popup's music switch, saved across a restart, and the
# back key closing the popup.
# usage: menus.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" menus "$@"
run() { "$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 7 --script "$1"; }

cat >"$work/play.txt" <<'SCRIPT'
frames 10
state
click PlayButton
wait 0.6
state
click LevelsButton
wait 0.6
state
click LevelTile
wait 0.6
state
key Escape
wait 0.6
key Escape
wait 0.6
key Escape
wait 0.6
state
click SettingsButton
wait 0.6
click MusicToggle
wait 0.3
state
key Escape
wait 0.6
state
SCRIPT
out="$(run "$work/play.txt" 2>"$work/err")" || fail "the run failed: $(cat "$work/err")"
states "$out" 7

[ "$(q 0 .screen)" = '"main"' ] || fail "not home at start: ${s[0]}"
[ "$(q 0 '.menus.topBar.back')" = false ] || fail "a back button on the home screen: ${s[0]}"
[ "$(q 1 .screen)" = '"pack"' ] || fail "Play does not open the task list: ${s[1]}"
[ "$(q 1 .level)" = null ] || fail "Play started a level by itself: ${s[1]}"
[ "$(q 1 '.menus.taskList.header')" = '"はじまりの浜辺"' ] || fail "the list's header is not the area: ${s[1]}"
[ "$(q 1 '.menus.taskList.rows | length')" = 6 ] || fail "area 1 lists six tasks: ${s[1]}"
[ "$(q 1 '[.menus.taskList.rows[] | select(.tappable)] | length')" = 1 ] || fail "more than one row tappable: ${s[1]}"
[ "$(q 1 '.menus.taskList.rows[0].state')" = '"current"' ] || fail "the first row is not the current task: ${s[1]}"
[ "$(q 1 '[.menus.taskList.rows[1:][] | .state] | unique')" = '["locked"]' ] || fail "later tasks not locked: ${s[1]}"
[ "$(q 1 '.menus.topBar.back')" = true ] || fail "no back button on the task list: ${s[1]}"
[ "$(q 2 .screen)" = '"level"' ] || fail "the levels button does not open the level list: ${s[2]}"
[ "$(q 2 '.menus.levels[0].state')" = '"current"' ] || fail "the first level is not current: ${s[2]}"
[ "$(q 2 '[.menus.levels[1:][] | .state] | unique')" = '["locked"]' ] || fail "later levels not locked: ${s[2]}"
[ "$(q 2 '.menus.topBar.category.shown')" = true ] || fail "the task's name is not over the level list: ${s[2]}"
[ "$(q 3 .screen)" = '"game"' ] || fail "the current level does not start: ${s[3]}"
[ "$(q 3 '.level.index')" = 0 ] || fail "not the saved stage: ${s[3]}"
[ "$(q 3 '.menus.topBar.level.text | test("\\(1/6\\)$")')" = true ] ||
    fail "the caption does not read (1/6): ${s[3]}"
[ "$(q 3 '.menus.background > 0.39 and .menus.background < 0.4')" = true ] || fail "the island is not dimmed: ${s[3]}"
[ "$(q 4 .screen)" = '"main"' ] || fail "Escape does not lead back home through the lists: ${s[4]}"
[ "$(q 4 '.menus.background')" = 0 ] || fail "the island stays dimmed at home: ${s[4]}"
[ "$(q 5 '.menus.settings.open')" = true ] || fail "the settings popup did not open: ${s[5]}"
[ "$(q 5 '.menus.settings.music')" = false ] || fail "the music switch did not turn off: ${s[5]}"
[ "$(q 5 '.menus.settings.version | test("0\\.1\\.0")')" = true ] || fail "no version line: ${s[5]}"
[ "$(q 6 '.menus.settings.open')" = false ] || fail "Escape did not close the popup: ${s[6]}"
[ "$(q 6 .screen)" = '"main"' ] || fail "Escape went past the popup: ${s[6]}"

# The switch was saved: the next start shows it off.
printf 'frames 10\nclick SettingsButton\nwait 0.6\nstate\n' >"$work/again.txt"
again="$(run "$work/again.txt" 2>"$work/err")" || fail "the second run failed: $(cat "$work/err")"
[ "$(jq -c '.menus.settings.music' <<<"$again")" = false ] || fail "the music switch was not kept: $again"
[ "$(jq -c '.menus.settings.sound' <<<"$again")" = true ] || fail "the sound switch changed: $again"
exit 0
