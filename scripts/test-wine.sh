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
# the program runs (seen once: no output, a failure in 0.03 s). Such a test,
# known by the missing banner GoogleTest prints before its first test, gets a
# second start, which the closing tally names; a test that failed in its own
# code is not started again and fails the stage.
results="$(mktemp -d)"
trap 'rm -rf "$results"; wine_env_stop' EXIT
status=0
ctest --preset mingw --output-junit "$results/first.xml" || status=$?
if [ "$status" -ne 0 ] && [ -f "$results/first.xml" ]; then
  awk -f scripts/ctest-lost.awk "$results/first.xml" >"$results/failed"
  lost="$(sed -n 's/^lost //p' "$results/failed")"
  if [ -n "$lost" ]; then
    echo "lost at start-up, started again: $(echo "$lost" | paste -sd ' ')"
    pattern="$(echo "$lost" | sed 's/[][\\.*^$+?(){}|]/\\&/g' | paste -sd '|')"
    # Passes only when every failed test was lost at start-up and now passes.
    if ctest --preset mingw -R "^($pattern)\$" && ! grep -q '^failed ' "$results/failed"; then
      status=0
    fi
  fi
fi

# The Linux link, and the Linux window, through the relay to the Win32 stand-in
# in this wine session and in a second one, whose prefix is of its own as a
# launcher's is: native test programs, run here because they need the
# sessions and the relay and stand-in of the Windows build above.
wine_env_add_prefix "$PWD/build/wine-second-$$"
export TESSALOOM_SECOND_PREFIX="$PWD/build/wine-second-$$"
cmake --preset default >/dev/null
cmake --build --preset default -j6 --target test_assist_relay test_qt_relay tessaloom \
  tessaloom_standin32
# And the installed package's own "data get" through its relay (install_deb_wine).
TESSALOOM_WINE_STAGE=1 ctest --preset default -R '^(Relay(Window)?\..*|install_deb_wine)$' || status=1
# The same relay tests built under AddressSanitizer and UBSan, as the sanitize
# stage builds them, here where they have the sessions: there they can only
# be skipped.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j6 --target test_assist_relay
TESSALOOM_WINE_STAGE=1 ctest --preset sanitize -R '^Relay\.' || status=1
exit "$status"
