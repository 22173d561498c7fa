# The set-up every play script shares. A script starts with
#     . "$(dirname "$0")/common.sh" NAME "$@"
# and has: bin (the game), src (the source tree), work (a fresh directory of its own), fail, and
# the helpers below. (run.sh runs *.play.sh only, so this file is never played by itself.)
set -u
name="$1"; bin="$2"; src="$3"; work="$4/$name"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "$name: $*"; exit 1; }

# need_tool TOOL [WHY]: the support tool of that name built beside the game, in $TOOL.
need_tool() {
    local path
    path="$(dirname "$bin")/$1"
    [ -x "$path" ] || fail "no $1 beside $bin${2:+: $2}"
    printf -v "$1" '%s' "$path"
}

# write_save JSON [DATA]: the player record JSON, written by savetool as the save file in DATA
# (default $work/data).
write_save() {
    local data="${2:-$work/data}"
    mkdir -p "$data"
    printf '%s\n' "$1" >"$work/save.json"
    "$savetool" --assets "$src/assets" write "$work/save.json" "$data/com.telquin.dat" >/dev/null ||
        fail "savetool could not write the save file"
}
# show_save [DATA]: the save file in DATA (default $work/data) as JSON.
show_save() { "$savetool" --assets "$src/assets" show "${1:-$work/data}/com.telquin.dat"; }

# last_task AREA: the index of the area's last task.
last_task() {
    local tasks
    tasks=$(ls "$src"/assets/Stage/area_"$1"/task_*.json | wc -l)
    echo $((tasks - 1))
}
# last_level AREA TASK: the task's last level, its index in $stage and its file in $level.
last_level() {
    local task="$src/assets/Stage/area_$1/task_$2.json" count
    count=$(jq '.levelFiles | length' "$task") || fail "cannot read $task"
    stage=$((count - 1))
    level="$src/assets/$(jq -r ".levelFiles[$stage]" "$task").json"
    [ -f "$level" ] || fail "missing level file $level"
}

# Script lines: from home to the current task's level in play, and the same after the first frames.
open_task=$'click PlayButton\nwait 0.6\nclick TaskRow\nwait 0.6\n'
prefix=$'frames 10\n'"$open_task"
# type_words LEVEL_FILE [WAIT]: script lines typing each of the level's words (then WAIT seconds).
type_words() {
    local w
    for w in $(jq -r '.words[].word' "$1"); do printf 'type %s\nkey Return\nwait %s\n' "$w" "${2:-0.2}"; done
}

# states OUT N [DETAIL]: the lines `state` printed in OUT, in s[0], s[1], …; fails, showing DETAIL
# (default OUT), unless there are N of them (N+: at least N). q I FILTER: jq's compact answer to
# FILTER on s[I].
states() {
    mapfile -t s <<<"$1"
    local n="${2%+}"
    if [ "$n" = "$2" ]; then [ "${#s[@]}" -eq "$n" ]; else [ "${#s[@]}" -ge "$n" ]; fi ||
        fail "expected ${2/+/ or more} states, got ${#s[@]}: ${3:-$1}"
}
q() { jq -c "$2" <<<"${s[$1]}"; }
