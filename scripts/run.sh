#!/usr/bin/env bash
# Installs what the build needs, builds the default preset and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); to use a virtual one: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
scripts/setup.sh
cmake --preset default
cmake --build --preset default
exec build/default/ui/qt/tessaloom "$@"
