#!/usr/bin/env bash
# Long fuzzing runs: scripts/fuzz-long.sh [seconds per target] [target...]
# Grows a corpus under build/fuzz/corpus (not checked in); crash inputs are
# written to build/fuzz/crashes. Replay one with: build/fuzz/fuzz/<target> <file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_number_text fuzz_events)
cmake --preset fuzz
cmake --build --preset fuzz -j6
mkdir -p build/fuzz/crashes
root="$PWD"
for target in "${targets[@]}"; do
  corpus="$root/build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"$target"/* "$corpus"/
  echo "fuzz: $target for ${seconds}s"
  # libFuzzer writes its per-job logs into the working directory.
  (cd build/fuzz && "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" \
    -print_final_stats=1 -jobs="${FUZZ_JOBS:-1}" -workers="${FUZZ_JOBS:-1}" \
    -artifact_prefix="$root/build/fuzz/crashes/$target-" "$corpus")
done
