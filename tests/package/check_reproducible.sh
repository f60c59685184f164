#!/usr/bin/env bash
# Builds the Debian package a second time, varying what Debian's reproducible-builds checks vary
# and a build of this tree can meet (the build path, the umask, the time zone, the locale, the
# number of jobs and the clock), and compares the package files byte for byte with those that
# build_package.sh built. A difference is shown by diffoscope where it is installed, else member
# by member.
#   check_reproducible.sh <source dir> <package dir>
set -euo pipefail
src=$1 out=$(cd "$2" && pwd)
. "$src/tests/package/installed_files.sh"
. "$src/tests/package/package_build.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

name=$(package_name "$src")
[ -f "$out/$name.deb" ] || { ls "$out"; fail "no $out/$name.deb"; }

# Another path, of another length, and another name for the tree.
tree=$work/second/build-path/antenna-calc-reproduced
copy_sources "$src" "$tree"
# A locale of its own, made beside the build; LOCPATH leads the C library to it.
mkdir "$work/locale"
localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >"$work/localedef.log" 2>&1 ||
    { cat "$work/localedef.log"; fail "localedef ru_RU.UTF-8"; }
locale=(LOCPATH="$work/locale" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru)
refused=$(env "${locale[@]}" locale 2>&1 >/dev/null)
[ -z "$refused" ] || fail "the C library takes no ru_RU.UTF-8 from $work/locale: $refused"
# A clock 398 days ahead, for every program of the build: libfaketime, preloaded.
faketime=/usr/lib/$(dpkg-architecture -q DEB_HOST_MULTIARCH)/faketime/libfaketime.so.1
[ -f "$faketime" ] || fail "no $faketime: ./dev test installs faketime"
later=(LD_PRELOAD="$faketime" FAKETIME=+398d)
(
    umask 002
    # 26 hours ahead of the first build's GMT+12: another date as well as another hour.
    build_package "$tree" "$work/build.log" TZ=GMT-14 "${locale[@]}" "${later[@]}" DEB_BUILD_OPTIONS=parallel=3
)
# The build did run later: dpkg-buildpackage writes its own time into the .buildinfo.
first_date=$(grep '^Build-Date:' "$out/$name.buildinfo" | cut -d' ' -f2-)
second_date=$(grep '^Build-Date:' "$(dirname "$tree")/$name.buildinfo" | cut -d' ' -f2-)
echo "built at $first_date, and again at $second_date"
[ $(($(date -d "$second_date" +%s) - $(date -d "$first_date" +%s))) -gt $((397 * 86400)) ] ||
    fail "the second build ran at $second_date, not a year after the first"

# Each package file, the binary package and its debug symbols, and no other.
(cd "$out" && ls -- *.deb) >"$work/first.debs"
(cd "$(dirname "$tree")" && ls -- *.deb) >"$work/second.debs"
diff "$work/first.debs" "$work/second.debs" || fail "the two builds made other package files"
same=0 differ=0
for first in "$out"/*.deb; do
    file=$(basename "$first")
    second=$(dirname "$tree")/$file
    [ -f "$second" ] || { ls "$(dirname "$tree")"; fail "the second build made no $file"; }
    if cmp -s "$first" "$second"; then
        echo "$file: the same, $(sha256sum <"$first" | cut -c1-16)"
        same=$((same + 1))
        continue
    fi
    differ=$((differ + 1))
    echo "$file: DIFFERS"
    if command -v diffoscope >/dev/null; then
        diffoscope --no-progress --text - "$first" "$second" || true
        continue
    fi
    # Without diffoscope: the archive's members, the files' attributes and the files that differ.
    for build in first second; do
        deb=${!build} unpacked=$work/unpacked-$build
        mkdir -p "$unpacked/members"
        (cd "$unpacked/members" && ar x "$deb" && for member in *; do echo "$member $(sha256sum <"$member")"; done) \
            >"$unpacked.members"
        dpkg-deb -c "$deb" >"$unpacked.listing"
        dpkg-deb -R "$deb" "$unpacked/tree"
    done
    diff "$work/unpacked-first.members" "$work/unpacked-second.members" || true
    diff "$work/unpacked-first.listing" "$work/unpacked-second.listing" || true
    diff -r --no-dereference "$work/unpacked-first/tree" "$work/unpacked-second/tree" || true
    # In a binary file that differs, its texts that do.
    for binary in $(diff -rq --no-dereference "$work/unpacked-first/tree" "$work/unpacked-second/tree" |
                    sed -n "s|^Files $work/unpacked-first/tree/\(.*\) and .* differ$|\1|p"); do
        grep -Iq . "$work/unpacked-first/tree/$binary" && continue
        echo "texts of $binary that differ:"
        diff <(strings -a "$work/unpacked-first/tree/$binary") <(strings -a "$work/unpacked-second/tree/$binary") | head -n 40 || true
    done
    rm -rf "$work"/unpacked-*
done
[ "$differ" -eq 0 ] || fail "$differ of $((same + differ)) package files differ between the two builds"
echo "$same package files built twice the same"
