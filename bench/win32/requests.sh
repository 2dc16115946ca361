#!/usr/bin/env bash
# How many requests each program's main thread sends the wineserver from its
# start to its first shown window: the .exe against the bare Win32 window.
# Under wine nearly every window call is such a request, and on a machine
# where waking the wineserver is dear (a virtual machine's idle CPUs) they
# are most of the start-up time; unlike the time, the count does not move
# from run to run.
#   bench/win32/requests.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target tessaloom_win32 bench_win32_bare_window \
  bench_win32_launch_timer >/dev/null
out=build/bench-win32
mkdir -p "$out"
cp build/mingw/ui/win32/tessaloom_win32.exe "$out/"
cp build/mingw/bench/win32/bench_win32_bare_window.exe "$out/bare_window.exe"
cp build/mingw/bench/win32/bench_win32_launch_timer.exe "$out/launch_timer.exe"

. scripts/wine-env.sh
wine_env_start >/dev/null
trace="$out/requests.trace"
count() {
  # A wineserver of its own that traces every request it serves.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  WINEDEBUG=+server wine "$out/launch_timer.exe" 1 "$1" >/dev/null 2>"$trace"
  # The program started last is the one measured; its first thread is its main thread.
  local thread
  thread=$(grep 'init_first_thread() = 0' "$trace" | tail -1 | sed 's/.*tid=\([0-9a-f]*\).*/\1/')
  # Up to the request that shows a top-level window (SWP_SHOWWINDOW, 0x40).
  grep "^$thread: [a-z_]*( " "$trace" |
    awk '!shown && /set_window_pos\( swp_flags=[0-9a-f]*[4-7c-f][0-9a-f],/ {shown = NR}
         END {print shown}'
}
program=$(count "$out/tessaloom_win32.exe")
bare=$(count "$out/bare_window.exe")
rm -f "$trace"
echo "wineserver requests to the first shown window: tessaloom_win32.exe $program, bare window $bare"
awk -v p="$program" -v b="$bare" 'BEGIN {printf "ratio of requests: %.2f\n", p / b}'
