#!/usr/bin/env bash
# End-to-end checks of the game binary: command line, scripted headless play.
# usage: run.sh WORDISLAND_BINARY SOURCE_DIR [--cli | SCRIPT.play.sh]
#   no third argument: everything; --cli: the command-line checks only; a script: that one only
#   (ctest runs the command-line checks and each script as tests of their own, side by side).
set -u
bin="$1"
src="$2"
only="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
if [ -n "$only" ] && [ "$only" != "--cli" ]; then
    bash "$only" "$bin" "$src" "$work"
    exit $?
fi
pass=0
fail=0
check() {  # check NAME EXPECTED_STATUS ACTUAL_STATUS [detail]
    if [ "$2" = "$3" ]; then
        pass=$((pass + 1))
    else
        fail=$((fail + 1))
        echo "FAIL: $1 (expected status $2, got $3) ${4:-}"
    fi
}
run() { "$bin" --assets "$src/assets" --data-dir "$work/data" "$@"; }

# Command line
"$bin" --bogus >"$work/out" 2>"$work/err"; st=$?
check "unknown flag exits 2" 2 $st
[ "$(cat "$work/err")" = "wordisland: unrecognized option '--bogus'
Try 'wordisland --help' for more information." ] ||
    { fail=$((fail + 1)); echo "FAIL: an unknown flag is one line and where to read more: $(cat "$work/err")"; }
for form in "-h" "--help"; do
    "$bin" "$form" >"$work/out" 2>&1; check "$form" 0 $?
    grep -q "^Usage: wordisland \[OPTION\]" "$work/out" || { fail=$((fail + 1)); echo "FAIL: $form prints the usage"; }
done
for form in "-V" "--version"; do
    "$bin" "$form" >"$work/out" 2>&1; check "$form" 0 $?
    grep -qx "wordisland [0-9][0-9.]*" "$work/out" || { fail=$((fail + 1)); echo "FAIL: $form prints the version: $(cat "$work/out")"; }
done
run --headless --frames=2 --seed=3 >/dev/null 2>"$work/err"; check "--opt=value forms" 0 $? "$(cat "$work/err")"
"$bin" --frames >/dev/null 2>&1; check "--frames without a number" 2 $?
"$bin" --frames -3 >/dev/null 2>&1; check "--frames negative" 2 $?
"$bin" --help >"$work/out" 2>&1; check "--help" 0 $?
grep -q -- "--script" "$work/out" || { fail=$((fail + 1)); echo "FAIL: --help lists --script"; }
"$bin" --version >/dev/null 2>&1; check "--version" 0 $?
"$bin" --renderer bogus >/dev/null 2>"$work/err"; check "--renderer with an unknown kind" 2 $?
grep -q "Try 'wordisland --help'" "$work/err" || { fail=$((fail + 1)); echo "FAIL: --renderer bogus says where to read more"; }
"$bin" --renderer >/dev/null 2>&1; check "--renderer without a kind" 2 $?
for kind in software gpu auto; do
    run --headless --renderer "$kind" --frames 2 >/dev/null 2>"$work/err"; check "--renderer $kind" 0 $? "$(cat "$work/err")"
done
run --headless --verbose --frames 2 >/dev/null 2>"$work/err"; check "--verbose" 0 $?
grep -q "renderer: software" "$work/err" || { fail=$((fail + 1)); echo "FAIL: --verbose logs the renderer: $(cat "$work/err")"; }
run --headless --frames 2 >/dev/null 2>"$work/err"
grep -q "renderer:" "$work/err" && { fail=$((fail + 1)); echo "FAIL: without --verbose the renderer is not logged"; }
run --headless --frames 10 >/dev/null 2>"$work/err"; check "headless 10 frames" 0 $? "$(cat "$work/err")"
# Files and folders that cannot be used: one clear line (and where to read more for an option's
# own mistakes), status 2, before anything starts
mkdir -p "$work/nodata/Master"
printf 'x' >"$work/a-file"
long="/$(head -c 100000 /dev/zero | tr '\0' a)"
for case in "missing asset dir|--assets $work/none|No such file" "assets without game data|--assets $work/nodata|no game data" \
            "a file as --data-dir|--data-dir $work/a-file|is not a directory" \
            "an empty --script|--script=|needs a file name" "an empty --screenshot|--screenshot=|needs a file name" \
            "a 100000-character --assets|--assets $long|File name too long"; do
    IFS='|' read -r name args words <<<"$case"
    # shellcheck disable=SC2086
    "$bin" --headless --frames 1 $args >/dev/null 2>"$work/err"; check "$name" 2 $?
    [ "$(wc -l <"$work/err")" -le 2 ] && head -1 "$work/err" | grep -q "$words" && [ "$(wc -c <"$work/err")" -lt 400 ] ||
        { fail=$((fail + 1)); echo "FAIL: $name says so in one short line: $(head -c 300 "$work/err")"; }
done
# No display and no --headless: it says so and exits 1, instead of running where nobody sees it
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime" \
    "$bin" --assets "$src/assets" --data-dir "$work/nodisplay" --frames 3 >/dev/null 2>"$work/err"
check "no display" 1 $? "$(cat "$work/err")"
grep -q "^wordisland: cannot open a window: .*--headless" "$work/err" ||
    { fail=$((fail + 1)); echo "FAIL: no display is said: $(cat "$work/err")"; }
# A font without Japanese letters: it names the font and the package, and exits 1
latin="$(comm -23 <(fc-list :lang=en file | sed 's/: *$//' | sort) <(fc-list :lang=ja file | sed 's/: *$//' | sort) |
         grep -i 'sans' | head -1)"
