#!/usr/bin/env bash
# Runs the core benchmarks once and prints Recalc against the arithmetic floor.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target bench_calc >/dev/null
build/bench/bench/bench_calc --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | awk -F, '
  /_median"?,/ { gsub(/"/, "", $1); ns[$1] = $3 }
  END {
    for (k in ns) printf "%-22s %10.1f ns\n", k, ns[k]
    printf "Recalc / floor ratio: %.2f\n", ns["BM_Recalc_median"] / ns["BM_Floor_median"]
  }'
