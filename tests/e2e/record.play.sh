#!/usr/bin/env bash
# The player's record: a level played with an extra word and a target hint counts its words, the
# extra word, the hint, the coins earned and spent, the day and the level; the record popup opens
# from home and shows them; they come back at the next start; a damaged record.json is set aside,
# the player is told once and the record starts again.
# usage: record.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" record "$@"
need_tool savetool "the coins cannot be given"
run() { "$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 5 --date 2027-04-07 --script "$1"; }
# spells LETTERS BOARD: a word of the word list the letters spell that is not on the board.
spells() {
    awk -v letters="$1" -v board=" $2 " '
        length($0) >= 3 && index(board, " " $0 " ") == 0 {
            left = letters; ok = 1
            for (i = 1; i <= length($0); i++) {
                c = substr($0, i, 1); at = index(left, c)
                if (at == 0) { ok = 0; break }
                left = substr(left, 1, at - 1) substr(left, at + 1)
            }
            if (ok) { print; exit }
        }' "$src/assets/Words/words.txt"
}
# The first level of the first task whose wheel spells an extra word.
stage=-1
for ((i = 0; i < $(jq '.levelFiles | length' "$src/assets/Stage/area_1/task_0.json"); i++)); do
    file="$src/assets/$(jq -r ".levelFiles[$i]" "$src/assets/Stage/area_1/task_0.json").json"
    extra=$(spells "$(jq -r '.letters | ascii_downcase' "$file")" "$(jq -r '[.words[].word] | join(" ") | ascii_downcase' "$file")")
    if [ -n "$extra" ]; then stage=$i; break; fi
done
[ "$stage" -ge 0 ] || fail "no level of the first task spells an extra word"
write_save "{\"stage\":{\"current_area_id\":1,\"current_task\":0,\"current_stage_index\":$stage},\"currency\":{\"virtual_currency\":300}}"

printf '%sstate\n' "$prefix" >"$work/probe.txt"
probe="$(run "$work/probe.txt")" || fail "probe run failed"
read -r x y < <(jq -r '[.level.cells[] | select(.state == "blank")] | first | "\(.x) \(.y)"' <<<"$probe")
[ "$x" != null ] || fail "no blank cell to aim the target hint at: $probe"

{
    printf '%swait 1\ntype %s\nkey Return\nwait 0.5\nclick TargetHintButton\nwait 0.3\ntap %s %s\nwait 0.8\n' \
        "$prefix" "$extra" "$x" "$y"
    for w in $(jq -r '.level.words[]' <<<"$probe"); do printf 'type %s\nkey Return\nwait 0.3\n' "$w"; done
    printf 'wait 3\nclick NextButton\nwait 1\nkey Escape\nwait 0.6\nkey Escape\nwait 0.6\nclick RecordButton\nwait 0.6\nstate\n'
} >"$work/play.txt"
out="$(run "$work/play.txt")" || fail "play run failed: $out"
states "$out" 1
words=$(jq '.level.words | length' <<<"$probe")
q 0 '.popups' | grep -q '"record"' || fail "the record button opened no record popup: ${s[0]}"
jq -e --argjson n "$words" '.record | .levelsCleared == 1 and .wordsFound == $n and .extraWordsFound == 1 and
        .hints == {"video":0,"multi":0,"target":1} and .coinsSpent == 25 and .daysPlayed == 1' <<<"${s[0]}" >/dev/null ||
    fail "the record after one level: $(jq -c .record <<<"${s[0]}")"
# What was earned less what was spent is what the balance gained.
coins=$(q 0 .coins)
jq -e --argjson c "$coins" '.record | .coinsEarned - .coinsSpent == $c - 300 and .coinsEarned > 0' <<<"${s[0]}" >/dev/null ||
    fail "coins earned and spent do not add up to the balance ($coins from 300): $(jq -c .record <<<"${s[0]}")"
jq -e --argjson n "$words" '.record.popupRows | length == 9 and .[0].value == "1回" and .[1].value == "\($n)語" and
        .[2].value == "1語" and .[3].value == "? 0  ?? 0  ◎ 1" and .[5].value == "25" and .[6].value == "0回" and
        .[7].value == "いま0日・最高0日" and .[8].value == "1日"' <<<"${s[0]}" >/dev/null ||
    fail "the popup's rows: $(jq -c .record.popupRows <<<"${s[0]}")"
[ -f "$work/data/record.json" ] || fail "no record.json beside the save"
first=$(jq -c '.record | del(.popupRows)' <<<"${s[0]}")

# The next start reads it back; the settings open it too.
printf 'frames 10\nstate\nclick SettingsButton\nwait 0.6\nclick SettingsRecordButton\nwait 0.6\nstate\n' >"$work/again.txt"
again="$("$bin" --assets "$src/assets" --data-dir "$work/data" --headless --seed 5 --date 2027-04-08 --script "$work/again.txt")" ||
    fail "second run failed"
states "$again" 2
[ "$(jq -c '.record | del(.popupRows)' <<<"${s[0]}")" = "$first" ] || fail "the record did not come back: $(jq -c .record <<<"${s[0]}") vs $first"
jq -e '.popups[-1] == "record" and .record.popupRows[0].value == "1回"' <<<"${s[1]}" >/dev/null ||
    fail "the settings' record button: $(jq -c '[.popups, .record.popupRows]' <<<"${s[1]}")"

# A damaged file: set aside, told once, the record starts again.
printf '{"levels_cleared":' >"$work/data/record.json"
printf 'frames 10\nstate\n' >"$work/damaged.txt"
out="$(run "$work/damaged.txt")" || fail "damaged run failed"
[ -f "$work/data/record.json.corrupt" ] || fail "the damaged record was not set aside"
[ "$(cat "$work/data/record.json.corrupt")" = '{"levels_cleared":' ] || fail "the damaged record was not kept as it was"
jq -e '.dialogs | length == 1 and (.[0].body | contains("きろくを読み込めなかった"))' <<<"$out" >/dev/null ||
    fail "the player was not told: $(jq -c .dialogs <<<"$out")"
jq -e '.record.levelsCleared == 0 and .record.wordsFound == 0' <<<"$out" >/dev/null || fail "the record did not start again: $(jq -c .record <<<"$out")"
echo "record: ok"
