#!/usr/bin/env bash
# Hostile entries at the names of the game's files in its data directory: a link to a file or a
# directory outside, a directory, a FIFO, a link to /dev/zero, an oversized file and a deeply
# nested one. The game starts, plays a word and quits: no crash, no hang, nothing written outside
# the directory, and the player told when the save could not be read.
# usage: hostile.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" hostile "$@"

names=(com.telquin.dat com.telquin.dat.bac com.telquin.dat.tmp com.telquin.dat.restore com.telquin.dat.corrupt
    level_progress.json level_progress.json.tmp daily.json daily.json.tmp
    remote_config.cache.json remote_config.cache.json.tmp remote_config.json
    analytics.jsonl analytics.1.jsonl wordisland.log wordisland.previous.log wordisland.lock crashes
    settings.json settings.json.tmp)
kinds=(link dirlink dir fifo zero big nested)

# plant KIND DATA NAME: the hostile entry KIND at DATA/NAME; links point into $outside/NAME.
plant() {
    local p="$2/$3" t="$outside/$3"
    case "$1" in
    link) printf 'keep me\n' >"$t"; chmod 644 "$t"; ln -s "$t" "$p" ;;
    dirlink) mkdir -p "$t.d"; chmod 755 "$t.d"; ln -s "$t.d" "$p" ;;
    dir) mkdir -p "$p/inside" ;;
    fifo) mkfifo "$p" ;;
    zero) ln -s /dev/zero "$p" ;;
    big) head -c 6000000 /dev/zero | tr '\0' '[' >"$p" ;;
    nested) { head -c 100000 /dev/zero | tr '\0' '['; head -c 100000 /dev/zero | tr '\0' ']'; } >"$p" ;;
    esac
}
# untouched KIND NAME: what a link pointed at is as it was.
untouched() {
    local t="$outside/$2"
    case "$1" in
    link) [ "$(cat "$t")" = "keep me" ] && [ "$(stat -c %a "$t")" = 644 ] ||
        fail "$1 at $2: the file outside was written or its mode changed" ;;
    dirlink) [ -z "$(ls -A "$t.d")" ] && [ "$(stat -c %a "$t.d")" = 755 ] ||
        fail "$1 at $2: the directory outside was written or its mode changed" ;;
    esac
}

word=$(jq -r '.words[0].word' "$src/assets/$(jq -r '.levelFiles[0]' "$src/assets/Stage/area_1/task_0.json").json")
# A start (a notice of an unreadable save dismissed when it is shown), a word, the state, quit.
script() {
    printf 'frames 20\nstate\n'
    [ "$1" = told ] && printf 'click OkButton\nwait 0.3\n'
    printf '%stype %s\nkey Return\nwait 0.5\nstate\nquit\n' "$open_task" "$word"
}
script told >"$work/told.txt"
script quiet >"$work/quiet.txt"

# play DATA TOLD WHAT: one run on DATA; TOLD says whether the unreadable save must be told.
play() {
    local st out
    out="$(timeout 60 "$bin" --assets "$src/assets" --data-dir "$1" --headless --seed 3 --ads instant \
        --script "$work/$2.txt" 2>"$work/err")"; st=$?
    [ "$st" = 124 ] && fail "$3: the game hung"
    [ "$st" = 0 ] || fail "$3: the game ended with status $st: $(tail -3 "$work/err")"
    states "$out" 2 "$3: $out"
    if [ "$2" = told ]; then
        [ "$(q 0 '[.dialogs[].body | test("セーブデータ")] | any')" = true ] ||
            fail "$3: the player was not told the save could not be read: ${s[0]}"
    fi
    [ "$(q 1 '.level.found | length > 0')" = true ] ||
        fail "$3: the word was not played: ${s[1]}"
}

# Each kind at every name at once, the harshest directory.
for kind in "${kinds[@]}"; do
    data="$work/all-$kind" outside="$work/outside-all-$kind"
    mkdir -p "$data" "$outside"
    for n in "${names[@]}"; do plant "$kind" "$data" "$n"; done
    play "$data" told "$kind at every name"
    for n in "${names[@]}"; do untouched "$kind" "$n"; done
done

# A link at each name alone: only the save file and its backup (with no save file beside it, it is
# the player's progress) are worth telling the player of.
for n in "${names[@]}"; do
    data="$work/link-$n" outside="$work/outside-link-$n"
    mkdir -p "$data" "$outside"
    plant link "$data" "$n"
    told=quiet
    case "$n" in com.telquin.dat | com.telquin.dat.bac) told=told ;; esac
    play "$data" "$told" "a link at $n"
    untouched link "$n"
done
exit 0
