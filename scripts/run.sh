#!/usr/bin/env bash
# Installs what building the window needs (scripts/packages-run.txt), builds the
# window in the default preset and opens it. The test-only packages stay out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
cmake --preset default
cmake --build --preset default --target tessaloom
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
