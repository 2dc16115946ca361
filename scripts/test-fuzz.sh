#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a short fixed number of
# inputs over a copy of its seed corpus, so the checked-in corpus stays small.
# A crash, a broken property or a sanitizer report fails the stage.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset fuzz
cmake --build --preset fuzz -j6

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# target, runs, longest input in bytes
while read -r target runs max_len; do
  mkdir -p "$work/$target"
  cp fuzz/corpus/"$target"/* "$work/$target"/
  echo "fuzz: $target, $runs runs"
  (cd "$work" && "$OLDPWD/build/fuzz/fuzz/$target" -runs="$runs" -max_len="$max_len" \
      -max_total_time=120 -seed=20261218 -print_final_stats=1 "$work/$target" 2>"$work/$target.log") ||
    { tail -n 40 "$work/$target.log"; exit 1; }
  grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
done <<'TARGETS'
fuzz_number_text 20000 256
fuzz_events 1000 512
TARGETS
