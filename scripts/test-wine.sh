#!/usr/bin/env bash
# The Windows build, cross-compiled with mingw-w64, and its tests under wine
# on a private Xvfb display with a fresh prefix made for this run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset mingw
cmake --build --preset mingw -j6
. scripts/wine-env.sh
wine_env_start
# Under a heavy load wine now and then loses a test program at start-up, before
# the program runs (seen once: no output, a failure in 0.03 s). Such a test gets
# a second start; one that fails in its own code fails both times.
ctest --preset mingw --repeat until-pass:2
