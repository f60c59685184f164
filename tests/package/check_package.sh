#!/usr/bin/env bash
# Builds the Debian package as the README says, from a copy of the source tree as a fresh clone
# would hold it, and checks what it carries, its dependencies, its installed files and lintian.
#   check_package.sh <source dir> <icon_lookup> <app id>
set -euo pipefail
src=$1 lookup=$2 app_id=$3
. "$src/tests/package/installed_files.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files git keeps, and new ones not yet added; no build output.
mkdir "$work/antenna-calc"
git -C "$src" ls-files -z --cached --others --exclude-standard |
    tar -C "$src" --null --files-from - --ignore-failed-read -c 2>/dev/null | tar -C "$work/antenna-calc" -x
(cd "$work/antenna-calc" && DEB_BUILD_OPTIONS=parallel=4 dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
    { tail -n 60 "$work/build.log"; fail "dpkg-buildpackage"; }
name=antenna-calc_$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)_$(dpkg --print-architecture)
deb=$work/$name.deb
[ -f "$deb" ] || { ls "$work"; fail "no $deb"; }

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

# Errors and warnings fail; info and pedantic tags are shown for review.
status=0
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 \
    "$work/$name.changes" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" || echo "lintian: no tag"
[ "$status" -eq 0 ] || fail "lintian (exit status $status)"
echo "package $(basename "$deb") checked"
