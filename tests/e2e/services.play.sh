#!/usr/bin/env bash
# The services at start-up: with them the remote configuration is fetched (and cached) and crash
# reports are armed in the data directory; with --no-services, or a broken remote file, the game
# still plays and leaves no services files behind; a crash of the game leaves a report.
# usage: services.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" services "$@"
run() { local data="$1"; shift; "$bin" --assets "$src/assets" --data-dir "$data" --headless --frames 10 "$@"; }

run "$work/on" >/dev/null 2>"$work/err" || fail "a run with services failed: $(cat "$work/err")"
[ -d "$work/on/crashes" ] || fail "crash reports are not armed (no crashes/)"
cache="$work/on/remote_config.cache.json"
[ -f "$cache" ] || fail "the remote configuration was not fetched"
[ "$(jq -c .values "$cache")" = '{"ENABLE_INTERSTITIAL_AD":true,"INTERSTITIAL_AD_INTERVAL":3}' ] ||
    fail "the cached copy is not the shipped file: $(cat "$cache")"
[ ! -e "$work/on/analytics.jsonl" ] || fail "analytics were written with nothing to report: $(cat "$work/on/analytics.jsonl")"

run "$work/off" --no-services >/dev/null 2>"$work/err" || fail "a --no-services run failed: $(cat "$work/err")"
for f in crashes remote_config.cache.json analytics.jsonl; do
    [ ! -e "$work/off/$f" ] || fail "--no-services left $f"
done

mkdir -p "$work/broken"
printf '{"INTERSTITIAL_AD_INTERVAL": ' >"$work/broken/remote_config.json"
run "$work/broken" >/dev/null 2>"$work/err" || fail "a broken remote file stopped the game: $(cat "$work/err")"
[ ! -e "$work/broken/remote_config.cache.json" ] || fail "a broken remote file was cached"
# A fatal signal to the running game leaves a crash report and still kills it. Under the address
# sanitizer the fatal signals are left to the game's own handlers.
data="$work/crash"
ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:detect_leaks=0 \
    "$bin" --assets "$src/assets" --data-dir "$data" --headless --frames 100000000 >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do [ -d "$data/crashes" ] && break; sleep 0.1; done
[ -d "$data/crashes" ] || { kill -KILL "$pid"; fail "crash reports were not armed in time"; }
kill -SEGV "$pid"
wait "$pid"; st=$?
[ "$st" = 139 ] || fail "the game did not die of SIGSEGV (status $st)"
report="$(ls "$data"/crashes/crash-*.txt 2>/dev/null | head -1)"
[ -n "$report" ] || fail "no crash report after SIGSEGV"
grep -q "^signal: 11 SIGSEGV$" "$report" || fail "the report does not name the signal: $(cat "$report")"
grep -q "^version: $("$bin" --version | cut -d' ' -f2)$" "$report" || fail "the report lacks the version: $(cat "$report")"
grep -q "^backtrace:$" "$report" || fail "the report lacks a backtrace: $(cat "$report")"
exit 0
