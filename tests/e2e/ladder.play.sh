#!/usr/bin/env bash
# The ladder after the island. A fresh player has no ladder button. A save whose island is
# finished (on area 4's last level, where the final message leaves it) has the button at once; its
# first level plays on the game screen and ends in "ladder_complete" with the ladder's coins (and
# the coin cells), the island position untouched and nothing reported as a stage clear; Next plays
# the second level. A restart finds the first level solved and plays the second; a damaged
# ladder.json is set aside, the player is told once, and the ladder starts again.
# usage: ladder.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" ladder "$@"
need_tool savetool
run() { "$bin" --assets "$src/assets" --data-dir "$work/data" --headless --ads off --seed 6 --script "$1" 2>>"$work/err"; }
ladder="$src/assets/Levels/Ladder"
coinsAwarded=$(jq .coinsAwarded "$ladder/ladder.json") || fail "no ladder.json"

# A fresh player: the ladder is closed and has no button.
printf 'frames 10\nstate\n' >"$work/look.txt"
look="$(run "$work/look.txt")" || fail "the fresh run failed: $(cat "$work/err")"
jq -e '.ladder.open == false and .ladder.solved == 0 and (.buttons | index("LadderButton")) == null and
       (.focusOrder | index("LadderButton")) == null' <<<"$look" >/dev/null || fail "a fresh player sees the ladder: $look"
rm -rf "$work/data"

# An island finished before the ladder existed: the button at once, in the Tab order before the
# record (the same row, left of it).
last=$(last_task 4)
last_level 4 "$last"
write_save "{\"stage\":{\"current_area_id\":4,\"current_task\":$last,\"current_stage_index\":$stage},\"currency\":{\"virtual_currency\":40}}"
words0=$(jq -r '.words[].word' "$ladder/ladder_0000.json")
cells0=$(jq '[.words[].coinIndices | length] | add' "$ladder/ladder_0000.json")
{
    printf 'frames 10\nstate\nclick LadderButton\nwait 0.6\nstate\n'
    for w in $words0; do printf 'type %s\nkey Return\nwait 0.3\n' "$w"; done
    printf 'wait 1.5\nstate\nclick LadderNextButton\nwait 0.6\nstate\n'
} >"$work/play.txt"
out="$(run "$work/play.txt")" || fail "the run failed: $(cat "$work/err")"
states "$out" 4
jq -e '.ladder.open == true and (.buttons | index("LadderButton")) != null and
       (.focusOrder | index("LadderButton")) + 1 == (.focusOrder | index("RecordButton"))' <<<"${s[0]}" >/dev/null ||
    fail "no ladder button for a finished island: ${s[0]}"
jq -e '.screen == "game" and .level.id == "ladder_0000" and .ladder.playing == 0' <<<"${s[1]}" >/dev/null ||
    fail "the button does not open the first ladder level: $(jq -c '{screen, id: .level.id, ladder}' <<<"${s[1]}")"
[ "$(jq '[.level.cells[] | select(.coin)] | length' <<<"${s[1]}")" -eq "$cells0" ] || fail "the coin cells do not show"
jq -e '.popups == ["ladder_complete"] and .ladder.solved == 1' <<<"${s[2]}" >/dev/null ||
    fail "no ladder popup: $(jq -c '{popups, ladder}' <<<"${s[2]}")"
[ "$(jq .coins <<<"${s[2]}")" -eq $((40 + coinsAwarded + cells0)) ] ||
    fail "coins after the level: $(jq .coins <<<"${s[2]}"), not 40 + $coinsAwarded + $cells0 coin cells"
[ "$(q 2 .position)" = "{\"area\":4,\"stage\":$stage,\"task\":$last}" ] || fail "the island position moved: $(q 2 .position)"
jq -e '.screen == "game" and .level.id == "ladder_0001" and .ladder.playing == 1 and .popups == []' <<<"${s[3]}" >/dev/null ||
    fail "Next does not play the second level: $(jq -c '{screen, id: .level.id, ladder, popups}' <<<"${s[3]}")"
jq -e '.open == true and .solved == 1 and (has("paying") | not)' "$work/data/ladder.json" >/dev/null ||
    fail "ladder.json: $(cat "$work/data/ladder.json")"
[ -e "$work/data/ladder.json.tmp" ] && fail "ladder.json.tmp left behind"
saved="$(show_save)" || fail "savetool cannot read the save"
[ "$(jq .currency.virtual_currency <<<"$saved")" -eq $((40 + coinsAwarded + cells0)) ] || fail "the save holds other coins: $saved"
[ "$(jq -c '.stage | [.current_area_id, .current_task, .current_stage_index]' <<<"$saved")" = "[4,$last,$stage]" ] ||
    fail "the saved position moved: $saved"
if [ -f "$work/data/analytics.jsonl" ] && grep -q 'ev_stage_clear\|orkfnlelw' "$work/data/analytics.jsonl"; then
    fail "a ladder level was reported as a stage clear: $(cat "$work/data/analytics.jsonl")"
fi

# The next start: the second level is the one to play, the first stays paid once.
printf 'frames 10\nclick LadderButton\nwait 0.6\nstate\n' >"$work/again.txt"
again="$(run "$work/again.txt")" || fail "the second run failed: $(cat "$work/err")"
jq -e --argjson c $((40 + coinsAwarded + cells0)) '.level.id == "ladder_0001" and .ladder.solved == 1 and .coins == $c' \
    <<<"$again" >/dev/null || fail "after a restart: $(jq -c '{id: .level.id, ladder, coins}' <<<"$again")"

# A damaged ladder.json: kept aside, the player told once, the ladder back at its first level.
printf '{"open":true,"solved":' >"$work/data/ladder.json"
printf 'frames 10\nstate\n' >"$work/look.txt"
look="$(run "$work/look.txt")" || fail "the game does not start over a damaged ladder.json"
[ -f "$work/data/ladder.json.corrupt" ] || fail "the damaged file was not set aside"
told="$(jq -r .ui_dialog_ladder_reset "$src/assets-src/strings_ja.json")"
jq -e --arg m "$told" '[.dialogs[] | select(.body | startswith($m))] | length == 1' <<<"$look" >/dev/null ||
    fail "the player is not told: $(jq -c .dialogs <<<"$look")"
jq -e '.ladder.open == true and .ladder.solved == 0' <<<"$look" >/dev/null ||
    fail "after a damaged file: $(jq -c .ladder <<<"$look") (the finished island opens it again)"
exit 0
