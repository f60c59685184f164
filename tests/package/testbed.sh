# shellcheck shell=bash
# The throwaway testbed the package's tests run in, as Debian's own CI runs them: a tarball of
# Debian made by mmdebstrap from this machine's own apt sources, which autopkgtest-virt-unshare
# unpacks afresh for each test and removes again, so that nothing is installed on this machine.
# The tests' dependencies and the packages' are in the tarball already, so that a run installs
# our packages alone and fetches nothing. Sourced by check_autopkgtest.sh once installed_files.sh
# has given it fail().
#   testbed_tarball <source dir> <work dir> <deb>...
#       sets $tarball to the tarball for these packages, building it first when the cache has
#       none for what it would hold, and holds the cache's lock shared on fd 8 until the caller
#       ends, so that no other run removes it meanwhile

# The cache lies outside the source tree, which CI clones afresh: in /var/cache for root,
# otherwise in the user's cache.
testbed_cache() {
    if [ "$(id -u)" -eq 0 ]; then
        echo /var/cache/antenna-calc/autopkgtest
    else
        echo "${XDG_CACHE_HOME:-$HOME/.cache}/antenna-calc/autopkgtest"
    fi
}

# This machine's Debian release, and its apt sources of that release (the release and its
# -updates and -security suites), one-line style; other sources that the machine has are left out.
# shellcheck source=/dev/null
testbed_suite() { (. /etc/os-release && echo "${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}"); }
testbed_sources() {
    # shellcheck disable=SC2016 # apt's own fields
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
        awk -v suite="$1" '$2 == suite || index($2, suite "-") == 1' | sort -u |
        awk '{ key = $1 " " $2 }
             !(key in components) { order[++n] = key; components[key] = $3; next }
             index(" " components[key] " ", " " $3 " ") == 0 { components[key] = components[key] " " $3 }
             END { for (i = 1; i <= n; i++) print "deb " order[i] " " components[order[i]] }'
}

# The Depends field of each stanza of a deb822 control file, one a line; "@" where a stanza has
# none, which is autopkgtest's default: the source's binary packages.
control_depends() {
    awk '/^#/ { next }
         /^[ \t]*$/ { if (stanza) print (seen ? depends : "@"); stanza = seen = 0; depends = ""; field = ""; next }
         /^[ \t]/ { if (field == "depends") depends = depends " " $0; next }
         { stanza = 1; field = tolower(substr($0, 1, index($0, ":") - 1))
           if (field == "depends") { seen = 1; depends = substr($0, index($0, ":") + 1) } }
         END { if (stanza) print (seen ? depends : "@") }' "$1"
}

# One dependency a line, with its spaces made single.
one_a_line() { tr ',' '\n' | sed 's/^[[:space:]]*//; s/[[:space:]]*$//; s/[[:space:]]\+/ /g; /^$/d'; }

# testbed_depends <source dir> <deb>...: what the tests need installed, one dependency a line,
# sorted: every test's Depends, "@" being the packages' own Depends and Pre-Depends, less what
# names one of our packages, which the run installs.
testbed_depends() {
    local src=$1 deb ours
    shift
    ours=$(for deb in "$@"; do dpkg-deb -f "$deb" Package; done)
    control_depends "$src/debian/tests/control" | one_a_line |
        while IFS= read -r clause; do
            case "$clause" in
            @) for deb in "$@"; do dpkg-deb -f "$deb" Pre-Depends Depends | sed 's/^[A-Za-z-]*: //'; done | one_a_line ;;
            @*) fail "debian/tests/control asks for $clause, which the testbed does not provide" ;;
            *) echo "$clause" ;;
            esac
        done |
        awk -v ours="$ours" 'BEGIN { n = split(ours, names, "\n"); for (i = 1; i <= n; i++) our[names[i]] = 1 }
            { n = split($0, alternatives, / *[|] */)
              for (i = 1; i <= n; i++) { name = alternatives[i]; sub(/[ :(].*/, "", name); if (name in our) next }
              print }' |
        sort -u
}

testbed_tarball() {
    local src=$1 work=$2
    shift 2
    local cache suite sources depends recipe name tmp
    cache=$(testbed_cache)
    suite=$(testbed_suite)
    sources=$(testbed_sources "$suite")
    [ -n "$sources" ] || fail "no apt source of Debian $suite on this machine to build the testbed from"
    depends=$(testbed_depends "$src" "$@")
    # autopkgtest itself needs apt-ftparchive (apt-utils), to give the testbed the packages, and
    # dpkg-source (dpkg-dev), to unpack the source tree.
    local options=(--mode=unshare --variant=apt --format=tar --include=apt-utils --include=dpkg-dev
        "--customize-hook=chroot \"\$1\" apt-get satisfy -y --no-install-recommends $(printf %q "$(paste -sd, - <<<"$depends" | sed 's/,/, /g')")")
    # What the tarball holds follows from these alone: its name is theirs.
    recipe=$(mmdebstrap --version && printf '%s\n' "${options[@]}" "$suite" &&
        printf 'sources:\n%s\n' "$sources")
    name=$suite-$(dpkg --print-architecture)-$(sha256sum <<<"$recipe" | cut -c1-16).tar
    tarball=$cache/$name
    mkdir -p "$cache"
    exec 8>"$cache/lock"
    flock -s 8
    if [ ! -f "$tarball" ]; then
        # One run builds it while the others wait; none reads a half-built one, which has another
        # name until it is complete.
        flock -x 8
        if [ ! -f "$tarball" ]; then
            echo "building the testbed $tarball of:"
            echo "  ${recipe//$'\n'/$'\n'  }"
            # What a run that was ended left, and the tarballs of other recipes, which no run
            # reads while this one holds the lock alone.
            find "$cache" -mindepth 1 -maxdepth 1 ! -name lock -exec rm -rf {} +
            tmp=$cache/.$name.partial
            TMPDIR=$work mmdebstrap "${options[@]}" "$suite" "$tmp" - <<<"$sources" >"$tmp.log" 2>&1 ||
                { tail -n 60 "$tmp.log"; rm -f "$tmp"; fail "mmdebstrap, building the testbed"; }
            # Beside it, what it was built of and how the build went.
            printf '%s\n' "$recipe" >"$tarball.recipe"
            mv "$tmp.log" "$tarball.log"
            mv "$tmp" "$tarball"
        fi
        flock -s 8
    fi
    echo "testbed: $tarball"
}
