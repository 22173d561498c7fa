#!/usr/bin/env bash
# A stage asset the game cannot read (here one over the size limit for data files): the content
# checker reports it, and the game shows a message box instead of an empty board.
# usage: content_error.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" content_error "$@"
need_tool levelgen
cp -r "$src/assets" "$work/assets"
stage="$work/assets/Stage/area_1/task_0.json"
truncate -s 17M "$stage"

out="$("$levelgen" check "$work/assets" 2>&1)" && fail "levelgen check passed a stage asset it cannot read"
grep -q "Stage/area_1/task_0: cannot be read" <<<"$out" || fail "levelgen check does not name the asset: $out"

printf 'frames 10\nclick PlayButton\nwait 0.6\nstate\n' >"$work/play.txt"
state="$("$bin" --assets "$work/assets" --data-dir "$work/data" --headless --script "$work/play.txt")" ||
    fail "the run failed"
[ "$(jq '.dialogs | length' <<<"$state")" = 1 ] || fail "no message box: $state"
grep -q "ゲームのデータを読み込めませんでした" <<<"$(jq -r '.dialogs[0].body' <<<"$state")" ||
    fail "the message box says something else: $state"
grep -q "task_0" "$work/data/wordisland.log" || fail "the log does not name the asset: $(cat "$work/data/wordisland.log")"
exit 0
