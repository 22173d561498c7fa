#!/usr/bin/env bash
# The game as desktop software: the version in one place, the licence notices covering every
# shipped file, the desktop entry and metainfo valid, and an install into a temporary DESTDIR that
# runs from elsewhere, finds its data and writes its save.
# usage: desktop.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build="$1"
src="$2"
version="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "FAIL: $*"; fail=$((fail + 1)); }
app_id=com.telquin.wordisland

# One version: CMakeLists.txt's project(); the others follow it.
head -1 "$src/NEWS" | grep -q "^Word Island $version " || problem "NEWS does not begin with $version: $(head -1 "$src/NEWS")"
grep -q "<release version=\"$version\"" "$src/desktop/$app_id.metainfo.xml" ||
    problem "the metainfo has no release $version"
[ "$(grep -o '<release version="[^"]*"' "$src/desktop/$app_id.metainfo.xml" | head -1)" = "<release version=\"$version\"" ] ||
    problem "the metainfo's newest release is not $version"
grep -q "^\.TH WORDISLAND 6 .*\"Word Island $version\"" "$src/desktop/wordisland.6" || problem "the man page is not of $version"
if [ -f "$src/debian/changelog" ]; then
    head -1 "$src/debian/changelog" | grep -q "^wordisland ($version-[0-9]*) " ||
        problem "debian/changelog does not begin with $version: $(head -1 "$src/debian/changelog")"
fi

# Every file under assets/ is named by a "Files:" line of LICENSE (the game's own work) or of
# THIRD_PARTY_NOTICES, and every such line names a file that is there.
mapfile -t globs < <(cat "$src/LICENSE" "$src/THIRD_PARTY_NOTICES" | sed -n 's/^Files: //p' | tr ' ' '\n' | sed '/^$/d')
[ "${#globs[@]}" -gt 0 ] || problem "no Files: lines in LICENSE or THIRD_PARTY_NOTICES"
uncovered=0
declare -A used=()
while IFS= read -r file; do
    covered=0
    for g in "${globs[@]}"; do
        # shellcheck disable=SC2053
        if [[ "$file" == $g ]]; then covered=1; used[$g]=1; fi
    done
    if [ $covered -eq 0 ]; then
        uncovered=$((uncovered + 1))
        [ $uncovered -le 5 ] && problem "$file is named by neither LICENSE nor THIRD_PARTY_NOTICES"
    fi
done < <(cd "$src" && find assets \( -type f -o -type l \) | sort)
for g in "${globs[@]}"; do
    [ -n "${used[$g]:-}" ] || problem "the Files: entry $g names no file under assets/"
done
# The in-game copies of the licence texts are the texts.
for f in LICENSE THIRD_PARTY_NOTICES; do
    cmp -s "$src/$f" "$src/assets/Docs/$f.txt" || problem "assets/Docs/$f.txt differs from $f"
done

# The desktop entry and the metainfo pass their validators.
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || problem "$tool is missing (scripts/install-deps installs it)"
done
if command -v desktop-file-validate >/dev/null; then
    out="$(desktop-file-validate "$src/desktop/$app_id.desktop" 2>&1)"
    [ -z "$out" ] || problem "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
    out="$(appstreamcli validate --no-net --explain "$src/desktop/$app_id.metainfo.xml" 2>&1)" ||
        problem "appstreamcli validate: $out"
fi
# Each screenshot of the metainfo is one of docs/screenshots.
while IFS= read -r shot; do
    [ -f "$src/docs/screenshots/$shot" ] || problem "the metainfo's screenshot $shot is not in docs/screenshots"
done < <(grep -o '<image>[^<]*</image>' "$src/desktop/$app_id.metainfo.xml" | sed 's|</image>||; s|.*/||')

# An install into a temporary DESTDIR, in the Debian games layout.
dest="$work/dest"
if ! DESTDIR="$dest" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    problem "cmake --install failed: $(tail -5 "$work/install.log")"
fi
for f in usr/games/wordisland usr/share/games/wordisland/Stage/area_1/task_0.json \
         usr/share/games/wordisland/Master/string_ja.bytes usr/share/games/wordisland/Docs/LICENSE.txt \
         "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
         usr/share/man/man6/wordisland.6 "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
         usr/share/doc/wordisland/LICENSE usr/share/doc/wordisland/THIRD_PARTY_NOTICES usr/share/doc/wordisland/NEWS; do
    [ -e "$dest/$f" ] || problem "the install has no $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
    png="$dest/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [ -f "$png" ] || { problem "no ${size}px icon"; continue; }
    # The PNG header's width and height (big-endian, bytes 16 to 23).
    dims="$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')"
    expected="0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))"
    [ "$dims" = "$expected" ] || problem "the ${size}px icon is not ${size}x$size: $dims"
done
[ -L "$dest/usr/games/assets" ] || [ -e "$dest/usr/games/assets" ] && problem "the install put assets beside the program"

# The installed program, moved elsewhere and run from a folder without the source tree: it finds
# its data relative to itself and keeps its files in the XDG places of the home it is given.
mkdir -p "$work/moved" "$work/home" "$work/cwd"
cp -a "$dest/usr" "$work/moved/"
printf 'frames 5\nclick SettingsButton\nwait 0.5\nclick SoundToggle\nframes 5\nstate\n' >"$work/cwd/save.txt"
(
    cd "$work/cwd" || exit 1
    env -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME HOME="$work/home" \
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
        "$work/moved/usr/games/wordisland" --headless --script save.txt >"$work/out" 2>"$work/err"
) || problem "the installed program failed: $(cat "$work/err")"
[ -s "$work/home/.local/share/wordisland/com.telquin.dat" ] || problem "the installed program wrote no save: $(find "$work/home" -type f)"
[ -f "$work/home/.local/state/wordisland/wordisland.log" ] || problem "the installed program's log is not in the state place"
grep -q '"screen"' "$work/out" || problem "the installed program did not play its script: $(head -c 300 "$work/out")"
# Without its data it says where it looked.
rm -rf "$work/moved/usr/share/games"
"$work/moved/usr/games/wordisland" --headless --frames 1 >/dev/null 2>"$work/err"
st=$?
[ $st -eq 1 ] && grep -q "use --assets" "$work/err" || problem "no data: status $st, $(cat "$work/err")"

[ $fail -eq 0 ] && echo "desktop: all checks passed"
[ $fail -eq 0 ]
