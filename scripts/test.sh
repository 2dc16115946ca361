#!/usr/bin/env bash
# Builds everything and runs every test: native, the Debian package, sanitizers,
# fuzzing, wine (with the Windows archive).
# Ends with one line that adds up the CTest results of every stage.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run package test
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
for stage in native install sanitize fuzz wine; do
  if [ -x "scripts/test-$stage.sh" ]; then
    echo "=== test stage: $stage"
    "scripts/test-$stage.sh" 2>&1 | tee "$logs/$stage.log"
  fi
done
awk '/tests passed, [0-9]+ tests failed out of [0-9]+/ { failed += $4; total += $NF }
     END { printf "tests: %d passed, %d failed\n", total - failed, failed }' "$logs"/*.log
