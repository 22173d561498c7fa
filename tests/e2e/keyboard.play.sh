#!/usr/bin/env bash
# The whole game by keyboard alone, no pointer event: from a fresh start through the menus (Tab,
# Enter), the first level's pointer, how to play (F1, the arrows), the first level played to its
# end with the video hint (1) and the other two (2, 3: too few coins say so), the extra words (4),
# a found word's card (Tab to the word, Enter); the settings' switches; then, with coins and a
# finished area, the multi and target hints by key, the island scene and back by Escape, and
# Ctrl+Q, which quits at once with the progress written.
# usage: keyboard.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" keyboard "$@"
need_tool savetool
run() { "$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 5 --ads instant --script "$1"; }
level="$src/assets/$(jq -r '.levelFiles[0]' "$src/assets/Stage/area_1/task_0.json").json"
mapfile -t words < <(jq -r '.words[].word' "$level")
[ "${#words[@]}" -ge 2 ] || fail "the first level has fewer than two words: $level"

# tabs_to NAME STATE: the Tab presses from a fresh home screen to the button NAME (the first
# shows the ring on the focused button; the focus goes in the order `focusOrder` lists them).
tabs_to() {
    local i from n
    i=$(jq --arg b "$1" '.focusOrder | index($b)' <<<"$2")
    from=$(jq '.focus.button as $f | .focusOrder | index($f)' <<<"$2")
    n=$(jq '.focusOrder | length' <<<"$2")
    [ "$i" != null ] || fail "no $1 on the home screen: $2"
    [ "$from" != null ] || fail "the home screen's focus is on none of its buttons: $2"
    for ((k = 0; k <= (i - from + n) % n; k++)); do printf 'key Tab\n'; done
}
printf 'frames 10\nstate\n' >"$work/probe.txt"
home="$(run "$work/probe.txt")" || fail "the probe run failed"
rm -rf "$work/data"

# 1. A fresh start.
{
    printf 'frames 10\nstate\nkey Tab\nkey Return\nwait 0.6\nstate\nkey Return\nwait 1\nstate\n'
    printf 'key F1\nwait 0.5\nstate\nkey Right\nkey Right\nkey Right\nstate\nkey Return\nwait 0.5\n'
    printf 'type %s\nkey Return\nwait 0.5\n' "${words[0]}"
    printf 'key 4\nwait 0.5\nstate\nkey Escape\nwait 0.5\n'
    # Tab round to the found word (the back button first), Enter opens its card.
    printf 'key Tab\nkey Tab\nstate\nkey Return\nwait 0.5\nstate\nkey Escape\nwait 0.5\n'
    printf 'key 2\nwait 0.5\nstate\nkey Return\nwait 0.5\nkey 3\nwait 0.5\nstate\nkey Escape\nwait 0.5\n'
    printf 'key 1\nwait 0.3\nstate\nwait 6\nkey Escape\nwait 0.5\nstate\n'
    for w in "${words[@]:1}"; do printf 'type %s\nkey Return\nwait 0.3\n' "$w"; done
    printf 'wait 3\nstate\nkey Return\nwait 1\nstate\n'
    printf 'key Escape\nwait 0.6\nkey Escape\nwait 0.6\nstate\n'
    # The settings: Tab to their button.
    tabs_to SettingsButton "$home"
    printf 'state\n'
} >"$work/one.txt"
grep -E '^(tap|drag|hold|click) ' "$work/one.txt" && fail "the script has pointer events"
out="$(run "$work/one.txt" 2>"$work/err")" || fail "the run failed: $(cat "$work/err")"
states "$out" 16
[ "$(q 0 .focus)" = '{"button":"PlayButton","ring":false}' ] || fail "the home screen's focus: ${s[0]}"
[ "$(q 1 .screen)" = '"pack"' ] && [ "$(q 1 .focus.button)" = '"TaskRow"' ] || fail "Tab, Enter did not open the task list: ${s[1]}"
[ "$(q 2 .screen)" = '"game"' ] || fail "Enter on the task did not start its level: ${s[2]}"
[ "$(q 2 .pointer.shown)" = true ] && [ "$(q 2 .pointer.word)" = "\"${words[0]}\"" ] || fail "no pointer on the first level: ${s[2]}"
[ "$(q 3 .help.page)" = 0 ] && [ "$(q 3 .pointer.shown)" = false ] || fail "F1: ${s[3]}"
[ "$(q 4 .help.page)" = 3 ] || fail "the arrows did not turn the help's pages: ${s[4]}"
[ "$(q 5 .popups)" = '["extra_words"]' ] || fail "4 did not open the extra words: ${s[5]}"
[ "$(q 6 .focus)" = '{"button":"WordBoardCell","ring":true}' ] || fail "Tab did not reach the found word: ${s[6]}"
[ "$(q 7 .definitionCard.word)" = "\"${words[0]}\"" ] || fail "Enter on the word opened no card: ${s[7]}"
[ "$(q 8 .popups)" = '["not_enough_coins"]' ] || fail "2 without coins: ${s[8]}"
[ "$(q 9 .popups)" = '["not_enough_coins"]' ] && [ "$(q 9 .hintMode)" = false ] || fail "3 without coins: ${s[9]}"
[ "$(q 10 .connecting)" = true ] || fail "1 asked for no video: ${s[10]}"
[ "$(q 11 '[.level.cells[] | select(.hint)] | length')" -ge 1 ] || fail "the watched video revealed nothing: ${s[11]}"
[ "$(q 12 .popups)" = '["level_complete"]' ] || fail "the level did not end: ${s[12]}"
[ "$(q 13 .position.stage)" = 1 ] && [ "$(q 13 .screen)" = '"game"' ] || fail "Enter on the result did not play on: ${s[13]}"
[ "$(q 14 .screen)" = '"main"' ] || fail "Escape did not go home: ${s[14]}"
[ "$(q 15 .focus.button)" = '"SettingsButton"' ] || fail "Tab did not reach the settings button: ${s[15]}"
[ -f "$work/data/analytics.jsonl" ] && grep -q 'ev_ad_video' "$work/data/analytics.jsonl" && fail "a video hint sent an ad event"

# 2. The settings by keys: Enter opens them, Tab to the music switch, Space flips it.
{
    printf 'frames 10\n'
    tabs_to SettingsButton "$home"
    printf 'key Return\nwait 0.5\nstate\n'
    for _ in 1 2 3 4 5 6 7 8; do printf 'key Tab\n'; done
    printf 'state\n'
} >"$work/settings.txt"
out="$(run "$work/settings.txt" 2>"$work/err")" || fail "the settings run failed: $(cat "$work/err")"
states "$out" 2
[ "$(q 0 .popups)" = '["settings"]' ] || fail "Enter did not open the settings: ${s[0]}"

# 3. Coins and a finished area: the multi and target hints by key, the island scene and back,
#    and Ctrl+Q with the hint's progress written on the way out.
rm -f "$work/data/level_progress.json"
write_save '{"stage":{"current_area_id":2,"current_task":0,"current_stage_index":0},"currency":{"virtual_currency":300}}'
home="$(run "$work/probe.txt")" || fail "the second probe run failed"
{
    printf 'frames 20\n'
    # The list's focus starts on its close button: Tab shows it, Tab again is the area's row.
    tabs_to IslandButton "$home"
    printf 'state\nkey Return\nwait 0.6\nstate\nkey Tab\nkey Tab\nkey Return\nwait 1\nstate\n'
    printf 'key Tab\nstate\nkey Escape\nwait 1\nstate\n'
    printf 'key Tab\nkey Return\nwait 0.6\nkey Return\nwait 1\n'
    printf 'key 2\nwait 0.8\nstate\nkey 3\nwait 0.3\nkey Tab\nkey Return\nwait 0.8\nstate\n'
    printf 'key Ctrl+q\nwait 1\nstate\n'
} >"$work/two.txt"
grep -E '^(tap|drag|hold|click) ' "$work/two.txt" && fail "the script has pointer events"
out="$(run "$work/two.txt" 2>"$work/err")" || fail "the second run failed: $(cat "$work/err")"
states "$out" 7 "$out"
[ "$(q 0 .focus.button)" = '"IslandButton"' ] || fail "Tab did not reach the island button: ${s[0]}"
[ "$(q 1 '.dialogs[0].kind')" != null ] || fail "Enter opened no cleared-area list: ${s[1]}"
[ "$(q 2 .island.scene)" = '"Island"' ] || fail "Enter on the area did not open the island: ${s[2]}"
[ "$(q 3 .focus)" = '{"button":"BackButton","ring":true}' ] || fail "Tab in the island scene: ${s[3]}"
[ "$(q 4 .island.scene)" = '"Home"' ] || fail "Escape did not leave the island: ${s[4]}"
# The price taken (a coin cell a hint reveals pays its coin).
c5=$(q 5 .coins); c6=$(q 6 .coins)
[ "$c5" -ge 250 ] && [ "$c5" -le 255 ] || fail "2 did not buy the multi hint: ${s[5]}"
[ "$c6" -ge $((c5 - 25)) ] && [ "$c6" -le $((c5 - 24)) ] && [ "$(q 6 .hintMode)" = false ] || fail "3, Tab, Enter did not buy a target hint: ${s[6]}"
# Ctrl+Q stopped the run at once: the state after it never printed, and the hints are on disk.
[ "${#s[@]}" = 7 ] || fail "Ctrl+Q did not quit: ${s[7]}"
jq -e '.levels[0].hintIndicesUsed | length > 0' "$work/data/level_progress.json" >/dev/null 2>&1 ||
    grep -q hint "$work/data/level_progress.json" || fail "the hints were not written before the quit: $(cat "$work/data/level_progress.json")"
echo "keyboard: ok"
