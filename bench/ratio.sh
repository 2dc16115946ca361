#!/usr/bin/env bash
# Runs the core benchmarks and prints Recalc against the arithmetic floor.
# The fastest of ten repetitions is taken: on a shared machine the slower ones
# measure the neighbours, not the code.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target bench_calc >/dev/null
build/bench/bench/bench_calc --benchmark_repetitions=10 --benchmark_format=csv 2>/dev/null | awk -F, '
  $1 ~ /^"BM_[A-Za-z]+"$/ {
    name = $1; gsub(/"/, "", name)
    if (!(name in ns) || $3 < ns[name]) ns[name] = $3
  }
  END {
    for (k in ns) printf "%-14s %10.1f ns\n", k, ns[k]
    printf "Recalc / floor ratio: %.2f\n", ns["BM_Recalc"] / ns["BM_Floor"]
  }'
