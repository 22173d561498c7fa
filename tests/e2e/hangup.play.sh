#!/usr/bin/env bash
# A closed terminal (SIGHUP) ends the game as SIGTERM does: it quits normally (status 0, not killed
# by the signal), with what it had to save written and its lock let go.
# usage: hangup.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" hangup "$@"
fail() { echo "hangup: $*"; [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; exit 1; }

for sig in HUP TERM; do
    data="$work/data-$sig"
    "$bin" --assets "$src/assets" --data-dir "$data" --headless --no-services --frames 100000000 >/dev/null 2>&1 &
    pid=$!
    lock="$data/wordisland.lock"
    for _ in $(seq 100); do [ -e "$lock" ] && ! flock -n "$lock" true 2>/dev/null && break; sleep 0.1; done
    ! flock -n "$lock" true 2>/dev/null || fail "the game holds no lock on $lock"
    kill -"$sig" "$pid"
    # A game that ignored the signal is ended after 20 s and fails.
    for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "SIG$sig did not end the game"
    wait "$pid"; st=$?
    pid=
    [ "$st" = 0 ] || fail "SIG$sig ended the game with status $st, not as a normal quit"
    flock -n "$lock" true || fail "SIG$sig left the lock held"
done
exit 0
