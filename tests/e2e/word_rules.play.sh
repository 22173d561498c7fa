#!/usr/bin/env bash
# The content checker holds the word rules of the shipped content: it passes as shipped, and
# refuses a board word whose card was not reviewed, a board word kept off the boards (the kinds a
# family game does not put on a board), and too few board words with a Japanese meaning.
# usage: word_rules.play.sh WORDISLAND SOURCE_DIR WORK_DIR
. "$(dirname "$0")/common.sh" word_rules "$@"
need_tool levelgen
copy() { rm -rf "$work/assets" "$work/assets-src"; cp -r "$src/assets" "$work/assets"; cp -r "$src/assets-src" "$work/assets-src"; }
check() { "$levelgen" check "$work/assets" 2>&1; }

copy
out="$(check)" || fail "the shipped content does not pass: $out"
grep -q "(100 %) with a Japanese meaning\|([0-9.]* %) with a Japanese meaning" <<<"$out" || fail "no Japanese share printed: $out"
word="$(jq -r '.words[0].word' "$work/assets/Levels/area_1/task_0/level_00.json" | tr 'A-Z' 'a-z')"

# An unreviewed card.
sed -i "/^$word /d" "$work/assets-src/sense_review.txt"
out="$(check)" && fail "a board word without a reviewed card passed"
grep -q "board word \"$word\" has not been reviewed" <<<"$out" || fail "the check does not name the unreviewed card: $out"

# A board word a family game keeps off the boards.
copy
printf '%s\n' "$word" >>"$work/assets-src/blocklist.txt"
out="$(check)" && fail "a board word kept off the boards passed"
grep -qi "word \"$word\" is kept off the boards" <<<"$out" || fail "the check does not name the word kept off the boards: $out"

# Too few Japanese meanings: the review takes them away from most board words (the cards are
# rebuilt, which needs WordNet).
[ -d /usr/share/wordnet ] || exit 0
copy
sed -i -E 's/ ja=[^ ]*$//; s/^([a-z]+ [^#]*)$/\1 ja=-/' "$work/assets-src/sense_review.txt"
"$levelgen" definitions "$work/assets" >/dev/null || fail "the cards could not be rebuilt"
out="$(check)" && fail "board words without Japanese passed"
grep -q "board words have a Japanese meaning, fewer than 97 %" <<<"$out" || fail "the check does not name the Japanese share: $out"
exit 0
