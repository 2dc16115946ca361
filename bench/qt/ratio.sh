#!/usr/bin/env bash
# The Qt window's step figures, from one run of bench_qt_slider: a slider key
# step through the widget, and the same step until it is painted, each against
# its floor: the same texts set straight into the same widgets after a key on
# the slider with its signals blocked.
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
    printf "key step:     %.2f us, %.2fx its texts set straight + a slider key (aim <= 1.3)\n",
           ns["BM_WindowSliderStep"] / 1000, ns["BM_WindowSliderStep"] / ns["BM_KeyStepFloor"]
    printf "painted step: %.2f us, %.2fx the same texts set straight and painted\n",
           ns["BM_WindowPaintedStep"] / 1000, ns["BM_WindowPaintedStep"] / ns["BM_PaintedStepFloor"]
  }'
