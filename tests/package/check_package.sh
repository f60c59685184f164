#!/usr/bin/env bash
# Builds the Debian package from an already built tree and checks what it carries.
#   check_package.sh <build dir>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/antenna-calc_*.deb)

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/antenna-calc ./usr/share/applications/antenna-calc.desktop \
    ./usr/share/icons/hicolor/32x32/apps/antenna-calc.png \
    ./usr/share/doc/antenna-calc/copyright ./usr/share/man/man1/antenna-calc.1.gz; do
    grep -q " $path\$" <<<"$contents" || fail "$path missing from the package"
done
grep -q -- '-rwxr-xr-x root/root .* ./usr/bin/antenna-calc$' <<<"$contents" ||
    fail "the program is not an executable owned by root"

depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libqt6gui6 fonts-liberation; do
    grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q '\bqt6-wayland\b' <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/antenna-calc.desktop" ||
    fail "desktop entry"
grep -q '^Icon=antenna-calc$' "$work/root/usr/share/applications/antenna-calc.desktop" ||
    fail "desktop entry names another icon"
file_type=$(head -c 8 "$work/root/usr/share/icons/hicolor/32x32/apps/antenna-calc.png" | od -An -tx1 | tr -d ' \n')
[ "$file_type" = 89504e470d0a1a0a ] || fail "the icon is not a PNG"

if command -v lintian >/dev/null; then
    report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
    [ -z "$report" ] || { echo "$report"; fail "lintian"; }
else
    echo "lintian not installed: skipped"
fi
echo "package $(basename "$deb") checked"
