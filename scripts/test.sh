#!/usr/bin/env bash
# Builds everything and runs every test: native, the Debian package, sanitizers,
# fuzzing, wine (with the Windows archive).
# Every stage runs even after one fails, so the closing line always comes: the
# CTest results of every stage, each test counted once (see ctest-tally.awk),
# after a line naming any test that passed only when started again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run package test
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
failed_stages=()
for stage in native install sanitize fuzz wine; do
  if [ -x "scripts/test-$stage.sh" ]; then
    echo "=== test stage: $stage"
    "scripts/test-$stage.sh" 2>&1 | tee "$logs/$stage.log" || failed_stages+=("$stage")
  fi
done
awk -f scripts/ctest-tally.awk "$logs"/*.log
if [ ${#failed_stages[@]} -gt 0 ]; then
  echo "stages failed: ${failed_stages[*]}"
  exit 1
fi
