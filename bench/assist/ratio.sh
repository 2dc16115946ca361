#!/usr/bin/env bash
# Runs the press benchmark and prints one press over the socket against the
# six writes alone, the fastest of ten repetitions each.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target bench_assist >/dev/null
build/bench/bench/assist/bench_assist --benchmark_repetitions=10 --benchmark_format=csv \
  2>/dev/null | awk -F, '
  $1 ~ /^"BM_[A-Za-z]+"$/ {
    name = $1; gsub(/"/, "", name)
    if (!(name in us) || $3 < us[name]) us[name] = $3
  }
  END {
    for (k in us) printf "%-20s %10.1f us\n", k, us[k]
    printf "press / six writes ratio: %.1f\n", us["BM_PressOverSocket"] / us["BM_SixWrites"]
  }'
