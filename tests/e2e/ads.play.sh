#!/usr/bin/env bash
# Ads in scripted play: with --ads instant the banner shows under the game screen, an interstitial
# wakes its close button after 3 s and the back key then closes it, a rewarded video counts down to
# its reward and `click AdClose` closes it; with --ads fail and --ads off nothing ever fills; a
# wrong --ads value names the modes and exits 2.
# usage: ads.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" ads "$@"
run() { mode="$1"; shift; "$bin" --assets "$src/assets" --data-dir "$work/data-$mode" --headless --seed 7 --ads "$mode" "$@"; }

"$bin" --ads sometimes --frames 1 >/dev/null 2>"$work/err" && fail "--ads sometimes was taken"
[ $? -eq 2 ] || fail "--ads sometimes does not exit 2"
grep -q "^wordisland: --ads needs normal, off, fail or instant$" "$work/err" && grep -q "Try 'wordisland --help'" "$work/err" ||
    fail "--ads sometimes names the modes and where to read more: $(cat "$work/err")"
"$bin" --ads >/dev/null 2>&1; [ $? -eq 2 ] || fail "--ads without a mode does not exit 2"

cat >"$work/play.txt" <<SCRIPT
${prefix}state
ad interstitial
wait 1
state
key Escape
wait 0.5
state
wait 2
key Escape
wait 0.5
state
ad video
wait 2
state
wait 3.2
state
click AdClose
wait 0.5
state
SCRIPT
out="$(run instant --script "$work/play.txt" 2>"$work/err")" || fail "the instant run failed: $(cat "$work/err")"
states "$out" 7
[ "$(q 0 .ads.mode)" = '"instant"' ] || fail "not in instant mode: ${s[0]}"
[ "$(q 0 .ads.banner.shown)" = true ] || fail "no banner: ${s[0]}"
[ "$(q 0 '.ads.banner.ad | startswith("tip_")')" = true ] || fail "the banner shows no house ad: ${s[0]}"
[ "$(q 0 .ads.overlay)" = null ] || fail "an ad is up before any was asked for: ${s[0]}"
[ "$(q 1 .ads.overlay.kind)" = '"interstitial"' ] || fail "no interstitial: ${s[1]}"
[ "$(q 1 .ads.overlay.closeActive)" = false ] || fail "the close button is awake at once: ${s[1]}"
[ "$(q 2 .ads.overlay.kind)" = '"interstitial"' ] || fail "Escape closed the interstitial before 3 s: ${s[2]}"
[ "$(q 2 .screen)" = '"game"' ] || fail "Escape reached the game under the ad: ${s[2]}"
[ "$(q 3 .ads.overlay)" = null ] || fail "Escape did not close the interstitial after 3 s: ${s[3]}"
[ "$(q 3 .screen)" = '"game"' ] || fail "the Escape that closed the ad went on to the game: ${s[3]}"
[ "$(q 4 .ads.overlay.kind)" = '"rewarded"' ] || fail "no rewarded video: ${s[4]}"
[ "$(q 4 '.ads.overlay.secondsLeft < 3.5 and .ads.overlay.secondsLeft > 2.5')" = true ] || fail "seconds left: ${s[4]}"
[ "$(q 4 .ads.overlay.rewarded)" = false ] || fail "rewarded before the end: ${s[4]}"
[ "$(q 5 .ads.overlay.rewarded)" = true ] || fail "the video did not reach its end: ${s[5]}"
[ "$(q 5 .ads.overlay.secondsLeft)" = 0 ] || fail "seconds left at the end: ${s[5]}"
[ "$(q 6 .ads.overlay)" = null ] || fail "AdClose did not close the video: ${s[6]}"

for mode in fail off; do
    cat >"$work/$mode.txt" <<'SCRIPT'
wait 1
ad video
ad interstitial
wait 40
state
SCRIPT
    out="$(run "$mode" --script "$work/$mode.txt" 2>"$work/err")" || fail "the $mode run failed: $(cat "$work/err")"
    [ "$(jq -c .ads.mode <<<"$out")" = "\"$mode\"" ] || fail "$mode: wrong mode: $out"
    [ "$(jq -c .ads.overlay <<<"$out")" = null ] || fail "$mode: an ad showed: $out"
    # A failing network keeps the banner's strip (the next load may fill it); off, there is none.
    [ "$(jq -c .ads.banner.shown <<<"$out")" = "$([ "$mode" = fail ] && echo true || echo false)" ] ||
        fail "$mode: the banner strip is kept when it should not be, or the other way round: $out"
    [ "$(jq -c .ads.banner.ad <<<"$out")" = null ] || fail "$mode: the banner has an ad: $out"
done
exit 0
