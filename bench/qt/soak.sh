#!/usr/bin/env bash
# Memory over a long run of random keys into the release Qt window on a
# virtual X display: bench/qt/soak.sh [SECONDS] [SEED]   (600 s unless told)
# Prints the resident memory every 30 s, then the growth after the warm-up
# (the first minute, when fonts, caches and the first dialogs are made).
# Not a test: it has no pass mark; docs/reliability.md gives its figures.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
seed=${2:-20261219}
build=${BUILD_DIR:-}
if [ -z "$build" ]; then
  cmake --preset bench >/dev/null
  build=build/bench
fi
cmake --build "$build" --target bench_qt_soak_probe >/dev/null
probe=$build/bench/qt/bench_qt_soak_probe

work=$(mktemp -d)
. scripts/xvfb.sh
xvfb_start 1024x768x24
trap 'xvfb_stop; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work
chmod 700 "$work"

"$probe" "$seconds" "$seed" | tee "$work/series"
awk '$1 == "rss" { rss[$2] = $3; last = $2 }
     END {
       warm = (60 in rss) ? 60 : 0
       printf "soak: %d s, RSS %.1f MB at %d s (warm), %.1f MB at %d s (end), growth %+.2f MB\n",
              last, rss[warm] / 1024, warm, rss[last] / 1024, last, (rss[last] - rss[warm]) / 1024
     }' "$work/series"
