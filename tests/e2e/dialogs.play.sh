#!/usr/bin/env bash
# Dialogs in scripted play: a message box over the game screen shows in `state` (kind, texts,
# buttons), `click` reaches its button and the close releases the blocker; the back key cancels a
# two-button box before the screen goes back; the connecting indicator shows in `state`; the
# review confirmation reports its opening to analytics.
# usage: dialogs.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" dialogs "$@"
run() { "$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 7 --script "$1"; }

cat >"$work/play.txt" <<SCRIPT
${prefix}dialog ok ui_dialog_error_video
wait 0.5
state
click OkButton
state
wait 0.5
state
dialog okcancel ui_all_area_finished
wait 0.5
key Escape
wait 0.5
state
connecting on
state
connecting off
key Escape
wait 0.6
state
dialog review
wait 0.5
state
click CancelButton
wait 0.5
state
SCRIPT
out="$(run "$work/play.txt" 2>"$work/err")" || fail "the run failed: $(cat "$work/err")"
states "$out" 8

[ "$(q 0 .screen)" = '"game"' ] || fail "not on the game screen: ${s[0]}"
[ "$(q 0 '.dialogs | length')" = 1 ] || fail "the message box is not listed: ${s[0]}"
[ "$(q 0 '.dialogs[0].kind')" = '"message_box_ok"' ] || fail "wrong kind: ${s[0]}"
[ "$(q 0 '.dialogs[0].title')" = '""' ] || fail "the one-key box has a title: ${s[0]}"
[ "$(q 0 '.dialogs[0].body | test("動画")')" = true ] || fail "the body is not the string's text: ${s[0]}"
[ "$(q 0 '.dialogs[0].buttons')" = '["OkButton"]' ] || fail "wrong buttons: ${s[0]}"
[ "$(q 1 '.dialogs | length')" = 0 ] || fail "OK did not close the box: ${s[1]}"
[ "$(q 1 .blocker)" = true ] || fail "no blocker while the close plays: ${s[1]}"
[ "$(q 2 .blocker)" = false ] || fail "the blocker stayed after the close: ${s[2]}"
[ "$(q 3 '.dialogs | length')" = 0 ] || fail "Escape did not cancel the two-button box: ${s[3]}"
[ "$(q 3 .screen)" = '"game"' ] || fail "Escape went past the dialog to the screen: ${s[3]}"
[ "$(q 4 .connecting)" = true ] || fail "connecting is not shown: ${s[4]}"
[ "$(q 5 .connecting)" = false ] || fail "connecting is not hidden: ${s[5]}"
[ "$(q 5 .screen)" = '"pack"' ] || fail "with no dialog, Escape does not go back to the task list: ${s[5]}"
[ "$(q 6 '.dialogs[0].buttons')" = '["OkButton","CancelButton"]' ] || fail "the review box: ${s[6]}"
[ "$(q 7 '.dialogs | length')" = 0 ] || fail "Cancel did not close the review box: ${s[7]}"

log="$work/data/analytics.jsonl"
[ -f "$log" ] || fail "the review confirmation sent nothing to analytics"
grep -q '"ev_review_confirm_open"' "$log" || fail "no ev_review_confirm_open: $(cat "$log")"
if grep -q '"ev_review_confirm_ok"' "$log"; then fail "Cancel reported OK: $(cat "$log")"; fi
exit 0
