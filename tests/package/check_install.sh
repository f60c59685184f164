#!/usr/bin/env bash
# Installs the built tree into a scratch prefix with `cmake --install` and checks the installed
# program, manual page, desktop entry, metainfo and icons; the builders' command, installed with
# the window and alone, against the checkout, its exit status on bad input, and its completion;
# and that the committed pictures and icons are the ones tools/draw_pictures draws; and that the
# metainfo's newest release and the package's changelog carry the project's version.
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

# The builders' command as installed, beside the window or alone (its component), runs the same
# code with the same output as the package designs in the checkout with the built nec_decks.
designs=$work/root/usr/bin/antenna-designs
[ -x "$designs" ] || fail "no builders' command in bin/"
[ -x "$work/root/usr/libexec/antenna-designs/nec_decks" ] || fail "no nec_decks in libexec/antenna-designs/"
[ -f "$work/root/usr/share/man/man1/antenna-designs.1" ] || fail "no manual page of antenna-designs"
for image in $(grep -o '([a-z0-9-]*\.png)' "$src/docs/designs.md" | tr -d '()' | sort -u); do
    [ -f "$work/root/usr/share/doc/antenna-designs/$image" ] || fail "docs/designs.md shows $image, which is not installed"
done
cmake --install "$build" --prefix "$work/alone/usr" --component designs >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install --component designs"; }
[ ! -e "$work/alone/usr/bin/antenna-calc" ] || fail "the component designs installs the window too"
PYTHONPATH=$src /usr/bin/python3 -B -m designs --decks-tool "$build/designs/nec_decks" \
    marked --csv 3 11 40 >"$work/checkout.csv" || fail "designs marked --csv 3 11 40 in the checkout"
for command in "$designs" "$work/alone/usr/bin/antenna-designs"; do
    "$command" marked --csv 3 11 40 >"$work/installed.csv" 2>"$work/installed.err" ||
        { cat "$work/installed.err"; fail "$command marked --csv 3 11 40"; }
    diff "$work/checkout.csv" "$work/installed.csv" || fail "$command gives other figures than the checkout"
done
PYTHONPATH=$src /usr/bin/python3 -B -m designs --decks-tool "$build/designs/nec_decks" \
    plan --csv 39 40 41 >"$work/checkout-plan.csv" || fail "designs plan --csv 39 40 41 in the checkout"
"$designs" plan --csv 39 40 41 >"$work/installed-plan.csv" 2>"$work/installed.err" ||
    { cat "$work/installed.err"; fail "$designs plan --csv 39 40 41"; }
diff "$work/checkout-plan.csv" "$work/installed-plan.csv" || fail "$designs plans otherwise than the checkout"
# Bad input, a channel no grid marks, gets one line on standard error, under the installed
# command's name, and exit status 2 through the launcher.
status=0
"$designs" plan 13 >"$work/refused.out" 2>"$work/refused.err" || status=$?
if [ "$status" -ne 2 ] || [ -s "$work/refused.out" ] || [ "$(wc -l <"$work/refused.err")" -ne 1 ] ||
    ! grep -q '^antenna-designs plan: ' "$work/refused.err"; then
    cat "$work/refused.out" "$work/refused.err"
    fail "antenna-designs plan 13 exits $status with the output above, not 2 with one line on standard error"
fi
# A status that the command returns rather than ends with (the document's check without nec2c,
# which its test counts as skipped) comes through the launcher too.
status=0
"$designs" --nec2c "$work/no-nec2c" doc --check "$src/docs/designs.md" >"$work/skipped.out" 2>&1 ||
    status=$?
if [ "$status" -ne 77 ]; then
    cat "$work/skipped.out"
    fail "antenna-designs doc --check without nec2c exits $status with the output above, not 77"
fi
# The build sheet of the command installed alone, with the window's drawing it keeps beside its
# package.
"$work/alone/usr/bin/antenna-designs" sheet yagi "TV-ch 40" -o "$work/sheet.pdf" 2>"$work/installed.err" ||
    { cat "$work/installed.err"; fail "antenna-designs sheet yagi \"TV-ch 40\", installed alone"; }
sizes=$("$build/designs/nec_decks" sizes yagi "TV-ch 40")
for mm in $sizes; do
    grep -qw "$mm" <(pdftotext -layout "$work/sheet.pdf" -) || fail "the installed sheet lacks the size $mm"
done
grep -q '^usage: antenna-designs marked' <("$designs" marked --help) ||
    fail "the installed command's help names another command"

# Completion: the subcommands, and a subcommand's options as its own --help lists them.
complete() {
    bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _antenna_designs; echo "${COMPREPLY[*]}"' \
        completion "$work/root/usr/share/bash-completion/completions/antenna-designs" "$designs" "$@"
}
[ "$(complete ma)" = marked ] || fail "antenna-designs ma<Tab> gives \"$(complete ma)\", not marked"
[ "$(complete --jobs 4 marked --cs)" = --csv ] ||
    fail "antenna-designs --jobs 4 marked --cs<Tab> gives \"$(complete --jobs 4 marked --cs)\", not --csv"
[ "$(complete marked 2)" = "2 21 22 23 24 25 26 27 28 29" ] ||
    fail "antenna-designs marked 2<Tab> gives \"$(complete marked 2)\", not the channels from 2"

# The installed command as a builder meets it: its bad input and paths, and its completion, by the
# tests the checkout runs (tests/designs).
check_designs_cli() {
    /usr/bin/python3 -B "$src/tests/designs/cli/test_cli.py" -k BadInput -k Paths "$designs" \
        2>"$work/cli.log" || { cat "$work/cli.log"; fail "the installed command's answers to bad input and paths"; }
    # unittest passes a -k that matches no test, having run none.
    ! grep -q '^Ran 0 tests' "$work/cli.log" || fail "test_cli.py -k BadInput -k Paths ran no test"
    /usr/bin/python3 -B "$src/tests/designs/cli/test_completion.py" \
        "$work/root/usr/share/bash-completion/completions/antenna-designs" "$designs" ||
        fail "the installed command's completion"
}
check_designs_cli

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
