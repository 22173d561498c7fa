#!/usr/bin/env bash
# Solves today's daily puzzle with a fixed date (--date): the popup of its own, the streak and the
# coins (reward + coin cells), the island position untouched; the next day continues the streak,
# a missed day resets it; a damaged daily.json is set aside and the game goes on; a bad --date is
# refused with a clear message.
# usage: daily.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" daily "$@"
run() { "$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 3 --date "$1" --script "$2"; }
need_tool savetool

open=$'frames 10\nclick DailyButton\nwait 0.6\n'
# Plays the day's puzzle: every board word typed, then the popup's state, then OK (home).
solve() {  # solve DATE -> the states: before, on the popup, at home
    printf '%sstate\n' "$open" >"$work/probe.txt"
    local probe words script
    probe="$(run "$1" "$work/probe.txt")" || fail "probe run on $1 failed"
    words=($(jq -r '.level.words[]' <<<"$probe"))
    [ "${#words[@]}" -gt 0 ] || fail "no daily level on $1: $probe"
    script="$work/solve.txt"
    printf 'frames 10\nstate\nclick DailyButton\nwait 0.6\n' >"$script"
    for w in "${words[@]}"; do printf 'type %s\nkey Return\nwait 0.3\n' "$w" >>"$script"; done
    printf 'wait 1.5\nstate\nclick DailyOkButton\nwait 1\nstate\n' >>"$script"
    run "$1" "$script" || fail "solve run on $1 failed"
}

# The first day: 14 March 2027 plays daily level 76, with one or two coin cells.
printf '%sstate\n' "$open" >"$work/first.txt"
probe="$(run 2027-03-14 "$work/first.txt")" || fail "first probe failed"
[ "$(jq -r .level.id <<<"$probe")" = daily_076 ] || fail "the button opens another level: $(jq -r .level.id <<<"$probe")"
coinCells=$(jq '[.level.cells[] | select(.coin)] | length' <<<"$probe")
[ "$coinCells" -ge 1 ] && [ "$coinCells" -le 2 ] || fail "the daily level shows $coinCells coin cells"
mapfile -t s < <(solve 2027-03-14)
[ "${#s[@]}" -eq 3 ] || fail "expected three states, got ${#s[@]}: ${s[*]}"
jq -e '.daily.date == "2027-03-14" and .daily.index == 76 and .daily.levelId == "daily_076" and .daily.solved == false and .daily.streak == 0' <<<"${s[0]}" >/dev/null ||
    fail "the day before solving: $(jq -c .daily <<<"${s[0]}")"
jq -e '.popups == ["daily_complete"]' <<<"${s[1]}" >/dev/null || fail "no daily popup: $(jq -c .popups <<<"${s[1]}")"
jq -e '.daily.solved == true and .daily.streak == 1 and .daily.calendar == [14]' <<<"${s[1]}" >/dev/null ||
    fail "after solving: $(jq -c .daily <<<"${s[1]}")"
coins1=$(jq .coins <<<"${s[1]}")
[ "$coins1" -eq $((15 + coinCells)) ] || fail "coins after the first day: $coins1, not 15 + $coinCells coin cells"
jq -e '.position == {"area":1,"task":0,"stage":0}' <<<"${s[1]}" >/dev/null || fail "the island position moved: $(jq -c .position <<<"${s[1]}")"
[ "$(jq -r .screen <<<"${s[2]}")" = main ] || fail "OK does not go home: $(jq -r .screen <<<"${s[2]}")"
jq -e '.days_solved == ["2027-03-14"] and .current_streak == 1 and .best_streak == 1' "$work/data/daily.json" >/dev/null ||
    fail "daily.json: $(cat "$work/data/daily.json")"
[ -e "$work/data/daily.json.tmp" ] && fail "daily.json.tmp left behind"
saved="$(show_save)" || fail "savetool cannot read the save"
[ "$(jq .currency.virtual_currency <<<"$saved")" -eq "$coins1" ] || fail "the save holds other coins: $saved"
[ "$(jq .stage.current_stage_index <<<"$saved")" -eq 0 ] || fail "the save's stage moved: $saved"

# Opening the solved day again pays nothing: the coin cells are gone, the popup says so.
mapfile -t s < <(solve 2027-03-14)
[ "$(jq .coins <<<"${s[1]}")" -eq "$coins1" ] || fail "a solved day paid again: $(jq .coins <<<"${s[1]}")"

# The next day continues the streak (reward 20), across a new level.
mapfile -t s < <(solve 2027-03-15)
jq -e '.daily.streak == 2 and .daily.calendar == [14, 15] and .daily.index == 77' <<<"${s[1]}" >/dev/null ||
    fail "the second day: $(jq -c .daily <<<"${s[1]}")"
coins2=$(jq .coins <<<"${s[1]}")
[ "$coins2" -ge $((coins1 + 20 + 1)) ] && [ "$coins2" -le $((coins1 + 20 + 2)) ] || fail "coins on the second day: $coins2 after $coins1"

# A missed day (the 16th): the streak reads 0 on the 17th, and solving starts it again at 1.
mapfile -t s < <(solve 2027-03-17)
jq -e '.daily.streak == 0 and .daily.best == 2' <<<"${s[0]}" >/dev/null || fail "after a missed day: $(jq -c .daily <<<"${s[0]}")"
jq -e '.daily.streak == 1 and .daily.best == 2' <<<"${s[1]}" >/dev/null || fail "solved after a missed day: $(jq -c .daily <<<"${s[1]}")"

# Across the year's end: 31 December, then 1 January continues.
mapfile -t s < <(solve 2027-12-31)
mapfile -t s < <(solve 2028-01-01)
jq -e '.daily.streak == 2 and .daily.index == 369 and .daily.calendar == [1]' <<<"${s[1]}" >/dev/null ||
    fail "new year's day: $(jq -c .daily <<<"${s[1]}")"

# A damaged daily.json: set aside, logged, the streak starts again and the game plays on.
printf '{"days_solved":["2028-01-0' >"$work/data/daily.json"
printf 'frames 10\nstate\n' >"$work/look.txt"
look="$(run 2028-01-02 "$work/look.txt")" || fail "the game does not start over a damaged daily.json"
[ -f "$work/data/daily.json.corrupt" ] || fail "the damaged file was not set aside"
grep -q "daily.json cannot be read.*kept aside as daily.json.corrupt.*streak starts again" "$work/data/wordisland.log" ||
    fail "no clear log line: $(cat "$work/data/wordisland.log")"
jq -e '.daily.streak == 0 and .daily.daysSolved == 0' <<<"$look" >/dev/null || fail "the streak survived a damaged file: $(jq -c .daily <<<"$look")"
mapfile -t s < <(solve 2028-01-02)
jq -e '.daily.streak == 1 and .popups == ["daily_complete"]' <<<"${s[1]}" >/dev/null || fail "play did not go on: ${s[1]}"

# A bad --date is refused before anything plays.
for bad in 2027-02-30 2027-3-1 tomorrow; do
    "$bin" --assets "$src/assets" --data-dir "$work/data" --headless --frames 1 --date "$bad" >/dev/null 2>"$work/err"
    [ $? -eq 2 ] || fail "--date $bad was accepted"
    grep -q -- "--date needs a real day written YYYY-MM-DD" "$work/err" || fail "--date $bad: $(cat "$work/err")"
done
exit 0
