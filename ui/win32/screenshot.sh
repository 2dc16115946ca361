#!/usr/bin/env bash
# The Win32 window as wine draws it on a private Xvfb display, cropped to the
# window, for the README:  ui/win32/screenshot.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-docs/screenshot-win32.png}
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target tessaloom_win32 >/dev/null
. scripts/wine-env.sh
wine_env_start >/dev/null
wine build/mingw/ui/win32/tessaloom_win32.exe &
app_pid=$!
trap 'kill "$app_pid" 2>/dev/null || true; wine_env_stop' EXIT
id=
for _ in $(seq 200); do
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"Tessaloom ver0.2"/ {print $1; exit}')
  [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "screenshot: no window" >&2; exit 1; }
sleep 1  # let every control paint
geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
  /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%dx%d+%d+%d", w, h, x, y}')
mkdir -p "$(dirname "$out")"
import -window root -crop "$geometry" +repage "$out"
echo "screenshot: $out ($geometry)"
