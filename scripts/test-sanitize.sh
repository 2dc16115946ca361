#!/usr/bin/env bash
# The core and link tests again under AddressSanitizer and UBSan. The windows
# and the wine build are not part of this stage: they have their own. The
# relay tests of this build (Relay.*) need a wine session and are skipped
# here; the wine stage runs them (scripts/test-wine.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cmake --preset sanitize
cmake --build --preset sanitize -j6
ctest --preset sanitize
