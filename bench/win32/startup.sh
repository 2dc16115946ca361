#!/usr/bin/env bash
# The Windows .exe's figures: its size, the DLLs it imports, and its start-up
# time to the first shown window under wine against a bare Win32 window,
# both measured in the same run on a private Xvfb display.
#   bench/win32/startup.sh [RUNS] [--one-cpu]
# --one-cpu runs Xvfb, wine and both programs on the first processor alone:
# on a virtual machine, where waking a thread on another idle processor is
# dear, that leaves each program's own work instead of the wake-ups.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs="${1:-20}"
# Started again, pinned, without the option (the path holds after the cd above).
[ "${2:-}" = --one-cpu ] && exec taskset -c 0 bash bench/win32/startup.sh "$runs"
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target tessaloom_win32 bench_win32_bare_window \
  bench_win32_launch_timer >/dev/null
exe=build/mingw/ui/win32/tessaloom_win32.exe
out=build/bench-win32
mkdir -p "$out"
cp build/mingw/bench/win32/bench_win32_bare_window.exe "$out/bare_window.exe"
cp build/mingw/bench/win32/bench_win32_launch_timer.exe "$out/launch_timer.exe"

echo "tessaloom_win32.exe: $(stat -c %s "$exe") bytes ($(du -h "$exe" | cut -f1))"
echo "imports: $(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name/ {print $3}' | paste -sd' ')"

. scripts/wine-env.sh
wine_env_start >/dev/null
cp "$exe" "$out/"
# One start of each first, so that neither pays for wine loading its DLLs cold.
wine "$out/launch_timer.exe" 1 "$out/tessaloom_win32.exe" "$out/bare_window.exe" >/dev/null
wine "$out/launch_timer.exe" "$runs" "$out/tessaloom_win32.exe" "$out/bare_window.exe"
