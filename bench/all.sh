#!/usr/bin/env bash
# Every benchmark figure beside its floor, each pair measured in the same run
# (Google Benchmark: the fastest of the repetitions; start-up: the medians of
# alternating runs), printed as one table of ratios:
#   bench/all.sh [REPETITIONS] [--write FILE]
# --write also puts the table, with the date and the processor count, into a
# section of FILE (docs/performance.md), replacing the one it wrote before.
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=20
out=
while [ $# -gt 0 ]; do
  case $1 in
    --write) out=$2; shift 2 ;;
    *) repetitions=$1; shift ;;
  esac
done
. bench/fastest.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j4 --target bench_calc bench_qt_slider bench_qt_startup_probe \
  bench_qt_paste bench_assist tessaloom_standin bench_compare bench_qt_compare >/dev/null
build=build/bench
begin='<!-- Written by bench/all.sh --write: run it again to replace. -->'
end='<!-- End of what bench/all.sh wrote. -->'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One "figure floor unit" line per benchmark pair, into $work/pairs.
pair() {  # FILE LABEL FIGURE FLOOR TARGET
  awk -v label="$2" -v fig="$3" -v floor="$4" -v target="$5" '
    $1 == fig { f = $2; unit = $3 } $1 == floor { b = $2 }
    END { if (f == "" || b == "") exit 1; printf "%s|%.1f %s|%.1f %s|%.2f|%s\n", label, f, unit, b, unit, f / b, target }' "$1" >>"$work/pairs"
}

fastest_of "$repetitions" "$build/bench/bench_calc" --benchmark_filter='BM_Recalc|BM_TightFloor' >"$work/calc"
pair "$work/calc" "Recalc / tight floor" BM_Recalc BM_TightFloor "<= 2"

fastest_of "$repetitions" "$build/bench/bench_compare" >"$work/compare"
pair "$work/compare" "Comparison full recompute / Recalc of changed texts" BM_CompareFullRecompute BM_RecalcOfChangedTexts "<= 3"

QT_QPA_PLATFORM=offscreen fastest_of "$repetitions" "$build/bench/qt/bench_qt_compare" >"$work/qtcompare"
pair "$work/qtcompare" "Qt damage key, comparison open / closed (offscreen)" BM_DamageKeyOpen BM_DamageKeyClosed "<= 3"
pair "$work/qtcompare" "Qt Dexterity key, comparison open / closed (offscreen)" BM_DexterityKeyOpen BM_DexterityKeyClosed "<= 3"
pair "$work/qtcompare" "Qt new speed increase, comparison open / closed (offscreen)" BM_SpeedKeyOpen BM_SpeedKeyClosed "<= 3"
pair "$work/qtcompare" "Qt comparison stamina key / damage key, closed (offscreen)" BM_ComparisonStaminaKey BM_DamageKeyClosed ""
pair "$work/qtcompare" "Qt new speed increase painted, open / closed (offscreen)" BM_SpeedKeyOpenPainted BM_SpeedKeyClosedPainted ""

slider=$build/bench/qt/bench_qt_slider
QT_QPA_PLATFORM=offscreen fastest_of "$repetitions" "$slider" \
  --benchmark_filter='BM_WindowSliderStep|BM_KeyStepFloor|BM_WindowPaintedStep|BM_PaintedStepFloor' >"$work/qt"
pair "$work/qt" "Qt key step / texts set straight + slider key (offscreen)" BM_WindowSliderStep BM_KeyStepFloor "<= 1.3"
pair "$work/qt" "Qt painted step / the same, painted (offscreen)" BM_WindowPaintedStep BM_PaintedStepFloor ""

(
  . scripts/xvfb.sh
  xvfb_start 640x360x24
  QT_QPA_PLATFORM=xcb fastest_of "$repetitions" "$slider" \
    --benchmark_filter='BM_WindowPaintedStep|BM_PaintedStepFloor' >"$work/xcb"
)
pair "$work/xcb" "Qt painted step / the same, painted (Xvfb, xcb)" BM_WindowPaintedStep BM_PaintedStepFloor ""

