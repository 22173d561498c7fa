#!/usr/bin/env bash
# FIFOs where assets should be (the window's icon, the string table, a sound): the game never
# waits on one. It starts, plays on with each of them missing, as a missing asset is, and says
# in its log which file it refused.
# usage: asset_fifo.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" asset_fifo "$@"

# A copy of the data, linked file by file where the file system allows it.
cp -al "$src/assets" "$work/assets" 2>/dev/null || cp -r "$src/assets" "$work/assets" || fail "cannot copy the assets"
planted=(Icon/wordisland.png Master/string_ja.bytes Sound/button-click.wav)
for f in "${planted[@]}"; do
    rm -f "$work/assets/$f" && mkfifo "$work/assets/$f" || fail "cannot plant a FIFO at $f"
done

printf 'frames 10\nclick PlayButton\nwait 0.6\nstate\n' >"$work/play.txt"
out="$(timeout 60 "$bin" --assets "$work/assets" --data-dir "$work/data" --headless --seed 3 --verbose \
    --script "$work/play.txt" 2>"$work/err")"
rc=$?
[ $rc -ne 124 ] || fail "the game waited on a FIFO"
[ $rc -eq 0 ] || fail "the game exited $rc: $(tail -5 "$work/err")"
states "$out" 1
[ "$(q 0 .screen)" = '"pack"' ] || fail "the game did not play on: ${s[0]}"
grep -q "asset Master/string_ja refused: .*string_ja.bytes is not a regular file" "$work/data/wordisland.log" ||
    fail "no log line names the string table: $(cat "$work/data/wordisland.log")"
grep -q "asset Sound/button-click refused: .*button-click.wav is not a regular file" "$work/data/wordisland.log" ||
    fail "no log line names the sound: $(cat "$work/data/wordisland.log")"
grep -q "the window's icon .*wordisland.png cannot be read: not a regular file" "$work/err" ||
    fail "the icon's refusal is not told: $(cat "$work/err")"
exit 0
