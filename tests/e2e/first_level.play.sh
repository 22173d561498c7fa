#!/usr/bin/env bash
# Plays the first level through the scripted mode: one word by dragging across the wheel, the others
# by typing, and checks with `state` that the first two are found, the level completes and Next moves on.
# usage: first_level.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" first_level "$@"
run() { "$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 7 --script "$1"; }
# The save-file checks read the save back with the support tool built beside the game.
need_tool savetool "the save-file checks cannot run"

printf '%sstate\n' "$prefix" >"$work/probe.txt"
state="$(run "$work/probe.txt")" || fail "probe run failed"
[ "$(jq -r .screen <<<"$state")" = game ] || fail "Play does not show the game screen: $state"
words=($(jq -r '.level.words[]' <<<"$state"))
# One word is dragged, the others typed; with fewer than two the checks cannot run.
[ "${#words[@]}" -ge 2 ] || fail "the first level has ${#words[@]} words, fewer than two: the checks cannot run: $state"
first="${words[0]}"; second="${words[1]}"
rest=""
for ((i = 2; i < ${#words[@]}; i++)); do rest="${rest}type ${words[i]}"$'\n'"key Return"$'\n'; done

# The wheel centre of each letter of the first word, in order (each wheel letter used once).
points=""
used=""
for ((i = 0; i < ${#first}; i++)); do
    ch="${first:i:1}"
    idx=$(jq -r --arg c "$ch" --arg used "$used" '
        [.wheel | to_entries[] | select((.value.letter | ascii_downcase) == ($c | ascii_downcase))
         | . as $e | select(($used | split(",") | index($e.key | tostring)) | not) | .key] | first' <<<"$state")
    [ "$idx" != null ] || fail "letter $ch of $first is not on the wheel"
    used="$used,$idx"
    points="$points $(jq -r ".wheel[$idx].x" <<<"$state") $(jq -r ".wheel[$idx].y" <<<"$state")"
done

cat >"$work/play.txt" <<SCRIPT
${prefix}drag$points
wait 0.5
state
type $second
key Return
wait 0.2
state
${rest}wait 1.5
state
click NextButton
wait 1
state
SCRIPT
out="$(run "$work/play.txt")" || fail "play run failed"
states "$out" 4+
jq -e --arg w "$first" '.level.found | index($w)' <<<"${s[0]}" >/dev/null || fail "dragging did not find $first: ${s[0]}"
jq -e --arg w "$second" '.level.found | index($w)' <<<"${s[1]}" >/dev/null || fail "typing did not find $second: ${s[1]}"
jq -e '.popups | index("level_complete")' <<<"${s[2]}" >/dev/null || fail "the level did not complete: ${s[2]}"
[ "$(jq -r .position.stage <<<"${s[2]}")" = 1 ] || fail "the saved stage did not advance: ${s[2]}"
[ "$(jq -r .level.index <<<"${s[3]}")" = 1 ] || fail "Next did not start the second level: ${s[3]}"
[ "$(jq -r '.popups | length' <<<"${s[3]}")" = 0 ] || fail "the popup stayed open: ${s[3]}"
# The save file the game wrote, read back by the support tool.
saved="$(show_save)" || fail "savetool cannot read the save"
[ "$(jq -r .stage.current_stage_index <<<"$saved")" = 1 ] || fail "the save file holds another stage: $saved"
[ "$(jq -r .currency.virtual_currency <<<"$saved")" = "$(jq -r .coins <<<"${s[3]}")" ] || fail "coins differ: $saved"
exit 0
