#!/usr/bin/env bash
# Runs the press benchmark and prints one press over the socket against the
# six writes alone, each the fastest of its repetitions in the same run.
#   bench/assist/ratio.sh [REPETITIONS]
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/fastest.sh
cmake --preset bench >/dev/null
cmake --build --preset bench --target bench_assist >/dev/null
fastest_of "${1:-10}" build/bench/bench/assist/bench_assist | sort | awk '
  { t[$1] = $2; printf "%-20s %10.1f %s\n", $1, $2, $3 }
  END { printf "press / six writes ratio: %.1f\n", t["BM_PressOverSocket"] / t["BM_SixWrites"] }'
