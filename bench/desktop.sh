#!/usr/bin/env bash
# Word Island against tanglet (a Qt word game from Debian, a black box here) in real X windows
# under an Xvfb of its own, at 540 x 960 and 1080 x 1920, each program pinned to one core, in
# alternating runs. Per run: the first pixels on screen and the first complete frame (the last
# change of the picture in the first 3 s), peak memory (VmHWM) at 3 s, idle CPU at home and on the
# game screen, and CPU while dragging across the letters for 5 s on the game screen (Word Island's
# wheel, reached from home by the keyboard: Tab shows the focus on Play, Enter, Enter on the task row; tanglet's grid,
# where a press selects a letter, so the drag presses at each letter it reaches). Word Island's
# frame time in the window during the drag (the "ms of work a frame" of its --verbose frame log)
# is set beside scene_bench's BM_GameFrame of the same screen. Screenshots of every step are kept.
# Prints the medians, the ratios and the goals. A measurement, not a test (CI never runs it).
#
# usage: bench/desktop.sh [WORDISLAND_BINARY]      (default build/wordisland; the build should be
#        Release or RelWithDebInfo)
# environment: RUNS=7  SIZES="540x960 1080x1920"  CORE=N (the core the measured program runs on;
#   default the last)  IDLE_SECONDS=5  DRAG_SECONDS=5  SHOTS=DIR (screenshots, default a new
#   folder under /tmp, kept)  SCENE_BENCH=PATH (default beside the game; "none" skips it)
#   START=again (each program starts from a folder one earlier start at that size left: the
#   game's save and kept island art, tanglet's game in progress) or first (the game's very first
#   start, an empty folder; tanglet as before)
set -u -o pipefail
here="$(cd "$(dirname "$0")" && pwd)"
say() { echo "desktop.sh: $*" >&2; }
die() { say "$*"; exit 1; }

bin="$(realpath -m "${1:-$here/../build/wordisland}")"
[ -x "$bin" ] || die "no game binary at $bin (cmake --build build, or give its path)"
runs="${RUNS:-7}"
sizes="${SIZES:-540x960 1080x1920}"
idle_s="${IDLE_SECONDS:-5}"
drag_s="${DRAG_SECONDS:-5}"
watch_ms=3000
tanglet=/usr/games/tanglet
scene_bench="${SCENE_BENCH:-$(dirname "$bin")/scene_bench}"
for v in "$runs" "$idle_s" "$drag_s"; do
    [[ "$v" =~ ^[1-9][0-9]*$ ]] || die "RUNS, IDLE_SECONDS and DRAG_SECONDS take whole numbers from 1 ('$v')"
done
for s in $sizes; do [[ "$s" =~ ^[0-9]+x[0-9]+$ ]] || die "SIZES takes WIDTHxHEIGHT words ('$s')"; done
start="${START:-again}"
[ "$start" = again ] || [ "$start" = first ] || die "START takes again or first ('$start')"

