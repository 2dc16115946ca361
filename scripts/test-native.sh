#!/usr/bin/env bash
# The native build with every unit, window and end-to-end test; the package
# checks are the install stage's.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default
ctest --preset default -LE package
