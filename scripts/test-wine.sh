#!/usr/bin/env bash
# The Windows build, cross-compiled with mingw-w64, and its tests under wine
# on a private Xvfb display with a fresh prefix made for this run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset mingw
cmake --build --preset mingw -j6
. scripts/wine-env.sh
wine_env_start
ctest --preset mingw