[ -n "$latin" ] || latin="$(comm -23 <(fc-list :lang=en file | sed 's/: *$//' | sort) <(fc-list :lang=ja file | sed 's/: *$//' | sort) | head -1)"
if [ -n "$latin" ]; then
    mkdir -p "$work/fonts"
    cp "$latin" "$work/fonts/"
    printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
        "$work/fonts" "$work/fontcache" >"$work/fonts.conf"
    FONTCONFIG_FILE="$work/fonts.conf" run --headless --frames 2 >/dev/null 2>"$work/err"
    check "a font without Japanese" 1 $? "$(cat "$work/err")"
    grep -q "^wordisland: the font .*$(basename "$latin") cannot draw .*apt-get install fonts-ipafont-gothic" "$work/err" ||
        { fail=$((fail + 1)); echo "FAIL: the font and the package are named: $(cat "$work/err")"; }
else
    echo "note: no font without Japanese letters is installed; the font check is not tried"
fi
# Without its string table the game still starts, and shows the keys
mkdir -p "$work/nostrings"
cp -r "$src/assets/." "$work/nostrings/"
rm "$work/nostrings/Master/string_ja.bytes"
printf 'frames 3\nstate\n' >"$work/keys.txt"
"$bin" --assets "$work/nostrings" --data-dir "$work/nsdata" --headless --script "$work/keys.txt" >"$work/out" 2>"$work/err"
check "no string table" 0 $? "$(cat "$work/err")"
grep -q '"ui_setting_version' "$work/out" || { fail=$((fail + 1)); echo "FAIL: without a string table the keys show: $(head -c 300 "$work/out")"; }

