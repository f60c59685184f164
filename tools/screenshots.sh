#!/usr/bin/env bash
# Makes the README's screenshots of the five pages from the built program under a private Xvfb:
#   tools/screenshots.sh [program] [output dir]
# Needs xvfb, xdotool and imagemagick (./dev test installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/window/antenna-calc}
out=${2:-docs}
mkdir -p "$out"

runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -u "$fd" display
export DISPLAY=:$display
trap 'kill $app $xvfb 2>/dev/null; rm -rf "$runtime"' EXIT

"$program" &
app=$!
win=$(xdotool search --sync --onlyvisible --name 'РАСЧЕТ  АНТЕН' | head -1)
sleep 0.5

# Client coordinates of the controls, as the window lays them out.
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.4; }
tab() { click $((169 + 61 * $1 + 30)) 18; }
cell1() { click $((169 + 4 + 8 + 2 + 21 * $1 + 10)) $((7 + 27 + 33 + 2 + 21 + 10)); }
cell2() { click $((169 + 4 + 32 + 2 + 21 * $1 + 10)) $((7 + 27 + 112 + 2 + 21 * $2 + 10)); }
shot() { import -window "$win" "$out/$1.png"; }

# Step to "TV-ch 35", a channel of the decimetre band, and show each antenna.
for _ in $(seq 27); do click 18 40; done
names=(quad3 quad2 yagi z-antenna)
for page in 0 1 2 3; do
    tab $page
    shot "page-${names[$page]}"
done
tab 4
cell1 6; sleep 0.6; cell1 8
cell2 5 2; sleep 0.6; cell2 8 3; sleep 0.6; cell2 2 4
shot page-channels
echo "screenshots written to $out/"
