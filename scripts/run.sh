#!/usr/bin/env bash
# Installs what building the window needs (scripts/packages-run.txt), builds the
# window and the relay its "data get" starts under wine (tessaloom_relay.exe,
# with the one cross-compiler of the run list) in the default preset and opens
# it. The test-only packages, wine among them, stay out.
set -euo pipefail
cd "$(dirname "$0")/.."
(
  # The window runs the relay only when nobody else can write to it or to the
  # directories it is built into; the window itself keeps the player's umask.
  umask 0022
  scripts/setup.sh run
  cmake --preset default
  # The window's target builds the relay too (cmake/WineRelay.cmake).
  cmake --build --preset default --target tessaloom
)
window=build/default/ui/qt/tessaloom
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Only advice that works here: xvfb-run is in no list this script installs.
  if command -v xvfb-run >/dev/null; then
    advice="to use a virtual one: xvfb-run -a scripts/run.sh"
  else
    advice="start it from a desktop session, or set DISPLAY to an X server"
  fi
  echo "run: built $window, but there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); $advice" >&2
  exit 1
fi
exec "$window" "$@"
