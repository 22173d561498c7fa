#!/usr/bin/env bash
# Buys hints through the scripted mode: the coins come from a save written with the support tool;
# a multi hint and a target hint reveal letters that `state` shows with their price taken, too
# few coins open "not_enough_coins" with the shortfall, and the video hint pays with a rewarded
# video of the local ad network (--ads instant watches one, --ads fail fails every load).
# usage: hints.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" hints "$@"
need_tool savetool "the coins cannot be given"
# The fourth level of the second task has eight cells and no coin cells, so a multi hint leaves some hidden. Each run
# starts from this save and the level as it starts: a hint keeps the level's progress (and the
# coins) for the next start, which these runs do not want.
give_coins() {  # give_coins N
    rm -f "$work/data/level_progress.json"
    write_save "{\"stage\":{\"current_area_id\":1,\"current_task\":1,\"current_stage_index\":3},\"currency\":{\"virtual_currency\":$1}}"
}
run() {  # run SCRIPT [ADS_MODE]
    "$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 11 --ads "${2:-instant}" --script "$1"
}

# 1. The level as it starts, for a hidden cell to aim at.
give_coins 300
printf '%sstate\n' "$prefix" >"$work/probe.txt"
start="$(run "$work/probe.txt")" || fail "probe run failed"
[ "$(jq -r .coins <<<"$start")" = 300 ] || fail "the written save gave no coins: $start"
[ "$(jq '[.level.cells[] | select(.hint)] | length' <<<"$start")" = 0 ] || fail "hinted cells before any hint: $start"
[ "$(jq -r .hintMode <<<"$start")" = false ] || fail "target mode on at the start: $start"
cells=$(jq '.level.cells | length' <<<"$start")
[ "$cells" -gt 6 ] || fail "the level has $cells cells: a multi hint would fill it: $start"
[ "$(jq '[.level.cells[] | select(.coin)] | length' <<<"$start")" = 0 ] || fail "coin cells would change the balance: $start"

# 2. A multi hint, then target mode and a tap on the last cell (the multi hint may have taken it:
#    the script aims at the last cell still blank after it, read from a second probe).
printf '%sclick MultiHintButton\nwait 0.8\nstate\n' "$prefix" >"$work/multi.txt"
multi="$(run "$work/multi.txt")" || fail "multi run failed"
# The hint kept the level's progress with the coins it cost.
[ "$(jq '[.levels[-1].hint_indices_used[][] | select(.)] | length' "$work/data/level_progress.json")" = 5 ] ||
    fail "the kept progress holds other hints: $(cat "$work/data/level_progress.json")"
[ "$(show_save | jq .currency.virtual_currency)" = 250 ] ||
    fail "the coins the hint cost were not saved with it"
give_coins 300
[ "$(jq -r .coins <<<"$multi")" = 250 ] || fail "the multi hint did not take 50 coins: $multi"
hinted=$(jq '[.level.cells[] | select(.hint and .letter != "")] | length' <<<"$multi")
expect=5
[ "$hinted" = "$expect" ] || fail "the multi hint revealed $hinted letters, not $expect: $multi"
read -r x y row col < <(jq -r '[.level.cells[] | select(.state == "blank")] | last | "\(.x) \(.y) \(.row) \(.col)"' <<<"$multi")
[ "$x" != null ] || fail "no blank cell left to aim at: $multi"

cat >"$work/play.txt" <<SCRIPT
${prefix}click MultiHintButton
wait 0.8
click TargetHintButton
wait 0.3
state
tap $x $y
wait 0.8
state
SCRIPT
out="$(run "$work/play.txt")" || fail "target run failed"
states "$out" 2+
[ "$(jq -r .hintMode <<<"${s[0]}")" = true ] || fail "the target button did not turn the mode on: ${s[0]}"
[ "$(jq -r .hintMode <<<"${s[1]}")" = false ] || fail "the tap did not end the mode: ${s[1]}"
[ "$(jq -r .coins <<<"${s[1]}")" = 225 ] || fail "the target hint did not take 25 coins: ${s[1]}"
cell="$(jq -c --argjson r "$row" --argjson c "$col" '.level.cells[] | select(.row == $r and .col == $c)' <<<"${s[1]}")"
[ "$(jq -r .hint <<<"$cell")" = true ] && [ -n "$(jq -r .letter <<<"$cell")" ] ||
    fail "the tapped cell ($row, $col) shows no hinted letter: $cell"
