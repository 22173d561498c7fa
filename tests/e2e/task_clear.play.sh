#!/usr/bin/env bash
# A whole task of area 1 played through the scripted mode (with --ads off, so no interstitial
# covers the screen): each level's words typed, the level-complete popup's lines and progress
# bar checked, Next after each; after the task's last level the game is home, the touch blocker
# holds for the follow-up, the task's object on the island ends in its result look, and the save
# file and analytics.jsonl hold the new position.
# usage: task_clear.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" task_clear "$@"
need_tool savetool
task="$src/assets/Stage/area_1/task_0.json"
mapfile -t levels < <(jq -r '.levelFiles[]' "$task") || fail "cannot read $task"
count=${#levels[@]}
[ "$count" -ge 2 ] || fail "task 0 of area 1 has $count levels: a whole task cannot be played"

{
    printf '%s' "$prefix"
    for ((i = 0; i < count; i++)); do
        file="$src/assets/${levels[i]}.json"
        [ -f "$file" ] || fail "missing level file $file"
        type_words "$file"
        # The popup opens half a second after the last word; its result has played 2 s later.
        printf 'wait 0.6\nstate\nwait 2\nstate\nclick NextButton\nwait 0.5\n'
    done
    # The follow-up: a second under the blocker, the object's finish, then 3 s of clear effect.
    printf 'state\nwait 1.5\nstate\nwait 4\nstate\n'
} >"$work/play.txt"
out="$("$bin" --assets "$src/assets" --data-dir "$work/data" --headless --ads off --seed 5 --script "$work/play.txt" 2>"$work/err")" ||
    fail "the run failed: $(cat "$work/err")"
states "$out" $((2 * count + 3)) "$(cat "$work/err")"
r() { jq -r "$2" <<<"${s[$1]}"; }

task_name="$(jq -r '.level.id' <<<"${s[0]}")"
for ((i = 0; i < count; i++)); do
    open=$((2 * i)) done=$((2 * i + 1)) n=$((i + 1))
    [ "$(q $open '.popups | index("level_complete") != null')" = true ] || fail "level $n did not complete: ${s[$open]}"
    # "{label} {n} / {count}", the label being the task name followed by the stage number.
    category="$(r $open .levelComplete.category)"
    [[ "$category" == *"$n $n / $count" ]] || fail "level $n: category line '$category'"
    label="${category% $n / $count}"
    title="$(r $open .levelComplete.title)"
    [[ "$title" == "$label"* ]] || fail "level $n: the title '$title' does not start with the label '$label'"
    [ "$(q $open .levelComplete.extraWords)" = null ] || fail "level $n: an extra-words line without extra words: ${s[$open]}"
    [ "$(q $open .levelComplete.barColor)" = '"#E67E22"' ] || fail "level $n: the bar is not in the task colour: ${s[$open]}"
    # The bar goes from lerp(0.095, 1, i / count) to lerp(0.095, 1, (i + 1) / count).
    want="$(awk -v i=$i -v c=$count 'BEGIN { printf "%.4f", 0.095 + 0.905 * (i + 1) / c }')"
    got="$(q $done .levelComplete.slider)"
    awk -v a="$got" -v b="$want" 'BEGIN { exit !(a - b < 0.0005 && b - a < 0.0005) }' ||
        fail "level $n: the bar ends at $got, not $want"
    [ "$(q $done .levelComplete.animating)" = false ] || fail "level $n: the result still plays after 2 s: ${s[$done]}"
    expect_stage=$n; expect_task=0
    [ "$n" -eq "$count" ] && { expect_stage=0; expect_task=1; }
    [ "$(q $open '[.position.task, .position.stage]')" = "[$expect_task,$expect_stage]" ] ||
        fail "level $n: the position did not advance on opening: ${s[$open]}"
done
[ -n "$task_name" ] || fail "no level was shown"

home=$((2 * count)) mid=$((2 * count + 1)) end=$((2 * count + 2))
[ "$(q $home .screen)" = '"main"' ] || fail "after the task's last level the game is not home: ${s[$home]}"
[ "$(q $home .blocker)" = true ] || fail "no touch blocker during the follow-up: ${s[$home]}"
[ "$(q $home '.island.objects[0].look')" = '"default"' ] || fail "the object changed before its clear: ${s[$home]}"
[ "$(q $mid .blocker)" = true ] || fail "the blocker went before the clear ended: ${s[$mid]}"
[ "$(q $end '.island.objects[0] | [.look, .finishing]')" = '["result",false]' ] ||
    fail "task 0's object is not in its result look: ${s[$end]}"
[ "$(q $end '.island.objects[1].look')" = '"default"' ] || fail "task 1's object changed too: ${s[$end]}"
[ "$(q $end .blocker)" = false ] || fail "the blocker stayed after the follow-up: ${s[$end]}"
[ "$(q $end '.dialogs | length')" = 0 ] || fail "a dialog after task 0 (no review before task 4): ${s[$end]}"

saved="$(show_save)" || fail "savetool cannot read the save"
[ "$(jq -c '.stage | [.current_area_id, .current_task, .current_stage_index]' <<<"$saved")" = '[1,1,0]' ] ||
    fail "the save holds another position: $saved"
log="$work/data/analytics.jsonl"
[ -f "$log" ] || fail "nothing was sent to analytics"
jq -e -s 'map(select(.type == "user_property" and .name == "orkfnlelw" and .value == "1_1_0")) | length == 1' "$log" >/dev/null ||
    fail "no user property with the new position 1_1_0: $(cat "$log")"
[ "$(jq -s '[.[] | select(.type == "event" and .name == "ev_stage_clear")] | length' "$log")" = "$count" ] ||
    fail "not one ev_stage_clear per level: $(cat "$log")"
exit 0
