#!/usr/bin/env bash
# The game installed with `cmake --install` into a prefix of its own: the layout, the desktop
# entry and metainfo as their validators see them, the icons and manual pages, and both programs
# run from elsewhere finding their assets from the prefix alone.
# Usage: install_prefix.sh BUILD_DIR WORKDIR VERSION APP_ID SCRIPTS_DIR
set -uo pipefail
build=$1
work=$2/install-prefix
version=$3
id=$4
scripts=$5
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
fail() {
    echo "FAIL: $*"
    exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    fail "cmake --install"
}
for f in bin/halfboard bin/halfboard-engine share/halfboard/pic/playGameBoard.png \
    share/halfboard/pic/title.dat share/halfboard/sound/selectItem.mp3 \
    share/halfboard/data/moreGames.json "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" share/man/man6/halfboard.6.gz \
    share/man/man6/halfboard-engine.6.gz; do
    [ -s "$prefix/$f" ] || fail "the install lacks $f"
done
[ ! -e "$prefix/share/halfboard/pic/contact.png" ] || fail "the contact sheet was installed"
for s in 64 128 256 512; do
    icon=$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png
    file "$icon" | grep -q "PNG image data, $s x $s," || fail "no $s x $s icon: $(file "$icon")"
done
grep -q "^Icon=$id$" "$prefix/share/applications/$id.desktop" || fail "the entry names another icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
else
    echo "note: desktop-file-validate is not installed (scripts/setup.sh installs it)"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" ||
        fail "appstreamcli validate"
else
    echo "note: appstreamcli is not installed (scripts/setup.sh installs it)"
fi
if command -v groff >/dev/null; then
    for page in halfboard halfboard-engine; do
        out=$(zcat "$prefix/share/man/man6/$page.6.gz" | groff -man -ww -z 2>&1)
        [ -z "$out" ] || fail "the manual page of $page: $out"
    done
fi

# From a folder that has nothing of the game's, and the build folder out of reach.
cd "$work" || exit 1
[ "$("$prefix/bin/halfboard" --version)" = "halfboard $version" ] || fail "halfboard --version"
[ "$("$prefix/bin/halfboard-engine" --version)" = "halfboard-engine $version" ] ||
    fail "halfboard-engine --version"
SDL_VIDEODRIVER=dummy "$prefix/bin/halfboard" --headless --documents "$work/docs" \
    --script "$scripts/installed.hbs" >"$work/game.log" 2>&1 || {
    cat "$work/game.log"
    fail "the installed game did not reach its main menu"
}
if grep -q "image not loaded\|font not found" "$work/game.log"; then
    cat "$work/game.log"
    fail "the installed game missed its assets"
fi
echo "install prefix passed"
