#!/usr/bin/env bash
# Checks the Debian packages that build_package.sh built: what each carries, its dependencies, its
# installed files, that the window's desktop entry and metainfo give the program one name, that
# the builders' command runs from its package, and lintian.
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

# The builders' command: the launcher, nec_decks among the package's private programs, the
# modules, the manual page, the completion, and docs/designs.md with every plot it shows.
designs_deb=$out/$(package_name "$src" antenna-designs).deb
[ -f "$designs_deb" ] || { ls "$out"; fail "no $designs_deb"; }
echo "contents of $(basename "$designs_deb"):"
dpkg-deb -c "$designs_deb" | tee "$work/designs-contents"
files=$(grep -v '^d' "$work/designs-contents" | awk '{print $6}' | sort)
expected=$(sort <<EXPECTED
./usr/bin/antenna-designs
./usr/libexec/antenna-designs/nec_decks
$(cd "$src" && find designs -name '*.py' | sed 's|^|./usr/share/antenna-designs/|')
./usr/share/antenna-designs/pictures/cuad_3.bmp
./usr/share/antenna-designs/pictures/image1.bmp
./usr/share/antenna-designs/pictures/image2.bmp
./usr/share/antenna-designs/pictures/image3.bmp
./usr/share/bash-completion/completions/antenna-designs
./usr/share/doc/antenna-designs/changelog.gz
./usr/share/doc/antenna-designs/copyright
./usr/share/doc/antenna-designs/designs.md.gz
$(grep -o '([a-z0-9-]*\.png)' "$src/docs/designs.md" | tr -d '()' | sort -u | sed 's|^|./usr/share/doc/antenna-designs/|')
./usr/share/man/man1/antenna-designs.1.gz
EXPECTED
)
[ "$files" = "$expected" ] || { diff <(echo "$expected") <(echo "$files") || true; fail "antenna-designs carries other files"; }
for program in usr/bin/antenna-designs usr/libexec/antenna-designs/nec_decks; do
    grep -q -- "^-rwxr-xr-x root/root .* ./$program\$" "$work/designs-contents" ||
        fail "$program is not an executable owned by root"
done
depends=$(dpkg-deb -f "$designs_deb" Depends)
echo "antenna-designs Depends: $depends"
for dep in nec2c python3 libstdc++6; do
    grep -q "\b$dep\b" <<<"$depends" || fail "antenna-designs' Depends lacks $dep"
done
! grep -Eq 'qt6|matplotlib|scipy' <<<"$depends" || fail "antenna-designs depends on more than it needs: $depends"
grep -q '\bpython3-matplotlib\b' <<<"$(dpkg-deb -f "$designs_deb" Recommends)" ||
    fail "antenna-designs does not recommend python3-matplotlib"
grep -q '\bpython3-scipy\b' <<<"$(dpkg-deb -f "$designs_deb" Suggests)" ||
    fail "antenna-designs does not suggest python3-scipy"
dpkg-deb -x "$designs_deb" "$work/designs"
runpath=$(readelf -d "$work/designs/usr/libexec/antenna-designs/nec_decks" | grep -E '\((RPATH|RUNPATH)\)' || true)
[ -z "$runpath" ] || fail "nec_decks carries a run path: $runpath"
# The unpacked command runs from where it was unpacked, the installed nec_decks with it, and
# without matplotlib and scipy, which only plots, sheets and the optimiser import.
mkdir -p "$work/without"/{matplotlib,scipy}
for module in matplotlib scipy; do
    echo "raise ImportError('no $module')" >"$work/without/$module/__init__.py"
done
PYTHONPATH=$work/without "$work/designs/usr/bin/antenna-designs" marked --csv 40 >"$work/marked.csv" 2>"$work/marked.err" ||
    { cat "$work/marked.err"; fail "antenna-designs marked --csv 40 from the package"; }
# Built for TV-ch 40 and run there: the columns built_for and channel.
[ "$(awk -F, '$2 == "TV-ch 40" && $10 == "TV-ch 40"' "$work/marked.csv" | wc -l)" -eq 4 ] ||
    { cat "$work/marked.csv"; fail "antenna-designs marked --csv 40 gave no row for each design"; }
[ -z "$(find "$work/designs" -name __pycache__)" ] || fail "running the command wrote byte code into its modules' folder"

# Errors and warnings fail; info and pedantic tags are shown for review.
status=0
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 \
    "$out/$name.changes" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" || echo "lintian: no tag"
[ "$status" -eq 0 ] || fail "lintian (exit status $status)"
echo "packages $(basename "$deb") and $(basename "$designs_deb") checked"
