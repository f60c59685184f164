#!/usr/bin/env bash
# Runs the package's own tests (debian/tests) the way Debian's CI does, against the two packages
# that build_package.sh built: autopkgtest in a throwaway testbed (testbed.sh), never on this
# machine, whose packages must be the same after the run as before it. The testbed's user
# namespaces need subordinate ids of the user that runs it (/etc/subuid): without them a user
# other than root is skipped (exit status 77), and root, which CI runs as, fails.
#   check_autopkgtest.sh <source dir> <package dir>
set -euo pipefail
src=$1 out=$2
. "$src/tests/package/installed_files.sh"
. "$src/tests/package/package_build.sh"
. "$src/tests/package/testbed.sh"

# The runner maps the ids this way: where it cannot, the testbed cannot be made.
if ! report=$(unshare --map-auto --map-root-user true 2>&1); then
    echo "$report"
    [ "$(id -u)" -ne 0 ] || fail "no user namespace for root's testbed: ./dev test gives root subordinate ids"
    echo "no user namespace for the testbed as $(id -un): skipped"
    exit 77
fi
for tool in autopkgtest autopkgtest-virt-unshare mmdebstrap newuidmap; do
    command -v "$tool" >/dev/null || fail "no $tool: ./dev test installs it"
done
debs=()
for package in antenna-calc antenna-designs; do
    debs+=("$out/$(package_name "$src" "$package").deb")
    [ -f "${debs[-1]}" ] || { ls "$out"; fail "no ${debs[-1]}"; }
done

work=$(mktemp -d)
# The testbeds autopkgtest unpacks there hold files of the namespace's subordinate ids, which
# only root, or the namespace, may remove.
trap 'rm -rf "$work" 2>/dev/null || unshare --map-auto --map-root-user rm -rf "$work"' EXIT
"$src/tests/package/host_packages.py" >"$work/packages.before"
dpkg_log_start=$(stat -c %s /var/log/dpkg.log 2>/dev/null || echo 0)

testbed_tarball "$src" "$work" "${debs[@]}"
# The tests run from a clean copy of the sources, as from a fresh clone.
copy_sources "$src" "$work/antenna-calc"
status=0
# What autopkgtest keeps on this machine meanwhile goes there too, and is removed with it.
TMPDIR=$work autopkgtest --output-dir "$work/output" "${debs[@]}" "$work/antenna-calc" -- \
    unshare --tarball "$tarball" --prefix "$work/testbed." >"$work/autopkgtest.log" 2>&1 || status=$?

failed=0
if [ "$status" -ne 0 ]; then
    cat "$work/autopkgtest.log"
    # The log has each test's stdout; its stderr autopkgtest keeps apart.
    for err in "$work"/output/*-stderr; do
        [ -s "$err" ] && { echo "--- $(basename "$err"):"; cat "$err"; }
    done
    echo "FAIL: autopkgtest (exit status $status)" >&2
    failed=1
fi

"$src/tests/package/host_packages.py" >"$work/packages.after"
if ! diff -u "$work/packages.before" "$work/packages.after" >"$work/packages.diff"; then
    echo "the packages of this machine before the run (-) and after it (+):"
    cat "$work/packages.diff"
    if log=$(tail -c +"$((dpkg_log_start + 1))" /var/log/dpkg.log 2>/dev/null) && [ -n "$log" ]; then
        printf "dpkg's log meanwhile:\n%s\n" "$log"
    fi
    echo "FAIL: the run changed the packages of this machine" >&2
    failed=1
else
    echo "the $(wc -l <"$work/packages.after") packages of this machine are as they were before the run"
fi
[ "$failed" -eq 0 ] || exit 1

# The summary, one line a test: every test that debian/tests/control names has passed.
cat "$work/output/summary"
for test in $(sed -n 's/^Tests: *//p' "$src/debian/tests/control" | tr ',' ' '); do
    grep -Eq "^$test +PASS" "$work/output/summary" || fail "autopkgtest ran no passing $test"
done
echo "autopkgtest passed"
