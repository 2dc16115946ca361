#!/usr/bin/env bash
# The Win32 window as wine draws it on a private Xvfb display, cropped to the
# window, for the README:  ui/win32/screenshot.sh [OUT.png] [POSE] [DPI]
# POSE --in-use puts values in and picks a weapon first; --stale leaves the
# results of a failed event greyed (--stale-tip with one's tooltip shown);
# --stopped-press presses "data get" against the stand-in sending a reply
# that cannot be read. A DPI of 192
# draws the window at twice its size.
# POSE --compare does as --in-use and takes the comparison window instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-docs/screenshot-win32.png}
pose=${2:-}
dpi=${3:-96}
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target tessaloom_win32 tessaloom_win32_pose tessaloom_standin >/dev/null
. scripts/wine-env.sh
# A screen of twice the pixels for twice the dpi, where the window fits as at 96.
[ "$dpi" = 96 ] || export WINE_ENV_SCREEN=2560x2048x24
wine_env_start >/dev/null
[ "$dpi" = 96 ] ||
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
standin_pid=
if [ "$pose" = --stopped-press ]; then
  # Anatomy, the fourth query, answered far beyond 16 bits: the press stops.
  wine build/mingw/assist/standin/tessaloom_standin.exe --raw 1227:1=1000000 >/dev/null &
  standin_pid=$!
  sleep 2
fi
wine build/mingw/ui/win32/tessaloom_win32.exe &
app_pid=$!
trap 'kill "$app_pid" ${standin_pid:+"$standin_pid"} 2>/dev/null || true; wine_env_stop' EXIT
id=
for _ in $(seq 200); do
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"Tessaloom ver0.2"/ {print $1; exit}')
  [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "screenshot: no window" >&2; exit 1; }
[ -n "$pose" ] && wine build/mingw/ui/win32/tessaloom_win32_pose.exe "$pose"
if [ "$pose" = --compare ]; then
  id=
  for _ in $(seq 100); do
    id=$(xwininfo -root -tree 2>/dev/null | awk '/"Compare weapons - Tessaloom"/ {print $1; exit}')
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "screenshot: no comparison window" >&2; exit 1; }
fi
# Let every control paint; the comparison's plot of 290 steps a line paints last.
wait=1
[ "$pose" = --compare ] && wait=4
sleep "${SCREENSHOT_WAIT:-$wait}"
# The note's balloon hangs below the button, past the window's lower edge.
below=0
right=0
[ "$pose" = --stopped-press ] && below=80 && right=60
# The tooltip beside the pointer on the greyed damage reaches past the right edge.
[ "$pose" = --stale-tip ] && right=480 && below=40
below=$((below * dpi / 96))
right=$((right * dpi / 96))
geometry=$(xwininfo -id "$id" | awk -v below="$below" -v right="$right" '
  /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
  /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%dx%d+%d+%d", w + right, h + below, x, y}')
mkdir -p "$(dirname "$out")"
import -window root -crop "$geometry" +repage "$out"
echo "screenshot: $out ($geometry)"
