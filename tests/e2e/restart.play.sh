#!/usr/bin/env bash
# A game closed in the middle of a level: the next start of that level shows the words already
# found, and the saved progress goes once the level is complete.
# usage: restart.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" restart "$@"
run() { "$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 5 --script "$1"; }
progress="$work/data/level_progress.json"

printf '%sstate\n' "$prefix" >"$work/probe.txt"
state="$(run "$work/probe.txt")" || fail "probe run failed"
words=($(jq -r '.level.words[]' <<<"$state"))
[ "${#words[@]}" -ge 2 ] || fail "the first level has fewer than two words: $state"
first="${words[0]}"
[ -e "$progress" ] && fail "starting a level wrote progress before anything was found"

# First run: one word found, then the game ends (as a closed window or a kill would end it).
printf '%stype %s\nkey Return\nwait 0.3\nstate\nquit\n' "$prefix" "$first" >"$work/one.txt"
out="$(run "$work/one.txt")" || fail "first run failed"
jq -e --arg w "$first" '.level.found | index($w)' <<<"$out" >/dev/null || fail "typing did not find $first: $out"
[ -s "$progress" ] || fail "no level progress after a found word"
[ -e "$progress.tmp" ] && fail "a temporary progress file stayed behind"
[ -s "$work/data/com.telquin.dat" ] || fail "the player record was not saved with the progress"

# Second run: the same level, with the word still found and the others not.
out="$(run "$work/probe.txt")" || fail "second run failed"
[ "$(jq -r .level.index <<<"$out")" = "$(jq -r .level.index <<<"$state")" ] || fail "another level started: $out"
jq -e --arg w "$first" '.level.found | index($w)' <<<"$out" >/dev/null || fail "$first did not come back: $out"
[ "$(jq -r '.level.found | length' <<<"$out")" = 1 ] || fail "more than the found word came back: $out"

# The rest of the words complete the level, and its saved progress is gone.
{
    printf '%s' "$prefix"
    for w in "${words[@]:1}"; do printf 'type %s\nkey Return\nwait 0.3\n' "$w"; done
    printf 'wait 1\nstate\n'
} >"$work/rest.txt"
out="$(run "$work/rest.txt")" || fail "third run failed"
jq -e '.popups | index("level_complete")' <<<"$out" >/dev/null || fail "the level did not complete: $out"
[ -e "$progress" ] && fail "the progress of a completed level stayed: $(cat "$progress")"

# Progress that no longer fits its level (its words changed) is ignored.
printf '%stype %s\nkey Return\nwait 0.3\nquit\n' "$prefix" "$first" >"$work/one.txt"
rm -rf "$work/data"
run "$work/one.txt" >/dev/null || fail "fourth run failed"
jq '.levels[].words = ["zzz"]' "$progress" >"$work/changed.json" && cp "$work/changed.json" "$progress"
out="$(run "$work/probe.txt")" || fail "fifth run failed"
[ "$(jq -r '.level.found | length' <<<"$out")" = 0 ] || fail "progress of changed words was used: $out"
exit 0
