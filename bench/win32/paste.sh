#!/usr/bin/env bash
# A 40,000- and a 1,000,000-character paste into the total box, a weapon box
# and the speed box of the Win32 window under wine, against the same paste
# into a bare system EDIT that keeps the same text in the same font, in turn
# in one process on a private Xvfb display: the median of RUNS pastes of
# each, the median of the runs' ratios, and whether a key typed after the
# paste arrived and the cut hint shows.
#   bench/win32/paste.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs="${1:-5}"
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target bench_win32_paste_timer >/dev/null
. scripts/wine-env.sh
wine_env_start >/dev/null
wine build/mingw/bench/win32/bench_win32_paste_timer.exe "$runs"
