#!/usr/bin/env bash
# Long fuzzing runs: scripts/fuzz-long.sh [seconds] [target...]
# The targets run side by side, each FUZZ_JOBS jobs (1 unless set), after one
# build. Grows a corpus under build/fuzz/corpus (not checked in); crash inputs
# are written to build/fuzz/crashes, the fuzzer's logs to
# build/fuzz/logs/<target>. Replay a crash with: build/fuzz/fuzz/<target> <file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_number_text fuzz_events)
cmake --preset fuzz
cmake --build --preset fuzz -j4
mkdir -p build/fuzz/crashes
root="$PWD"
# The longest input per target. Number texts may be as long as libFuzzer
# likes; an event run's input needs room for the longest text the player
# types (600 bytes) and the events around it, and the calculator's state is a
# few dozen texts that far fewer events set: longer inputs only slow each run.
max_len() {
  case "$1" in
    fuzz_events) echo 1024 ;;
    *) echo 4096 ;;
  esac
}
pids=()
for target in "${targets[@]}"; do
  corpus="$root/build/fuzz/corpus/$target"
  logs="$root/build/fuzz/logs/$target"
  mkdir -p "$corpus" "$logs"
  cp -n fuzz/corpus/"$target"/* "$corpus"/
  echo "fuzz: $target for ${seconds}s, logs in $logs"
  # libFuzzer writes its per-job logs into the working directory.
  (cd "$logs" && "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" \
    -max_len="$(max_len "$target")" -print_final_stats=1 \
    -jobs="${FUZZ_JOBS:-1}" -workers="${FUZZ_JOBS:-1}" \
    -artifact_prefix="$root/build/fuzz/crashes/$target-" "$corpus") &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"
