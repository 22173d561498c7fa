#!/usr/bin/env bash
# Two copies on one data directory: while the first runs, a second says the game is already
# running and exits 1 without touching the save; another data directory is not blocked, and once
# the first has ended the next copy starts.
# usage: second_instance.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" second_instance "$@"
fail() { echo "second_instance: $*"; [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; exit 1; }
run() { local data="$1"; shift; "$bin" --assets "$src/assets" --data-dir "$data" --headless --no-services "$@"; }

# The binary itself in the background (not through run(), whose subshell would get the signal).
"$bin" --assets "$src/assets" --data-dir "$work/data" --headless --no-services --frames 100000000 >/dev/null 2>&1 &
pid=$!
lock="$work/data/wordisland.lock"
for _ in $(seq 100); do [ -e "$lock" ] && ! flock -n "$lock" true 2>/dev/null && break; sleep 0.1; done
! flock -n "$lock" true 2>/dev/null || fail "the first copy holds no lock on $lock"

run "$work/data" --frames 2 >/dev/null 2>"$work/err"; st=$?
[ "$st" = 1 ] || fail "a second copy on the same data directory exited $st, not 1"
grep -q "already running" "$work/err" || fail "the second copy does not say why: $(cat "$work/err")"
run "$work/other" --frames 2 >/dev/null 2>"$work/err" || fail "another data directory is blocked: $(cat "$work/err")"

kill -TERM "$pid"; wait "$pid" 2>/dev/null
pid=
run "$work/data" --frames 2 >/dev/null 2>"$work/err" || fail "the lock outlived the first copy: $(cat "$work/err")"
exit 0
