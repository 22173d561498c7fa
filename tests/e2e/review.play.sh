#!/usr/bin/env bash
# The review request: a player put on the last level of area 1's fifth task (task 4) by savetool
# finishes it (with --ads off); after Next, the task's clear plays and then the review question
# opens, and its opening is reported; the fourth task (task 3) ends without it.
# usage: review.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" review "$@"
need_tool savetool
title="$(jq -r .ui_review_confirm_title "$src/assets-src/strings_ja.json")"

# finish TASK: plays the last level of area 1's task TASK in a fresh data directory; out_TASK
# holds the state with the popup open, then the state 6 s after Next.
finish() {
    local data="$work/data_$1" level stage
    last_level 1 "$1"
    write_save "{\"stage\":{\"current_area_id\":1,\"current_task\":$1,\"current_stage_index\":$stage}}" "$data"
    {
        printf '%s' "$prefix"
        type_words "$level"
        printf 'wait 2.6\nstate\nclick NextButton\nwait 6\nstate\n'
    } >"$work/play_$1.txt"
    "$bin" --assets "$src/assets" --data-dir "$data" --headless --ads off --seed 2 --script "$work/play_$1.txt" \
        >"$work/out_$1" 2>"$work/err_$1" ||
        fail "the run for task $1 failed: $(cat "$work/err_$1")"
}

finish 4
mapfile -t s <"$work/out_4"
[ "${#s[@]}" -eq 2 ] || fail "task 4: expected 2 states, got ${#s[@]}: $(cat "$work/err_4")"
jq -e '.popups | index("level_complete") != null' <<<"${s[0]}" >/dev/null || fail "task 4's last level did not complete: ${s[0]}"
[ "$(jq -c '.island.objects[4].look' <<<"${s[1]}")" = '"result"' ] || fail "task 4's object did not clear: ${s[1]}"
[ "$(jq -c '[.dialogs[] | .kind]' <<<"${s[1]}")" = '["message_box_ok_cancel"]' ] || fail "no review question: ${s[1]}"
jq -e --arg t "$title" '.dialogs[0].title == $t' <<<"${s[1]}" >/dev/null || fail "the question is not the review's: ${s[1]}"
grep -q '"ev_review_confirm_open"' "$work/data_4/analytics.jsonl" 2>/dev/null ||
    fail "the review question was not reported: $(cat "$work/data_4/analytics.jsonl" 2>&1)"

finish 3
mapfile -t s <"$work/out_3"
[ "${#s[@]}" -eq 2 ] || fail "task 3: expected 2 states, got ${#s[@]}: $(cat "$work/err_3")"
[ "$(jq -c '.island.objects[3].look' <<<"${s[1]}")" = '"result"' ] || fail "task 3's object did not clear: ${s[1]}"
[ "$(jq -c '.dialogs | length' <<<"${s[1]}")" = 0 ] || fail "a dialog after task 3: ${s[1]}"
exit 0
