#!/usr/bin/env bash
# The packages from the tested build (no second build): cpack makes the Debian package and the
# tar.gz, each is unpacked into a temporary folder, and the game is run from there headless to its
# main menu, from a folder that has nothing of the game's. Prints the packages' sizes.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
version=$(sed -n 's/^project(halfboard VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd build && cpack -G "DEB;TGZ" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  exit 1
}
deb=build/halfboard_${version}_$(dpkg --print-architecture).deb
tgz=build/halfboard-${version}-Linux.tar.gz
dpkg-deb --info "$deb" | sed -n 's/^ \(Package\|Version\|Maintainer\|Depends\|Installed-Size\):/&/p'
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libc6; do
  case "$depends" in *"$lib"*) ;; *) echo "the package does not depend on $lib: $depends"; exit 1 ;; esac
done

run_from() { # PREFIX: the installed programs, run from the work folder
  local prefix=$1
  [ "$("$prefix/bin/halfboard" --version)" = "halfboard $version" ]
  [ "$("$prefix/bin/halfboard-engine" --version)" = "halfboard-engine $version" ]
  (cd "$work" && SDL_VIDEODRIVER=dummy "$prefix/bin/halfboard" --headless \
    --documents "$work/docs-$(basename "$prefix")" --script "$root/tests/scripts/installed.hbs")
}
dpkg-deb -x "$deb" "$work/deb"
run_from "$work/deb/usr"
mkdir -p "$work/tgz"
tar -xzf "$tgz" -C "$work/tgz"
run_from "$work/tgz/halfboard-${version}-Linux"
desktop-file-validate "$work/deb/usr/share/applications/"*.desktop
appstreamcli validate --no-net --pedantic "$work/deb/usr/share/metainfo/"*.metainfo.xml

size() { du -k --apparent-size "$1" | cut -f1; }
echo "$(basename "$deb"): $(size "$deb") KB, installed $(dpkg-deb --field "$deb" Installed-Size) KB"
echo "$(basename "$tgz"): $(size "$tgz") KB, unpacked $(du -sk --apparent-size "$work/tgz" | cut -f1) KB"
echo "packages passed"
