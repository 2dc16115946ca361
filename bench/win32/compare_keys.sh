#!/usr/bin/env bash
# A keystroke in the Win32 window with the comparison open against the same
# keystroke with it closed, under wine on a private Xvfb display.
#   bench/win32/compare_keys.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds="${1:-20}"
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j4 --target bench_win32_compare_keys >/dev/null
out=build/bench-win32
mkdir -p "$out"
cp build/mingw/bench/win32/bench_win32_compare_keys.exe "$out/compare_keys.exe"
. scripts/wine-env.sh
wine_env_start >/dev/null
# One round first, so that neither side pays for wine loading its DLLs cold.
wine "$out/compare_keys.exe" 1 >/dev/null
wine "$out/compare_keys.exe" "$rounds"
