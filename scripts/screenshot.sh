#!/usr/bin/env bash
# A real screenshot of the Qt window on a virtual X display, cropped to the
# window, so fonts and layout can be checked as a player sees them:
#   scripts/screenshot.sh [OUT.png] [BUILD_DIR] [--in-use]
# --in-use first types values in and picks a weapon; QT_SCALE_FACTOR=2 in the
# environment gives the window at twice the size.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot-qt.png}
build=${2:-build/default}
app=$build/ui/qt/tessaloom
[ -x "$app" ] || { echo "screenshot: build $app first" >&2; exit 1; }
command=("$app")
[ "${3:-}" = --in-use ] && command=("$build/ui/qt/tessaloom_screenshot" - --in-use)

work=$(mktemp -d)
. scripts/xvfb.sh
xvfb_start 1280x720x24
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work
chmod 700 "$work"

QT_QPA_PLATFORM=xcb "${command[@]}" &
app_pid=$!
# Wait until the window is mapped, then give it a moment to paint.
for _ in $(seq 100); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Tessaloom ver0.2"' && break
  sleep 0.1
done
sleep 1
geometry=$(xwininfo -name "Tessaloom ver0.2" | awk '
  /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
mkdir -p "$(dirname "$out")"
import -window root -crop "$geometry" +repage "$out"
echo "screenshot: $out ($geometry on $DISPLAY)"
