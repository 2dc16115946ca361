#!/usr/bin/env bash
# Instructions of one iteration of a benchmark, by callgrind: two runs of
# exactly N and 2N iterations (TESSALOOM_ITERATIONS, bench/fixed_iterations.h),
# collected only inside the benchmark's function; the difference over N
# cancels its set-up. Prints "NAME INSTRUCTIONS".
#   bench/instructions.sh PROGRAM BENCHMARK [N]   (environment passed through)
set -euo pipefail
program=$1 name=$2 n=${3:-2000}
collected() {
  TESSALOOM_ITERATIONS=$1 valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    --toggle-collect="*::$name(*" "$program" --benchmark_filter="^$name(/|\$)" 2>&1 >/dev/null |
    awk '/Collected :/ { print $4 }'
}
one=$(collected "$n")
two=$(collected $((2 * n)))
awk -v name="$name" -v one="$one" -v two="$two" -v n="$n" \
  'BEGIN { if (one == "" || two == "") exit 1; printf "%s %.0f\n", name, (two - one) / n }'
