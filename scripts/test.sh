#!/usr/bin/env bash
# Builds everything and runs every test: native, sanitizers, fuzzing, wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for stage in native sanitize fuzz wine; do
  if [ -x "scripts/test-$stage.sh" ]; then
    echo "=== test stage: $stage"
    "scripts/test-$stage.sh"
  fi
done
