#!/usr/bin/env bash
# Start-up to the first painted window, and peak memory at it, of the
# calculator against a bare Qt window drawing the same texts, alternating
# runs on one virtual X display:
#   bench/qt/startup.sh [RUNS]
# The median of each is compared; the medians resist a busy neighbour.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-20}
build=${BUILD_DIR:-}
if [ -z "$build" ]; then
  cmake --preset bench >/dev/null
  build=build/bench
fi
cmake --build "$build" --target bench_qt_startup_probe >/dev/null
probe=$build/bench/qt/bench_qt_startup_probe

work=$(mktemp -d)
. scripts/xvfb.sh
xvfb_start 640x360x24
trap 'xvfb_stop; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work
chmod 700 "$work"

"$probe" window >/dev/null && "$probe" bare >/dev/null  # warm the file cache
# Each run says how long it took from its launch to its first paint (the
# clock stops there, and the program ends without its teardown).
for _ in $(seq "$runs"); do
  for mode in window bare; do
    echo "$mode $(TESSALOOM_LAUNCHED_NS=$(date +%s%N) "$probe" "$mode")" >>"$work/runs"
  done
done

awk -v runs="$runs" '
  function median(list, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && list[j-1] > list[j]; j--) {
      t = list[j]; list[j] = list[j-1]; list[j-1] = t
    }
    return (n % 2) ? list[(n+1)/2] : (list[n/2] + list[n/2+1]) / 2
  }
  { n[$1]++; us[$1, n[$1]] = $2; kb[$1, n[$1]] = $3 }
  END {
    for (m in n) {
      delete a; delete b
      for (i = 1; i <= n[m]; i++) { a[i] = us[m, i]; b[i] = kb[m, i] }
      t[m] = median(a, n[m]); r[m] = median(b, n[m])
    }
    for (k = 1; k <= 2; k++) {
      m = k == 1 ? "window" : "bare"
      printf "%-7s start-up %7.1f ms   peak RSS %6.1f MB   (median of %d)\n", m, t[m] / 1000, r[m] / 1024, runs
    }
    printf "start-up ratio window/bare: %.2f (target <= 1.1)\n", t["window"] / t["bare"]
    printf "peak RSS difference:        %.1f MB (target <= 6)\n", (r["window"] - r["bare"]) / 1024
  }' "$work/runs"