# What it needs: the packages of `scripts/install-deps bench`.
need() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
check_needs() {
    missing=()
    need Xvfb xvfb
    need xdpyinfo x11-utils
    need xdotool xdotool
    need import imagemagick
    need compare imagemagick
    need gcc gcc
    need jq jq
    need taskset util-linux
    [ -e /usr/include/X11/Xlib.h ] || missing+=(libx11-dev)
    [ -x "$tanglet" ] || missing+=(tanglet)
}
check_needs
if [ ${#missing[@]} -gt 0 ]; then
    say "missing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1; then
        say "installing them with scripts/install-deps bench"
        if [ "$(id -u)" -eq 0 ]; then bash "$here/../scripts/install-deps" bench; else sudo bash "$here/../scripts/install-deps" bench; fi ||
            die "scripts/install-deps bench failed; install them with: apt-get install ${missing[*]}"
    else
        die "install them with: sudo apt-get install ${missing[*]}  (or scripts/install-deps bench as root)"
    fi
    check_needs
    [ ${#missing[@]} -eq 0 ] || die "still missing after the install: ${missing[*]} (is PATH without /usr/bin or /usr/games?)"
fi

# Cores: the measured program alone on one, the X server on another, this script, the watcher,
# xdotool and the screenshots on a third (the same where there are fewer).
ncores=$(nproc)
core="${CORE:-$((ncores - 1))}"
[[ "$core" =~ ^[0-9]+$ ]] && [ "$core" -lt "$ncores" ] || die "CORE must be a core from 0 to $((ncores - 1)) ('$core')"
xcore=$(( (core + ncores - 1) % ncores ))
hcore=$(( (core + ncores - 2) % ncores ))
taskset -cp "$hcore" $$ >/dev/null || say "could not pin this script to core $hcore (measuring anyway)"

work="$(mktemp -d /tmp/desktop-bench.XXXXXX)" || die "no temporary folder"
shots="${SHOTS:-$work/shots}"
mkdir -p "$shots" || die "cannot make the screenshot folder $shots"
xvfb_pid=""
live=()  # programs started and not yet stopped
cleanup() {
    for p in "${live[@]}"; do kill -9 "$p" 2>/dev/null; done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    find "$work" -mindepth 1 -maxdepth 1 ! -name shots -exec rm -rf {} + 2>/dev/null
}
trap cleanup EXIT
trap 'say "interrupted"; exit 130' INT TERM

gcc -O2 -o "$work/watch" "$here/desktop_watch.c" -lX11 2>"$work/gcc.log" ||
    die "the watcher did not compile: $(head -5 "$work/gcc.log")"

# An X server of our own: -displayfd makes Xvfb take a display number that is free.
max_w=0 max_h=0
for s in $sizes; do w=${s%x*} h=${s#*x}; [ "$w" -gt "$max_w" ] && max_w=$w; [ "$h" -gt "$max_h" ] && max_h=$h; done
exec 3>"$work/display"
taskset -c "$xcore" Xvfb -displayfd 3 -screen 0 "$((max_w + 200))x$((max_h + 128))x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.05; done
[ -s "$work/display" ] || die "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
xdpyinfo >/dev/null 2>&1 || die "Xvfb on $DISPLAY does not answer"
unset WAYLAND_DISPLAY

tick=$(getconf CLK_TCK)
# CPU time of every thread of a process, in ns (schedstat: more exact than the ticks of stat).
cpu_ns() {
    local t sum=0 v
    for t in /proc/"$1"/task/*/schedstat; do
        read -r v _ <"$t" 2>/dev/null && sum=$((sum + v))
    done
    echo "$sum"
}
now_ns() { date +%s%N; }
alive() { [ -d "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
# Percent of one core a process used while COMMAND ran (or for N seconds: "sleep N").
cpu_during() {
    local pid=$1 a b t0 t1
    shift
    a=$(cpu_ns "$pid"); t0=$(now_ns)
    "$@"
    b=$(cpu_ns "$pid"); t1=$(now_ns)
    alive "$pid" || { echo "-"; return 1; }
    awk -v a="$a" -v b="$b" -v t="$((t1 - t0))" 'BEGIN { printf "%.2f", (b - a) / t * 100 }'
}
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status" 2>/dev/null; }
stop() {
    kill "$1" 2>/dev/null
    for _ in $(seq 100); do alive "$1" || break; sleep 0.05; done
    alive "$1" && kill -9 "$1" 2>/dev/null
    local keep=()
    for p in "${live[@]}"; do [ "$p" != "$1" ] && keep+=("$p"); done
    live=("${keep[@]}")
}
window_of() {  # the largest visible window of a pid
    local best="" area=0 w WIDTH HEIGHT X Y SCREEN WINDOW
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
        if [ $((WIDTH * HEIGHT)) -gt "$area" ]; then area=$((WIDTH * HEIGHT)); best=$w; fi
    done
    echo "$best"
}
# geometry WINDOW: sets wx wy ww wh (the window's place on the screen and its size).
geometry() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
    wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
}
shot() {  # shot WINDOW FILE: what the window shows, from the root (what is really on screen)
    geometry "$1" && import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$2" 2>/dev/null
}
# The root-mean-square difference of two pictures of the same size, 0 to 1.
differ() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }

# Word Island's places at each size, from a headless run of the same binary at the same size: the
# reference space in the window, the wheel's letters (state report), and pictures of the home and
# game screens the window must match.
probe() {  # probe SIZE -> $work/probe-SIZE.{json,home.png,game.png}
    local size=$1 out="$work/probe-$1"
    cat >"$out.script" <<EOF
frames 60
screenshot $out.home.png
key Tab
frames 20
key Return
frames 30
key Return
frames 60
screenshot $out.game.png
state
EOF
    rm -rf "$out.data"
    local rc=0
    "$bin" --headless --size "$size" --no-services --seed 7 --data-dir "$out.data" --script "$out.script" \
        >"$out.json" 2>"$out.log" || rc=$?
    if [ "$rc" -ne 0 ]; then
        say "$size: the headless run that finds the wheel failed (exit status $rc): $(tail -3 "$out.log")"
        return 1
    fi
    [ "$(jq -r .screen "$out.json" 2>/dev/null)" = game ] ||
        { say "$size: Tab, Enter on Play and Enter on the task row did not reach the game screen (headless): $(jq -c .screen "$out.json" 2>&1)"; return 1; }
    [ "$(jq '.wheel | length' "$out.json")" -ge 2 ] || { say "$size: no wheel letters in the state report"; return 1; }
    # The folder an earlier start at this size leaves (for START=again): its save, its kept art.
    rm -rf "$work/wi-profile-$size"
    "$bin" --headless --size "$size" --no-services --seed 7 --data-dir "$work/wi-profile-$size" --frames 90 \
        >"$out.profile.log" 2>&1 || rc=$?
    [ "$rc" -eq 0 ] || { say "$size: the start that makes the game's folder failed (exit status $rc): $(tail -3 "$out.profile.log")"; return 1; }
}

# tanglet's own folder with a game in progress (no timer) and its window at SIZE, made once by
# playing its first start: the New Game dialog, "Unlimited", then quit (it keeps the game).
tanglet_profile() {  # tanglet_profile SIZE -> $work/tanglet-SIZE
    local size=$1 home="$work/tanglet-$1" pid w tries
    rm -rf "$home"; mkdir -p "$home/run"; chmod 700 "$home/run"
    HOME="$home" XDG_RUNTIME_DIR="$home/run" "$tanglet" >"$home.log" 2>&1 &
    pid=$!; live+=("$pid")
    for tries in $(seq 100); do w=$(window_of "$pid"); [ -n "$w" ] && break; sleep 0.1; done
    [ -n "$w" ] || { say "tanglet showed no window: $(tail -2 "$home.log")"; stop "$pid"; return 1; }
    sleep 0.5
    geometry "$w"
    if [ "$(xdotool getwindowname "$w")" != Tanglet ]; then
        # The New Game dialog: "Unlimited" is the last game mode of its list.
        xdotool mousemove $((wx + 100)) $((wy + 376)) click 1
        for tries in $(seq 50); do
            sleep 0.1; w=$(window_of "$pid"); [ -n "$w" ] && [ "$(xdotool getwindowname "$w")" = Tanglet ] && break
        done
    fi
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Tanglet ] || { say "tanglet's New Game dialog did not start a game"; stop "$pid"; return 1; }
    xdotool windowsize "$w" "${size%x*}" "${size#*x}"
    sleep 1
    # Keys go to the window with the focus (no window manager gives it one): Ctrl+Q quits.
    xdotool windowfocus --sync "$w" 2>/dev/null || say "tanglet's window did not take the keyboard focus"
    xdotool key ctrl+q
    for tries in $(seq 50); do alive "$pid" || break; sleep 0.1; done
    stop "$pid"
    grep -q 'TimerMode=7' "$home/.config/GottCode/Tanglet.conf" 2>/dev/null ||
        { say "tanglet kept no unlimited game in $home/.config/GottCode/Tanglet.conf"; return 1; }
}

# The letter cells' centres of tanglet's grid (its blue board) in window pixels: "x,y" lines.
tanglet_cells() {  # tanglet_cells PICTURE
    local box bw bh bx by
    box=$(convert "$1" -fuzz 8% -fill black +opaque "srgb(0,87,174)" -format '%@' info: 2>/dev/null)
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    bw=${BASH_REMATCH[1]} bh=${BASH_REMATCH[2]} bx=${BASH_REMATCH[3]} by=${BASH_REMATCH[4]}
    [ "$bw" -ge 100 ] && [ "$bh" -ge 100 ] || return 1
    local i j
    for j in 0 1 2 3; do for i in 0 1 2 3; do
        echo "$((bx + (2 * i + 1) * bw / 8)),$((by + (2 * j + 1) * bh / 8))"
    done; done
}

# A drag of DRAG_SECONDS through the points given ("x,y" in screen pixels), round and round, 60
# pointer moves a second, the button held; with "press", a release and a press at each point.
drag() {  # drag press|hold X,Y...
    local mode=$1 steps_per=15 n total args=() i k x0 y0 x1 y1 pts
    shift
    pts=("$@"); n=${#pts[@]}
    total=$((drag_s * 60))
    IFS=, read -r x0 y0 <<<"${pts[0]}"
    args+=(mousemove "$x0" "$y0" mousedown 1)
    for ((k = 0; k < total; k++)); do
        i=$((k / steps_per))
        IFS=, read -r x0 y0 <<<"${pts[$((i % n))]}"
        IFS=, read -r x1 y1 <<<"${pts[$(((i + 1) % n))]}"
        local f=$((k % steps_per + 1))
        args+=(mousemove $((x0 + (x1 - x0) * f / steps_per)) $((y0 + (y1 - y0) * f / steps_per)) sleep 0.0166)
        if [ "$mode" = press ] && [ "$f" -eq "$steps_per" ]; then args+=(mouseup 1 mousedown 1); fi
    done
    xdotool "${args[@]}"
}

result() { echo "$*" >>"$work/results.txt"; }  # NAME SIZE FIELD VALUE

run_wordisland() {  # run_wordisland SIZE RUN
    local size=$1 r=$2 p="$work/probe-$1" data="$work/wi-data" log="$work/wi-$1-$2.log" out pid first settled state w
    local tag="wordisland $size run $r"
    rm -rf "$data"
    if [ "$start" = again ]; then cp -a "$work/wi-profile-$size" "$data" || { say "$tag: cannot copy its folder"; return 1; }; fi
    out=$("$work/watch" "$watch_ms" taskset -c "$core" "$bin" --size "$size" --no-services --seed 7 --data-dir "$data" --verbose 2>"$log")
    read -r pid first settled state _ <<<"$out"
    [ -n "$pid" ] && live+=("$pid")
    if [ "$state" != running ]; then say "$tag: the game ended during its start ($state): $(grep -v '^\[' "$log" | tail -2)"; return 1; fi
    if [ "$first" = -1 ]; then say "$tag: no window showed anything in $watch_ms ms"; stop "$pid"; return 1; fi
    result wordisland "$size" first "$first"; result wordisland "$size" settled "$settled"
    result wordisland "$size" hwm "$(status_kb "$pid" VmHWM)"
    w=$(window_of "$pid")
    [ -n "$w" ] || { say "$tag: its window is not on the display"; stop "$pid"; return 1; }
    geometry "$w"
    [ "${ww}x${wh}" = "$size" ] || say "$tag: the window is ${ww}x${wh}, not $size"
    # The pointer rests on the top bar's empty middle, off every button, while the keys play; the
    # keys go to the window with the focus (no window manager gives it one).
    xdotool mousemove $((wx + ww / 2)) $((wy + 2))
    xdotool windowfocus --sync "$w" 2>/dev/null || say "$tag: the window did not take the keyboard focus"
    sleep 0.3
    result wordisland "$size" idle_home "$(cpu_during "$pid" sleep "$idle_s")"
    shot "$w" "$shots/wordisland-$size-$r-1-home.png"
    xdotool key Tab; sleep 0.3; xdotool key Return; sleep 1; xdotool key Return; sleep 2
    shot "$w" "$shots/wordisland-$size-$r-2-game.png"
    local dgame dhome
    dgame=$(differ "$shots/wordisland-$size-$r-2-game.png" "$p.game.png"); dhome=$(differ "$shots/wordisland-$size-$r-2-game.png" "$p.home.png")
    if ! awk -v g="$dgame" -v h="$dhome" 'BEGIN { exit !(g != "" && h != "" && g < h && g < 0.08) }'; then
        say "$tag: the window does not show the game screen after Tab, Enter, Enter (difference ${dgame:-?} from the game screen, ${dhome:-?} from home; $shots/wordisland-$size-$r-2-game.png)"
        stop "$pid"; return 1
    fi
    result wordisland "$size" idle_game "$(cpu_during "$pid" sleep "$idle_s")"
    # The wheel's letters in screen pixels, from the headless run's reference space.
    local pts=() scale ox oy
    scale=$(jq -r .window.reference.scale "$p.json"); ox=$(jq -r .window.reference.x "$p.json"); oy=$(jq -r .window.reference.y "$p.json")
    mapfile -t pts < <(jq -r --argjson s "$scale" --argjson x "$ox" --argjson y "$oy" --argjson wx "$wx" --argjson wy "$wy" \
        '.wheel[] | "\(($wx + $x + .x * $s) | floor),\(($wy + $y + .y * $s) | floor)"' "$p.json")
    # There and back, as scene_bench's BM_DragFrame: 0, 1, ..., n - 1, ..., 1 (letters taken and let go).
    local i
    for ((i = ${#pts[@]} - 2; i >= 1; i--)); do pts+=("${pts[$i]}"); done
    local lines_before
    lines_before=$(wc -l <"$log")
    ( sleep "$(awk -v d="$drag_s" 'BEGIN { print d / 2 }')"; shot "$w" "$shots/wordisland-$size-$r-3-drag.png" ) &
    local shooter=$!
    result wordisland "$size" drag "$(cpu_during "$pid" drag hold "${pts[@]}")"
    wait "$shooter"
    xdotool mouseup 1
    sleep 1.5
    # The frame log's stretch of the drag: the one with the most frames since the drag began.
    local frame
    frame=$(tail -n +"$((lines_before + 1))" "$log" | sed -n 's/.*frames: \([0-9]*\) run and \([0-9]*\) presented.* \([0-9.]*\) ms of work a frame.*/\2 \3/p' |
        sort -n | tail -1 | cut -d' ' -f2)
    if [ -n "$frame" ]; then result wordisland "$size" frame "$frame"; else say "$tag: no frame line in the --verbose log during the drag"; fi
    local frame_cpu
    frame_cpu=$(tail -n +"$((lines_before + 1))" "$log" | sed -n 's/.*frames: \([0-9]*\) run and \([0-9]*\) presented.*(\([0-9.]*\) ms of CPU).*/\2 \3/p' |
        sort -n | tail -1 | cut -d' ' -f2)
    [ -n "$frame_cpu" ] && result wordisland "$size" frame_cpu "$frame_cpu"
    stop "$pid"
}

run_tanglet() {  # run_tanglet SIZE RUN
    local size=$1 r=$2 home="$work/th" out pid first settled state w
    local tag="tanglet $size run $r"
    rm -rf "$home"; cp -a "$work/tanglet-$size" "$home" || { say "$tag: cannot copy its folder"; return 1; }
    out=$(HOME="$home" XDG_RUNTIME_DIR="$home/run" "$work/watch" "$watch_ms" taskset -c "$core" "$tanglet" 2>"$work/th.log")
    read -r pid first settled state _ <<<"$out"
    [ -n "$pid" ] && live+=("$pid")
    if [ "$state" != running ]; then say "$tag: tanglet ended during its start ($state): $(tail -2 "$work/th.log")"; return 1; fi
    if [ "$first" = -1 ]; then say "$tag: no window showed anything in $watch_ms ms"; stop "$pid"; return 1; fi
    result tanglet "$size" first "$first"; result tanglet "$size" settled "$settled"
    result tanglet "$size" hwm "$(status_kb "$pid" VmHWM)"
    w=$(window_of "$pid")
    [ -n "$w" ] || { say "$tag: its window is not on the display"; stop "$pid"; return 1; }
    geometry "$w"
    [ "${ww}x${wh}" = "$size" ] || say "$tag: the window is ${ww}x${wh}, not $size"
    xdotool mousemove $((wx + ww / 2)) $((wy + wh - 20))
    sleep 0.3
    # Its board is its home and its game screen at once: idle is measured twice.
    result tanglet "$size" idle_home "$(cpu_during "$pid" sleep "$idle_s")"
    shot "$w" "$shots/tanglet-$size-$r-1-board.png"
    result tanglet "$size" idle_game "$(cpu_during "$pid" sleep "$idle_s")"
    local cells=() pts=()
    mapfile -t cells < <(tanglet_cells "$shots/tanglet-$size-$r-1-board.png")
    [ ${#cells[@]} -eq 16 ] || { say "$tag: its letter grid was not found in $shots/tanglet-$size-$r-1-board.png"; stop "$pid"; return 1; }
    # A square of four neighbouring letters, then the next row's: a path of selectable letters.
    local c x y
    for c in 0 1 5 4 8 9 13 12; do IFS=, read -r x y <<<"${cells[$c]}"; pts+=("$((wx + x)),$((wy + y))"); done
    ( sleep "$(awk -v d="$drag_s" 'BEGIN { print d / 2 }')"; shot "$w" "$shots/tanglet-$size-$r-3-drag.png" ) &
    local shooter=$!
    result tanglet "$size" drag "$(cpu_during "$pid" drag press "${pts[@]}")"
    wait "$shooter"
    xdotool mouseup 1
    stop "$pid"
}

echo "desktop.sh: $(basename "$bin") ($(realpath "$bin")) against tanglet on Xvfb $DISPLAY, $runs alternating runs at $sizes"
echo "  the measured program on core $core of $ncores, the X server on core $xcore, the driver on core $hcore; load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "  screenshots in $shots; start: $start ($([ "$start" = again ] && echo "from the folder of an earlier start at that size" || echo "the game's very first start"))"
ok_sizes=""
for size in $sizes; do
    probe "$size" || { say "$size: Word Island's places are unknown: this size is skipped"; continue; }
    tanglet_profile "$size" || say "$size: tanglet cannot be measured at this size"
    ok_sizes+=" $size"
done
[ -n "$ok_sizes" ] || die "no size could be measured"
: >"$work/results.txt"
for r in $(seq "$runs"); do
    for size in $ok_sizes; do
        run_wordisland "$size" "$r" || say "wordisland $size run $r: left out"
        [ -d "$work/tanglet-$size" ] && { run_tanglet "$size" "$r" || say "tanglet $size run $r: left out"; }
    done
    echo "  run $r of $runs done"
done

# scene_bench's BM_GameFrame (the game screen drawn whole) and BM_DragFrame (a drag on its wheel)
# at the same size, pinned to the same core.
declare -A bench_ms=() drag_ms=()
if [ "$scene_bench" != none ] && [ -x "$scene_bench" ]; then
    for size in $ok_sizes; do
        w=${size%x*} h=${size#*x}
        if taskset -c "$core" "$scene_bench" --benchmark_filter="BM_GameFrame/w:$w/h:$h/screen:1\$|BM_DragFrame/w:$w/h:$h/partial:1\$" \
            --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=json \
            >"$work/bench-$size.json" 2>"$work/bench-$size.log"; then
            bench_ms[$size]=$(jq -r '.benchmarks[] | select(.aggregate_name == "median" and (.name | startswith("BM_GameFrame"))) | .real_time' "$work/bench-$size.json")
            drag_ms[$size]=$(jq -r '.benchmarks[] | select(.aggregate_name == "median" and (.name | startswith("BM_DragFrame"))) | .real_time' "$work/bench-$size.json")
            [ -n "${bench_ms[$size]}" ] || { unset "bench_ms[$size]"; say "scene_bench at $size gave no BM_GameFrame (skipped?): $(tail -2 "$work/bench-$size.log")"; }
            [ -n "${drag_ms[$size]}" ] || unset "drag_ms[$size]"
        else
            say "scene_bench at $size failed: $(tail -2 "$work/bench-$size.log")"
        fi
    done
else
    say "no scene_bench at $scene_bench: the frame time is not compared"
fi

median() {  # median NAME SIZE FIELD
    awk -v n="$1" -v s="$2" -v f="$3" '$1 == n && $2 == s && $3 == f && $4 != "-" {print $4}' "$work/results.txt" | sort -g |
        awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
count() { awk -v n="$1" -v s="$2" -v f="$3" '$1 == n && $2 == s && $3 == f && $4 != "-"' "$work/results.txt" | wc -l; }
echo
printf '%-52s %12s %12s %8s  %s\n' "median of $runs runs (runs that counted)" "Word Island" "tanglet" "ratio" "goal"
# row LABEL SIZE FIELD SCALE GOAL: GOAL "ratio<=X", "max=X" (Word Island's own figure) or "".
row() {
    local a b na nb
    a=$(median wordisland "$2" "$3"); b=$(median tanglet "$2" "$3")
    na=$(count wordisland "$2" "$3"); nb=$(count tanglet "$2" "$3")
    awk -v l="$1" -v a="$a" -v b="$b" -v s="$4" -v g="$5" -v na="$na" -v nb="$nb" 'BEGIN {
        fa = a == "-" ? "-" : sprintf("%.2f", a / s); fb = b == "-" ? "-" : sprintf("%.2f", b / s)
        r = (a != "-" && b != "-" && b + 0 > 0) ? a / b : ""
        goal = ""
        if (g ~ /^ratio<=/) { x = substr(g, 8) + 0; goal = r == "" ? "ratio <= " x ": not measured" : sprintf("ratio <= %s: %s", x, r <= x ? "met" : "MISSED") }
        if (g ~ /^max=/) { x = substr(g, 5) + 0; goal = fa == "-" ? "" : sprintf("<= %s: %s", x, fa + 0 <= x ? "met" : "MISSED") }
        printf "%-52s %9s (%d) %9s (%d) %8s  %s\n", l, fa, na, fb, nb, r == "" ? "-" : sprintf("%.2f", r), goal }'
}
for size in $ok_sizes; do
    big=0; [ "${size%x*}" -gt 540 ] && big=1
    row "first pixels on screen, $size (ms)" "$size" first 1 ""
    row "first complete frame, $size (ms)" "$size" settled 1 "$([ $big = 1 ] && echo 'ratio<=1.5' || echo 'ratio<=1')"
    row "CPU dragging for ${drag_s} s, $size (% of a core)" "$size" drag 1 "$([ $big = 1 ] && echo '' || echo 'ratio<=2')"
    row "idle CPU at home, $size (% of a core)" "$size" idle_home 1 ""
    row "idle CPU on the game screen, $size (% of a core)" "$size" idle_game 1 ""
    row "peak memory at 3 s (VmHWM), $size (MB)" "$size" hwm 1024 "$([ $big = 1 ] && echo 'max=60' || echo 'max=45')"
done
echo
printf '%-52s %12s %12s %8s  %s\n' "game-screen frame time (ms)" "in the window" "scene_bench" "ratio" "goal"
frame_row() {  # frame_row LABEL SIZE BENCH_MS GOAL_MS [FIGURE]
    local fig="${5:-frame}"
    awk -v l="$1" -v a="$(median wordisland "$2" "$fig")" -v b="$3" -v n="$(count wordisland "$2" "$fig")" -v big="$4" 'BEGIN {
        r = (a != "-" && b != "-" && b + 0 > 0) ? a / b : ""
        goal = r == "" ? "within 30 %: not measured" : sprintf("within 30 %%: %s", (r >= 1 / 1.3 && r <= 1.3) ? "met" : "MISSED")
        if (b != "-" && big != "") goal = goal sprintf("; scene_bench <= %s ms: %s", big, b + 0 <= big ? "met" : "MISSED")
        printf "%-52s %9s (%d) %12s %8s  %s\n", l, a == "-" ? "-" : sprintf("%.2f", a), n, b == "-" ? "-" : sprintf("%.2f", b),
               r == "" ? "-" : sprintf("%.2f", r), goal }'
}
for size in $ok_sizes; do
    frame_row "a drag's frame / BM_GameFrame, $size" "$size" "${bench_ms[$size]:--}" "$([ "${size%x*}" -gt 540 ] && echo 9 || echo 2.5)"
    frame_row "a drag's frame / BM_DragFrame, $size" "$size" "${drag_ms[$size]:--}" ""
    frame_row "a drag's frame, CPU / BM_DragFrame, $size" "$size" "${drag_ms[$size]:--}" "" frame_cpu
done
echo
echo "The window's frame time is the \"ms of work a frame\" of the game's --verbose frame log over the drag's stretch"
echo "(the frame's own work, not the wait for the next; \"CPU\" is the main thread's CPU time in it, without the"
echo "waits on the X server's drawing of what was presented); scene_bench's are BM_GameFrame/w:W/h:H/screen:1 and"
echo "BM_DragFrame/w:W/h:H/partial:1 (drawn where it changed), medians of 3 repetitions on the same core."
cp "$work/results.txt" "$shots/results.txt" 2>/dev/null
echo "tanglet selects a letter by a press: its drag presses at each letter it reaches. Screenshots and each run's"
echo "figures (results.txt: program, size, figure, value): $shots"
