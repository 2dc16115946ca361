#!/usr/bin/env bash
# The core and link tests again under AddressSanitizer and UBSan; then the Qt
# window's own and behaviour tests and a short soak of random keys ended by a
# close, offscreen, under the same sanitizers. The wine build is not part of
# this stage: it has its own. The relay tests of this build (Relay.*) need a
# wine session and are skipped here; the wine stage runs them
# (scripts/test-wine.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cmake --preset sanitize
cmake --build --preset sanitize -j6
# The package checks build the release packages: the install stage's work.
ctest --preset sanitize -LE package

cmake --preset sanitize-qt
cmake --build --preset sanitize-qt -j6 --target test_qt_window test_qt_behaviour test_qt_soak_close
export QT_QPA_PLATFORM=offscreen
build/sanitize-qt/tests/qt/test_qt_window
build/sanitize-qt/tests/behaviour/test_qt_behaviour
ctest --test-dir build/sanitize-qt -R '^qt_soak_close$' --output-on-failure