[ "$(jq '[.level.cells[] | select(.hint)] | length' <<<"${s[1]}")" = $((expect + 1)) ] ||
    fail "the target hint revealed more than its cell: ${s[1]}"

# 3. Too few coins: the popup says how many are missing, nothing is charged, OK closes it.
give_coins 30
printf '%sclick MultiHintButton\nwait 0.5\nstate\nclick OkButton\nwait 0.5\nstate\n' "$prefix" >"$work/short.txt"
out="$(run "$work/short.txt")" || fail "short run failed"
states "$out" 2+
[ "$(jq -c .popups <<<"${s[0]}")" = '["not_enough_coins"]' ] || fail "no not_enough_coins popup: ${s[0]}"
[ "$(jq -r .coins <<<"${s[0]}")" = 30 ] || fail "coins were taken without a hint: ${s[0]}"
[ "$(jq '[.level.cells[] | select(.hint)] | length' <<<"${s[0]}")" = 0 ] || fail "letters revealed on credit: ${s[0]}"
[ "$(jq -c .popups <<<"${s[1]}")" = '[]' ] || fail "OK did not close the popup: ${s[1]}"

# 4. The video hint: a video watched to its end (the back key closes the ad) reveals one letter and
#    costs nothing; when every video load fails, the error dialog shows once and nothing is revealed.
hinted() { jq '[.level.cells[] | select(.hint)] | length' <<<"$1"; }
printf '%sstate
click HintButton
wait 0.3
state
wait 6
key Escape
wait 0.5
state
' "$prefix" >"$work/video.txt"
out="$(run "$work/video.txt" instant)" || fail "video run failed"
states "$out" 3+
[ "$(jq -r .connecting <<<"${s[1]}")" = true ] || fail "no connecting indicator while the video comes: ${s[1]}"
[ "$(hinted "${s[2]}")" = $(($(hinted "${s[0]}") + 1)) ] || fail "the watched video revealed no letter: ${s[2]}"
[ "$(jq -r .connecting <<<"${s[2]}")" = false ] || fail "the connecting indicator stayed: ${s[2]}"
[ "$(jq -r .coins <<<"${s[2]}")" = 30 ] || fail "the video hint took coins: ${s[2]}"
[ "$(jq '.dialogs | length' <<<"${s[2]}")" = 0 ] || fail "a dialog after a watched video: ${s[2]}"

printf '%sclick HintButton
wait 35
state
click OkButton
wait 40
state
' "$prefix" >"$work/fail.txt"
# The watched video's letter was kept for the next start; this run starts the level afresh.
jq -e '[.levels[-1].hint_indices_used[][] | select(.)] | length == 1' "$work/data/level_progress.json" >/dev/null ||
    fail "the watched video's letter was not kept: $(cat "$work/data/level_progress.json")"
give_coins 30
out="$(run "$work/fail.txt" fail)" || fail "failing video run failed"
states "$out" 2+
[ "$(jq '.dialogs | length' <<<"${s[0]}")" = 1 ] || fail "not one error dialog: ${s[0]}"
[ "$(jq -r .connecting <<<"${s[0]}")" = false ] || fail "the connecting indicator stayed: ${s[0]}"
[ "$(hinted "${s[0]}")" = 0 ] || fail "a failed video revealed letters: ${s[0]}"
[ "$(jq '.dialogs | length' <<<"${s[1]}")" = 0 ] || fail "the error came again: ${s[1]}"
exit 0