# A long paste with Ctrl+V and a key after it, against a bare QLineEdit's own paste.
QT_QPA_PLATFORM=offscreen fastest_of "$repetitions" "$build/bench/qt/bench_qt_paste" >"$work/paste"
for box in Total:total Weapon:weapon Speed:speed; do
  for length in Million:1,000,000 FortyThousand:40,000; do
    pair "$work/paste" "Qt paste of ${length#*:} characters into the ${box#*:} box / a bare QLineEdit's paste (offscreen)" \
      "BM_Paste${length%:*}Into${box%:*}" "BM_BarePaste${length%:*}" "<= 100 ms, <= 1"
  done
done
pair "$work/paste" "Qt paste of 1,000,000 characters into STR / a bare QLineEdit of 3 characters (offscreen)" \
  BM_PasteMillionIntoStrength BM_BarePasteMillionIntoThree "<= 100 ms"

BUILD_DIR=$build bench/qt/startup.sh "$repetitions" >"$work/startup"
awk '/^window/ { w = $3 } /^bare/ { b = $3 } /^window/ { wr = $7 } /^bare/ { br = $7 }
  END { printf "Qt start-up to the first paint / bare window, same fonts (Xvfb)|%.1f ms|%.1f ms|%.2f|<= 1.15\n", w, b, w / b
        printf "Qt peak RSS at the first paint - bare window|%.1f MB|%.1f MB|+%.1f MB|<= +6 MB\n", wr, br, wr - br }' \
  "$work/startup" >>"$work/pairs"

# The Win32 window's long pastes against a bare EDIT under wine (medians of five each).
bench/win32/paste.sh 5 >"$work/paste"
awk '/^paste / { printf "Win32 paste of %s characters into %s / bare EDIT (wine)|%.1f ms|%.1f ms|%.2f|<= 1.2\n", $2, $4, $6, $10, $6 / $10 }' \
  "$work/paste" >>"$work/pairs"

fastest_of "$repetitions" "$build/bench/assist/bench_assist" \
  --benchmark_filter='BM_PressOverSocket|BM_SixEchoRoundTrips' >"$work/press"
pair "$work/press" "Press over the socket / six echo round trips" BM_PressOverSocket BM_SixEchoRoundTrips ""

# The Win32 window under wine: a keystroke with the comparison open against the same one closed.
bench/win32/compare_keys.sh "$repetitions" >"$work/compare_win32"
awk '/open median/ { split($0, half, "open median"); what = half[1]; sub(/ +$/, "", what)
    split(half[2], o, " "); split($0, c, "closed median "); split(c[2], cl, " ")
    printf "Win32 %s, comparison open / closed (wine, Xvfb)|%.2f ms|%.2f ms|%.2f|<= 3\n", what, o[1], cl[1], o[1] / cl[1] }' \
  "$work/compare_win32" >>"$work/pairs"

{
  echo "| figure / floor | figure | floor | ratio | aim |"
  echo "|---|---|---|---|---|"
  awk -F'|' '{ printf "| %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5 }' "$work/pairs"
} >"$work/table"
cat "$work/table"

if [ -n "$out" ]; then
  # The table goes between two markers of FILE, replacing the last one written
  # there; a file without them gets them after its title and first paragraph.
  {
    echo "$begin"
    echo "## Every figure against its floor"
    echo
    echo "Each pair measured in the same run by \`bench/all.sh $repetitions --write $out\`: Google"
    echo "Benchmark pairs by the fastest of $repetitions repetitions (on a shared machine the slower ones"
    echo "measure the neighbours), the start-up by the medians of $repetitions alternating runs of each program."
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) processors"
    echo "($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'); $(. /etc/os-release && echo "$PRETTY_NAME"), Release build)."
    echo
    cat "$work/table"
    cat <<'NOTES'

