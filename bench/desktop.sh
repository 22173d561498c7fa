#!/usr/bin/env bash
# Word Island against tanglet (a Qt word game from Debian) in a real X window under Xvfb, in
# alternating runs: first frame on screen, when the screen last changed, peak memory (VmHWM) and
# threads 3 s after start, idle CPU over 10 s on the home screen and on the game screen.
# Prints the medians and the ratios. A measurement, not a test: it installs what it misses.
# usage: bench/desktop.sh [WORDISLAND_BINARY]     (RUNS=5, PLAY_AT="540 715": where Play is)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(realpath "${1:-$here/../build/wordisland}")"
runs="${RUNS:-5}"
size=540x960  # the game's default window
play_at="${PLAY_AT:-540 715}"  # the Play button, in the 1080 x 1920 reference (top-left origin)
[ -x "$bin" ] || { echo "desktop.sh: no game binary at $bin (make run builds it)"; exit 2; }

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
[ -x /usr/games/tanglet ] || need+=(tanglet)
command -v gcc >/dev/null || need+=(gcc)
[ -e /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
    echo "desktop.sh: installing ${need[*]}"
    $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
gcc -O2 -o "$work/watch" "$here/desktop_watch.c" -lX11

# A display of our own.
for n in $(seq 70 99); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

tick=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
idle_cpu() {  # percent of one core over 10 s
    local a b
    a=$(cpu_ticks "$1"); sleep 10; b=$(cpu_ticks "$1")
    awk -v a="$a" -v b="$b" -v t="$tick" 'BEGIN { printf "%.2f", (b - a) / t / 10 * 100 }'
}
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
stop() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 100); do
        [ -d "/proc/$1" ] || return 0
        grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null && return 0
        sleep 0.05
    done
    kill -9 "$1" 2>/dev/null || true
}
window_of() {  # the largest visible window of a pid
    local best="" area=0 w
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        if [ $((WIDTH * HEIGHT)) -gt "$area" ]; then area=$((WIDTH * HEIGHT)); best=$w; fi
    done
    echo "$best"
}
shot() { xwd -silent -id "$1" 2>/dev/null | md5sum | cut -c1-32; }

measure() {  # measure NAME: one run, appends "first settled hwm threads home game" to NAME.txt
    local name="$1" out pid first settled hwm threads home game w before
    if [ "$name" = wordisland ]; then
        mkdir -p "$work/wi"; rm -rf "$work/wi/data"
        out=$("$work/watch" 3000 "$bin" --data-dir "$work/wi/data" 2>/dev/null)
    else
        rm -rf "$work/th"; mkdir -p "$work/th"
        out=$(HOME="$work/th" XDG_RUNTIME_DIR="$work/th" "$work/watch" 3000 /usr/games/tanglet 2>/dev/null)
    fi
    read -r pid first settled <<<"$out"
    hwm=$(status_kb "$pid" VmHWM); threads=$(status_kb "$pid" Threads)
    home=$(idle_cpu "$pid")
    w=$(window_of "$pid")
    before=$(shot "$w")
    if [ "$name" = wordisland ]; then
        eval "$(xdotool getwindowgeometry --shell "$w")"
        read -r px py <<<"$play_at"
        xdotool mousemove --window "$w" $((px * WIDTH / 1080)) $((py * HEIGHT / 1920)) click 1 2>/dev/null
    else
        xdotool key --window "$w" Return 2>/dev/null  # the New Game dialog of a first start: start the game
    fi
    sleep 2
    [ "$(shot "$(window_of "$pid")")" != "$before" ] || echo "desktop.sh: $name: the game screen did not appear" >&2
    game=$(idle_cpu "$pid")
    stop "$pid"
    echo "$first $settled $hwm $threads $home $game" >>"$work/$name.txt"
    echo "  $name run: first frame ${first} ms, settled ${settled} ms, VmHWM $((hwm / 1024)) MB, $threads threads, idle CPU home ${home} %, game ${game} %"
}

echo "desktop.sh: $runs alternating runs on Xvfb $display ($(basename "$bin") window $size)"
for i in $(seq "$runs"); do
    measure wordisland
    measure tanglet
done

median() {  # median COLUMN FILE
    cut -d' ' -f"$1" "$2" | sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
echo
printf '%-42s %12s %12s %8s\n' "median of $runs runs" "Word Island" "tanglet" "ratio"
row() {  # row LABEL COLUMN SCALE
    local a b
    a=$(median "$2" "$work/wordisland.txt"); b=$(median "$2" "$work/tanglet.txt")
    awk -v l="$1" -v a="$a" -v b="$b" -v s="$3" 'BEGIN {
        a /= s; b /= s; r = b > 0 ? sprintf("%.2f", a / b) : "-";
        printf "%-42s %12.2f %12.2f %8s\n", l, a, b, r }'
}
row "first frame on screen (ms)" 1 1
row "screen last changed, first 3 s (ms)" 2 1
row "peak memory VmHWM at 3 s (MB)" 3 1024
row "threads at 3 s" 4 1
row "idle CPU, home screen, 10 s (% of a core)" 5 1
row "idle CPU, game screen, 10 s (% of a core)" 6 1
