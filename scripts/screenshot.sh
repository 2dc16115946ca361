#!/usr/bin/env bash
# A real screenshot of the Qt window on a virtual X display, cropped to the
# window, so fonts and layout can be checked as a player sees them:
#   scripts/screenshot.sh [OUT.png] [BUILD_DIR] [--in-use | --stale | --stale-tooltip | --stopped-press]
# --in-use first types values in and picks a weapon; --stale leaves results of
# a failed event greyed, --stale-tooltip with the tooltip of one of them shown;
# --stopped-press presses "data get" against the stand-in sending a reply
# that cannot be read. A pose's crop takes in the windows it shows beside the
# calculator (the note, the tooltip). QT_SCALE_FACTOR=2 in the environment
# gives the window at twice the size.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot-qt.png}
build=${2:-build/default}
app=$build/ui/qt/tessaloom
[ -x "$app" ] || { echo "screenshot: build $app first" >&2; exit 1; }
command=("$app")
pose=${3:-}
case "$pose" in
  --in-use | --stale | --stale-tooltip | --stopped-press)
    command=("$build/ui/qt/tessaloom_screenshot" - "$pose") ;;
  "") ;;
  *) echo "screenshot: unknown pose $pose" >&2; exit 2 ;;
esac

work=$(mktemp -d)
. scripts/xvfb.sh
xvfb_start 1280x720x24
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${standin_pid:-}" ] && kill "$standin_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work
chmod 700 "$work"

if [ "$pose" = --stopped-press ]; then
  # Anatomy, the fourth query, answered far beyond 16 bits: the press stops.
  "$build/assist/standin/tessaloom_standin" --raw 1227:1=1000000 &
  standin_pid=$!
  sleep 0.5
fi
QT_QPA_PLATFORM=xcb "${command[@]}" >"$work/out" &
app_pid=$!
# Wait until the window is mapped, then give it a moment to paint.
for _ in $(seq 100); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Tessaloom ver0.2"' && break
  sleep 0.1
done
sleep 1
for _ in $(seq 50); do
  geometry=$(sed -n 's/^crop //p' "$work/out")
  [ -n "$geometry" ] || [ "$pose" = "" ] && break
  sleep 0.1
done
[ -n "$geometry" ] || geometry=$(xwininfo -name "Tessaloom ver0.2" | awk '
  /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
mkdir -p "$(dirname "$out")"
import -window root -crop "$geometry" +repage "$out"
echo "screenshot: $out ($geometry on $DISPLAY)"
