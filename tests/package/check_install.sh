#!/usr/bin/env bash
# Installs the built tree into a scratch prefix with `cmake --install` and checks the installed
# program, manual page, desktop entry, metainfo and icons; and that the committed pictures and
# icons are the ones tools/draw_pictures draws; and that the metainfo's newest release and the
# package's changelog carry the project's version.
#   check_install.sh <source dir> <build dir> <icon_lookup> <draw_pictures> <version> <app id>
set -euo pipefail
src=$1 build=$2 lookup=$3 draw=$4 version=$5 app_id=$6
. "$src/tests/package/installed_files.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/root/usr" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install"; }
[ -x "$work/root/usr/bin/antenna-calc" ] || fail "no program in bin/"
[ -f "$work/root/usr/share/man/man1/antenna-calc.1" ] || fail "no manual page"
check_installed "$work/root" "$lookup"

mkdir "$work/pictures" "$work/icons"
"$draw" "$work/pictures" "$work/icons" || fail "draw_pictures"
for f in "$work"/pictures/*; do
    cmp "$f" "$src/window/pictures/$(basename "$f")" || fail "window/pictures/$(basename "$f") is not what draw_pictures draws"
done
diff -r "$work/icons" "$src/packaging/icons" || fail "packaging/icons is not what draw_pictures draws"

changelog=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
release=$(grep -o -m 1 '<release version="[^"]*"' "$src/packaging/$app_id.metainfo.xml" | cut -d'"' -f2)
[ "$changelog" = "$version" ] || fail "debian/changelog is at $changelog, the project at $version"
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release, the project is at $version"
echo "installed tree checked"
