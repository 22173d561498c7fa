#!/usr/bin/env bash
# Definition cards through the scripted mode: a tap on a found word's cell opens its card (the
# word, its Japanese meaning, its part of speech and definitions from the shipped asset), Close and the back key close
# it, a cell of a word not yet found opens none, and in target-hint mode a tap on a found cell
# stays a hint tap: no card.
# usage: definitions.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" definitions "$@"
run() { "$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 3 --script "$1"; }
need_tool savetool "the coins for target-hint mode cannot be given"
need_tool levelgen
# Every run starts from the first level with coins for a target hint and nothing found.
fresh() {
    rm -f "$work/data/level_progress.json"
    write_save '{"stage":{"current_area_id":1,"current_task":0,"current_stage_index":0},"currency":{"virtual_currency":300}}'
}

fresh
printf '%sstate\n' "$prefix" >"$work/probe.txt"
probe="$(run "$work/probe.txt")" || fail "probe run failed"
first="$(jq -r '.level.words[0]' <<<"$probe")"
[ "$first" != null ] || fail "the first level has no words: $probe"
[ "$(jq -r .definitionCard <<<"$probe")" = null ] || fail "a card is open before any tap: $probe"

# Find the first word, tap a cell it revealed, look at the card, close it; then the back key.
printf '%stype %s\nkey Return\nwait 1\nstate\n' "$prefix" "$first" >"$work/find.txt"
fresh
found="$(run "$work/find.txt")" || fail "find run failed"
jq -e --arg w "$first" '.level.found | index($w)' <<<"$found" >/dev/null || fail "typing did not find $first: $found"
read -r x y < <(jq -r '[.level.cells[] | select(.state == "revealed")] | first | "\(.x) \(.y)"' <<<"$found")
[ "$x" != null ] || fail "no revealed cell after finding $first: $found"
read -r bx by < <(jq -r '[.level.cells[] | select(.state == "blank")] | first | "\(.x) \(.y)"' <<<"$found")

cat >"$work/card.txt" <<SCRIPT
${prefix}tap $bx $by
wait 0.5
state
type $first
key Return
wait 1
tap $x $y
wait 0.6
state
screenshot $work/definition_card.png
click CardCloseButton
wait 0.6
state
tap $x $y
wait 0.6
key Escape
wait 0.6
state
SCRIPT
fresh
out="$(run "$work/card.txt")" || fail "card run failed: $out"
states "$out" 4+
[ "$(jq -r .definitionCard <<<"${s[0]}")" = null ] || fail "a cell of a word not found yet opened a card: ${s[0]}"
card="$(jq -c .definitionCard <<<"${s[1]}")"
lower="$(tr 'A-Z' 'a-z' <<<"$first")"
[ "$(jq -r .word <<<"$card" | tr 'A-Z' 'a-z')" = "$lower" ] || fail "the card is not for $first: $card"
jq -e '.popups | index("definition_card")' <<<"${s[1]}" >/dev/null || fail "the card popup is not open: ${s[1]}"
# The card says what the shipped asset holds for the word, in both languages, or that it is unknown.
defined="$("$levelgen" define "$src/assets" "$lower")"
japanese="$(sed -n 's/^  japanese: //p' <<<"$defined")"
expected="$(grep -v '^  japanese: ' <<<"$defined" | sed -n 2p)"
if [ -n "$japanese" ]; then
    [ "$(jq -r .japanese <<<"$card")" = "$japanese" ] || fail "the card's Japanese is not the asset's ($japanese): $card"
    [ "$(jq -r .japaneseText <<<"$card")" = "$japanese" ] || fail "the Japanese meaning is not shown: $card"
else
    [ "$(jq -r .japanese <<<"$card")" = null ] || fail "a card shows Japanese the asset does not hold: $card"
fi
if [ -n "$expected" ]; then
    [ "$(jq '.senses | length' <<<"$card")" -ge 1 ] || fail "$first has a definition but the card shows none: $card"
    [ "  $(jq -r '.senses[0] | "\(.pos) (\(.lemma)): \(.definition)"' <<<"$card")" = "$expected" ] ||
        fail "the card's first sense is not the asset's ($expected): $card"
    [ "$(jq -r '.senses[0].text' <<<"$card")" != null ] || fail "the first definition is not shown: $card"
    [ "$(jq -r .unknown <<<"$card")" = null ] || fail "a known word's card says it is unknown: $card"
elif [ -z "$japanese" ]; then
    [ "$(jq -r .unknown <<<"$card")" != null ] || fail "an unknown word's card does not say so: $card"
fi
[ -s "$work/definition_card.png" ] || fail "no screenshot of the card"
[ "$(jq -r .definitionCard <<<"${s[2]}")" = null ] || fail "Close did not close the card: ${s[2]}"
[ "$(jq -r .definitionCard <<<"${s[3]}")" = null ] || fail "the back key did not close the card: ${s[3]}"
[ "$(jq -r .screen <<<"${s[3]}")" = game ] || fail "the back key left the game screen with the card: ${s[3]}"

# Target-hint mode: a tap on the found word's cell is a hint tap, and no card opens.
cat >"$work/hint.txt" <<SCRIPT
${prefix}type $first
key Return
wait 1
click TargetHintButton
wait 0.3
tap $x $y
wait 0.6
state
SCRIPT
fresh
out="$(run "$work/hint.txt")" || fail "hint run failed: $out"
[ "$(jq -r .hintMode <<<"$out")" = true ] || fail "target-hint mode is not on: $out"
[ "$(jq -r .definitionCard <<<"$out")" = null ] || fail "a tap in target-hint mode opened a card: $out"
[ "$(jq -r .coins <<<"$out")" = "$(jq -r .coins <<<"$found")" ] || fail "a tap on a found cell took coins: $out"
exit 0