# Script errors stop before anything plays, naming the line
printf 'frames 2\nfly away\n' >"$work/bad.txt"
run --headless --script "$work/bad.txt" >/dev/null 2>"$work/err"; st=$?
check "unknown script command" 2 $st
grep -q "line 2" "$work/err" || { fail=$((fail + 1)); echo "FAIL: script error names line 2: $(cat "$work/err")"; }
printf 'tap 5000 10\n' >"$work/bad2.txt"
run --headless --script "$work/bad2.txt" >/dev/null 2>&1; check "tap outside the reference" 2 $?
run --headless --script "$work/missing.txt" >/dev/null 2>&1; check "missing script" 2 $?
# A script that is a directory or cannot be read: status 2 and the reason
mkdir -p "$work/scriptdir"
printf 'frames 1\n' >"$work/locked.txt"
chmod 000 "$work/locked.txt"
for case in "scriptdir:directory" "locked.txt:"; do
    file="${case%%:*}" word="${case#*:}"
    [ "$file" = locked.txt ] && [ -r "$work/locked.txt" ] && continue  # root reads every file
    run --headless --script "$work/$file" >/dev/null 2>"$work/err"; check "script $file" 2 $?
    grep -q "cannot read the script .*$file: .*$word" "$work/err" ||
        { fail=$((fail + 1)); echo "FAIL: script $file names the reason: $(cat "$work/err")"; }
done
chmod 600 "$work/locked.txt"
# A click on a name no button has is a miss when the script reaches it
printf 'state\nclick NoSuchButton\n' >"$work/miss.txt"
run --headless --script "$work/miss.txt" >"$work/out" 2>"$work/err"; check "click on no such button" 2 $?
[ "$(wc -l <"$work/out")" -eq 1 ] || { fail=$((fail + 1)); echo "FAIL: the commands before the miss played"; }
grep -q "no visible, interactable button named 'NoSuchButton'" "$work/err" ||
    { fail=$((fail + 1)); echo "FAIL: the miss names the button: $(cat "$work/err")"; }
# Range errors name both limits
for case in "--frames -3:0 to 100000000" "--seed -1:0 to 2147483647" "--fps 0:1 to 1000" "--size 10x10:64 to 8192"; do
    opt="${case%%:*}" limits="${case#*:}"
    # shellcheck disable=SC2086
    "$bin" $opt >/dev/null 2>"$work/err"; check "$opt out of range" 2 $?
    grep -q -- "$limits" "$work/err" || { fail=$((fail + 1)); echo "FAIL: $opt names $limits: $(cat "$work/err")"; }
done
# The log: warnings and errors in wordisland.log in the data directory, not on the terminal
mkdir -p "$work/logassets"
cp -r "$src/assets/." "$work/logassets/"
printf 'not json' >"$work/logassets/settings.json"
"$bin" --assets "$work/logassets" --data-dir "$work/logdata" --headless --frames 3 >/dev/null 2>"$work/err"
check "a run with a broken settings file" 0 $? "$(cat "$work/err")"
[ -s "$work/err" ] && { fail=$((fail + 1)); echo "FAIL: the terminal stays quiet: $(cat "$work/err")"; }
grep -q "\[warning\]\|\[error\]" "$work/logdata/wordisland.log" ||
    { fail=$((fail + 1)); echo "FAIL: the log file holds the problem: $(cat "$work/logdata/wordisland.log" 2>&1)"; }
"$bin" --assets "$src/assets" --data-dir "$work/logdata" --headless --frames 3 >/dev/null 2>&1
[ -s "$work/logdata/wordisland.log" ] && { fail=$((fail + 1)); echo "FAIL: the log holds the last run only: $(cat "$work/logdata/wordisland.log")"; }
printf '# comment\n\nframes 3\nwait 0.1\nstate\nquit\nframes 100000\n' >"$work/ok.txt"
run --headless --script "$work/ok.txt" >"$work/out" 2>"$work/err"; check "plain script" 0 $? "$(cat "$work/err")"
[ "$(wc -l <"$work/out")" -ge 1 ] || { fail=$((fail + 1)); echo "FAIL: state prints a line"; }

# Game play scripts (each prints its own checks)
for t in "$src"/tests/e2e/*.play.sh; do
    [ -e "$t" ] && [ "$only" != "--cli" ] || continue
    if bash "$t" "$bin" "$src" "$work"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL: $(basename "$t")"; fi
done

echo "e2e: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
