#!/usr/bin/env bash
# System calls of one iteration of a benchmark in its own process (not its
# children: the stand-in, the echo process), by strace: two runs of exactly N
# and 2N iterations (TESSALOOM_ITERATIONS); the difference over N cancels the
# set-up. Prints "NAME CALLS".
#   bench/syscalls.sh PROGRAM BENCHMARK [N]
set -euo pipefail
program=$1 name=$2 n=${3:-200}
calls() {
  local out
  out=$(mktemp)
  TESSALOOM_ITERATIONS=$1 strace -c -o "$out" "$program" --benchmark_filter="^$name(/|\$)" >/dev/null 2>&1
  awk '$NF == "total" { print $4 }' "$out"
  rm -f "$out"
}
one=$(calls "$n")
two=$(calls $((2 * n)))
awk -v name="$name" -v one="$one" -v two="$two" -v n="$n" \
  'BEGIN { if (one == "" || two == "") exit 1; printf "%s %.1f\n", name, (two - one) / n }'
