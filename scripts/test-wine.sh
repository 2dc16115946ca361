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

# The Linux link, and the Linux window, through the relay to the Win32 stand-in
# in this wine session:
# a native test program, run here because it needs the session and the
# relay and stand-in of the Windows build above.
cmake --preset default >/dev/null
cmake --build --preset default -j6 --target test_assist_relay test_qt_relay
TESSALOOM_WINE_STAGE=1 ctest --preset default -R '^Relay(Window)?\.'
