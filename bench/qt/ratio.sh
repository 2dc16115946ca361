#!/usr/bin/env bash
# The Qt window's step figures, from one run of bench_qt_slider: a slider key
# step through the widget against the same step on the bare core, and the
# step until it is painted against repainting one label of the same window.
#   bench/qt/ratio.sh [REPETITIONS]
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/fastest.sh
build=${BUILD_DIR:-build/bench}
[ -n "${BUILD_DIR:-}" ] || cmake --preset bench >/dev/null
cmake --build "$build" --target bench_qt_slider >/dev/null
QT_QPA_PLATFORM=offscreen fastest_of "${1:-10}" "$build/bench/qt/bench_qt_slider" | sort | awk '
  { ns[$1] = $2; printf "%-26s %9.1f %s\n", $1, $2, $3 }
  END {
    printf "key step:     %.2f us, %.1fx the bare core (target < 5 us)\n",
           ns["BM_WindowSliderStep"] / 1000, ns["BM_WindowSliderStep"] / ns["BM_CoreSliderStep"]
    printf "painted step: %.2f us, %.1fx one label repainted (target < 30 us)\n",
           ns["BM_WindowPaintedStep"] / 1000, ns["BM_WindowPaintedStep"] / ns["BM_WindowOneLabelPainted"]
  }'
