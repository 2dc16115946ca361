#!/usr/bin/env bash
# Runs the Qt window tests that FILTER selects on a bare Xvfb server through
# Qt's X11 platform, where no window manager places or frames the windows:
#   check_on_x11.sh TEST_BINARY FILTER
set -euo pipefail
binary=$1
filter=$2
. "$(dirname "$0")/../../scripts/xvfb.sh"
xvfb_start 1280x720x24
QT_QPA_PLATFORM=xcb "$binary" --gtest_filter="$filter"
