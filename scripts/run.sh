#!/usr/bin/env bash
# Installs what building the window needs (scripts/packages-run.txt), builds the
# window in the default preset and opens it. The test-only packages stay out.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); to use a virtual one: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
scripts/setup.sh run
cmake --preset default
cmake --build --preset default --target tessaloom
exec build/default/ui/qt/tessaloom "$@"