What each floor is:

- **Recalc / tight floor** (`bench/bench_calc`): a full recalculation from the field texts
  against the same breakpoint table solved per column with the 25 texts Recalc writes put into
  fixed buffers, checked against the calculator's texts before it is timed.
- **Qt key step** (`bench/qt/bench_qt_slider`): a Right or Left key on the Tactics slider
  through the window, until every changed widget shows its text, against the same key on the
  same slider with its signals blocked and the three texts the step changes set straight into
  the same widgets with `setText`.
- **Qt painted step**: the same pair, each until the window has painted it (posted events sent
  and processed), on the offscreen platform and on a private Xvfb through `xcb`, where sending
  the frame to the X server is part of both sides.
- **Qt paste** (`bench/qt/bench_qt_paste`): Ctrl+A, Ctrl+V of a clipboard of 40,000 or
  1,000,000 digits and a Backspace after it, through the window, into the total box (no limit
  of its own), a weapon box, the speed box and the three-character strength box, checked to
  keep what the box keeps and to show the cut hint; against the same keys in a bare
  `QLineEdit` of the same limit, through its own paste.
- **Qt start-up** (`bench/qt/startup.sh`): the program's own start path (`ui/qt/start.cpp`, what
  `main()` runs: names, fonts, window) to its first paint, against an empty window of the same
  size that draws a line in each of the window's fonts, runs alternating on one Xvfb; peak RSS
  as `getrusage` reports it at the first paint.
- **Win32 keystroke, comparison open / closed** (`bench/win32/compare_keys.sh`): the
  calculator's own Win32 window under wine on a private Xvfb (the comparison 1280 pixels wide,
  26 rows showing), a character typed in the damage increase and in the Dexterity box, Down/Up
  on the closed speed list, each timed until every message it left (its paints among them) is
  handled, with the comparison window open against the same key with it closed, by the medians
  of rounds that alternate the two; the comparison's stamina arrow key against the closed
  damage key.
- **Comparison full recompute** (`bench/bench_compare`): all 52 rows of the comparison worked
  out again for two characters in turn (new damage texts, speed increase and stamina each
  time), against the calculator taking a new speed increase (its Recalc writes a new speed and
  table).
- **Qt keystroke, comparison open / closed** (`bench/qt/bench_qt_compare`): a key in the flat
  damage box (5, then Backspace), in the Dexterity box, and Down/Up on the closed speed box,
  each until every widget shows its text, with the comparison window open (1400 × 900, a weapon
  chosen) against the same key with it closed; the comparison's own stamina arrow key against
  the closed damage key; and the new speed increase until painted, where the open side also
  redraws the table's changed columns and the plot.
- **Win32 paste** (`bench/win32/paste.sh`, `bench/win32/paste_timer.cpp`): a paste over the
  whole text of a box that held a short one, from `WM_PASTE` until every message it caused is
  handled, against the same paste into a bare system `EDIT` of the same font and limit in a
  window of its own, in turn in one process under wine; medians of five of each.
- **Press** (`bench/assist/bench_assist`): one "data get" against the stand-in over the local
  socket (six queries, each with its write and recalculation) against six round trips of the
  same sizes to a process that only echoes, over a socket pair.
NOTES
    echo "$end"
  } >"$work/section"
  [ -f "$out" ] || printf '# Performance\n\n' >"$out"
  awk -v begin="$begin" -v end="$end" -v section="$work/section" '
    function put() { while ((getline line < section) > 0) print line; print ""; done = 1 }
    $0 == begin { skip = 1; put(); next }
    skip { if ($0 == end) { skip = 0; getline } ; next }
    { print }
    /^$/ && !done && !marked && ++blank == 2 { put() }
    END { if (!done) put() }
  ' marked="$(grep -qxF "$begin" "$out" && echo 1)" "$out" >"$work/page"
  mv "$work/page" "$out"
fi
