#!/usr/bin/env bash
# Checks the Debian package that build_package.sh built: what it carries, its dependencies, its
# installed files, that its desktop entry and metainfo give the program one name, and lintian.
#   check_package.sh <source dir> <package dir> <icon_lookup> <app id>
set -euo pipefail
src=$1 out=$2 lookup=$3 app_id=$4
. "$src/tests/package/installed_files.sh"
. "$src/tests/package/package_build.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

name=$(package_name "$src")
deb=$out/$name.deb
[ -f "$deb" ] || { ls "$out"; fail "no $deb"; }

echo "contents of $(basename "$deb"):"
dpkg-deb -c "$deb" | tee "$work/contents"
files=$(grep -v '^d' "$work/contents" | awk '{print $6}' | sort)
expected=$(sort <<EXPECTED
./usr/bin/antenna-calc
./usr/share/applications/$app_id.desktop
./usr/share/doc/antenna-calc/changelog.gz
./usr/share/doc/antenna-calc/copyright
./usr/share/man/man1/antenna-calc.1.gz
./usr/share/metainfo/$app_id.metainfo.xml
$(for size in "${icon_sizes[@]}"; do echo "./usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"; done)
EXPECTED
)
[ "$files" = "$expected" ] || { diff <(echo "$expected") <(echo "$files") || true; fail "the package carries other files"; }
grep -q -- '^-rwxr-xr-x root/root .* ./usr/bin/antenna-calc$' "$work/contents" ||
    fail "the program is not an executable owned by root"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
    grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q '\bqt6-wayland\b' <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"

dpkg-deb -x "$deb" "$work/root"
# Its libraries are all the system's: a run path would be searched before the system's directories.
runpath=$(readelf -d "$work/root/usr/bin/antenna-calc" | grep -E '\((RPATH|RUNPATH)\)' || true)
[ -z "$runpath" ] || fail "the program carries a run path: $runpath"
check_installed "$work/root" "$lookup"
python3 "$src/tests/package/check_names.py" "$work/root/usr/share/applications/$app_id.desktop" \
    "$work/root/usr/share/metainfo/$app_id.metainfo.xml" || fail "the desktop entry and the metainfo name the program differently"

# Errors and warnings fail; info and pedantic tags are shown for review.
status=0
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 \
    "$out/$name.changes" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" || echo "lintian: no tag"
[ "$status" -eq 0 ] || fail "lintian (exit status $status)"
echo "package $(basename "$deb") checked"
