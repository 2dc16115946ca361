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
# The Windows side of the press: the relay, the stand-in, and the programs
# that time a press over window messages and give the relay's floor.
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j4 --target bench_win32_press bench_win32_relay_floor tessaloom_relay \
  tessaloom_standin >/dev/null
build=build/bench
begin='<!-- Written by bench/all.sh --write: run it again to replace. -->'
end='<!-- End of what bench/all.sh wrote. -->'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line per benchmark pair, into $work/pairs: the label, both times, their
# ratio, both instruction counts (callgrind, bench/instructions.sh: the
# program and the iterations to count over; none without them) and their
# ratio, and the aim.
# COUNTER is bench/instructions.sh unless given: bench/syscalls.sh counts the
# system calls instead, for the pairs that mostly wait on another process.
pair() {  # FILE LABEL FIGURE FLOOR AIM [PROGRAM ITERATIONS [COUNTER]]
  local counts= counter=${8:-bench/instructions.sh} suffix=
  [ "$counter" = bench/instructions.sh ] || suffix=" calls"
  if [ $# -ge 7 ]; then
    counts="$("$counter" "$6" "$3" "$7" | cut -d' ' -f2) $("$counter" "$6" "$4" "$7" | cut -d' ' -f2)"
  fi
  awk -v label="$2" -v fig="$3" -v floor="$4" -v target="$5" -v counts="$counts" -v suffix="$suffix" '
    $1 == fig { f = $2; unit = $3 } $1 == floor { b = $2 }
    END {
      if (f == "" || b == "") exit 1
      split(counts, c, " ")
      form = suffix == "" ? "%.0f" : "%.1f"
      instructions = counts == "" ? "|||" : sprintf("|" form "%s|" form "%s|%.2f", c[1], suffix, c[2], suffix, c[1] / c[2])
      printf "%s|%.1f %s|%.1f %s|%.2f%s|%s\n", label, f, unit, b, unit, f / b, instructions, target
    }' "$1" >>"$work/pairs"
}
# A figure with no floor of its own, for the table beside the pairs.
single() {  # FILE LABEL FIGURE NOTE [PROGRAM ITERATIONS]
  local count=
  [ $# -ge 6 ] && count=$(bench/instructions.sh "$5" "$3" "$6" | cut -d' ' -f2)
  awk -v label="$2" -v fig="$3" -v note="$4" -v count="$count" '
    $1 == fig { f = $2; unit = $3 }
    END { if (f == "") exit 1; printf "%s|%.1f %s|||%s|||%s\n", label, f, unit, count, note }' "$1" >>"$work/pairs"
}

calc=$build/bench/bench_calc
fastest_of "$repetitions" "$calc" --benchmark_filter='BM_Recalc|BM_TightFloor' >"$work/calc"
pair "$work/calc" "Recalc of changed texts (a mix of keys, picks, speeds) / tight floor" \
  BM_Recalc BM_TightFloor "<= 2" "$calc" 2000
single "$work/calc" "Recalc with nothing changed" BM_RecalcNoChange "(reported beside it)" "$calc" 2000

compare=$build/bench/bench_compare
fastest_of "$repetitions" "$compare" >"$work/compare"
pair "$work/compare" "Comparison full recompute / Recalc of changed texts" BM_CompareFullRecompute \
  BM_RecalcOfChangedTexts "<= 3" "$compare" 1000

qtcompare=$build/bench/qt/bench_qt_compare
QT_QPA_PLATFORM=offscreen fastest_of "$repetitions" "$qtcompare" >"$work/qtcompare"
pair "$work/qtcompare" "Qt damage key, comparison open / closed (offscreen)" BM_DamageKeyOpen BM_DamageKeyClosed "<= 3"
pair "$work/qtcompare" "Qt Dexterity key, comparison open / closed (offscreen)" BM_DexterityKeyOpen BM_DexterityKeyClosed "<= 3"
QT_QPA_PLATFORM=offscreen pair "$work/qtcompare" "Qt new speed increase, comparison open / closed (offscreen)" \
  BM_SpeedKeyOpen BM_SpeedKeyClosed "<= 3" "$qtcompare" 200
pair "$work/qtcompare" "Qt comparison stamina key / damage key, closed (offscreen)" BM_ComparisonStaminaKey BM_DamageKeyClosed ""
pair "$work/qtcompare" "Qt new speed increase painted, open / closed (offscreen)" BM_SpeedKeyOpenPainted BM_SpeedKeyClosedPainted ""

slider=$build/bench/qt/bench_qt_slider
QT_QPA_PLATFORM=offscreen fastest_of "$repetitions" "$slider" \
  --benchmark_filter='BM_WindowSliderStep|BM_KeyStepFloor|BM_WindowPaintedStep|BM_PaintedStepFloor' >"$work/qt"
export QT_QPA_PLATFORM=offscreen
pair "$work/qt" "Qt key step / texts set straight + slider key (offscreen)" BM_WindowSliderStep \
  BM_KeyStepFloor "<= 1.2 in instructions" "$slider" 300
pair "$work/qt" "Qt painted step / the same, painted (offscreen)" BM_WindowPaintedStep \
  BM_PaintedStepFloor "" "$slider" 100
unset QT_QPA_PLATFORM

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
# The instructions of each probe to its first paint (it ends there), on a
# private Xvfb: the largest process's count, the probe's own.
(
  . scripts/xvfb.sh
  xvfb_start 640x360x24
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  for mode in window bare; do
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build/bench/qt/bench_qt_startup_probe" \
      "$mode" 2>&1 >/dev/null | awk -v mode="$mode" '/Collected :/ { if ($4 > n) n = $4 } END { print mode, n }'
  done
) >"$work/startup-instructions"
awk 'FILENAME ~ /instructions$/ { i[$1] = $2; next }
  /^window/ { w = $3; wr = $7 } /^bare/ { b = $3; br = $7 }
  END { printf "Qt start-up to the first paint / bare window drawing the same texts (Xvfb)|%.1f ms|%.1f ms|%.2f|%d|%d|%.2f|<= 1.1\n", w, b, w / b, i["window"], i["bare"], i["window"] / i["bare"]
        printf "Qt peak RSS at the first paint - bare window|%.1f MB|%.1f MB|+%.1f MB||||<= +6 MB\n", wr, br, wr - br }' \
  "$work/startup" "$work/startup-instructions" >>"$work/pairs"

# The Win32 window's long pastes against a bare EDIT under wine (medians of five each).
bench/win32/paste.sh 5 >"$work/paste_win32"
awk '/^paste / { printf "Win32 paste of %s characters into %s / bare EDIT (wine)|%.1f ms|%.1f ms|%.2f||||<= 1.2\n", $2, $4, $6, $10, $13 }' \
  "$work/paste_win32" >>"$work/pairs"

# The press, through Session::press, on each channel against six round trips
# of the frames' sizes over that channel.
assist=$build/bench/assist/bench_assist
fastest_of "$repetitions" "$assist" \
  --benchmark_filter='BM_SessionPressOverSocket|BM_SixEchoRoundTrips' >"$work/press"
pair "$work/press" "Press over the socket (Linux) / six round trips over a socket pair" \
  BM_SessionPressOverSocket BM_SixEchoRoundTrips "<= 1.1" "$assist" 200 bench/syscalls.sh
(
  . scripts/wine-env.sh
  wine_env_start >/dev/null
  fastest_of "$repetitions" "$assist" --benchmark_filter='BM_SessionPressOverRelay|BM_SixRelayRoundTrips' \
    >"$work/relay"
  # Its own timing: the fastest of REPETITIONS rounds, both in turn. Its
  # console ends each line with a carriage return, which would end the row.
  wine build/mingw/bench/win32/bench_win32_press.exe "$repetitions" | tr -d '\r' >"$work/messages"
)
pair "$work/relay" "Press over the relay under wine (Linux) / six round trips through a bare relay" \
  BM_SessionPressOverRelay BM_SixRelayRoundTrips "<= 1.1"
pair "$work/messages" "Press over window messages under wine (Windows) / six SendMessage round trips" \
  BM_SessionPressOverMessages BM_SixMessageRoundTrips "<= 1.1"

# The Win32 window under wine: a keystroke with the comparison open against the same one closed.
bench/win32/compare_keys.sh "$repetitions" >"$work/compare_win32"
awk '/open median/ { split($0, half, "open median"); what = half[1]; sub(/ +$/, "", what)
    split(half[2], o, " "); split($0, c, "closed median "); split(c[2], cl, " ")
    printf "Win32 %s, comparison open / closed (wine, Xvfb)|%.2f ms|%.2f ms|%.2f||||<= 3\n", what, o[1], cl[1], o[1] / cl[1] }' \
  "$work/compare_win32" >>"$work/pairs"

{
  echo "| figure / floor | time | floor's | ratio | instructions | floor's | ratio | aim |"
  echo "|---|---|---|---|---|---|---|---|"
  awk -F'|' '{ printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $6, $7, $8 }' "$work/pairs"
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
    echo "Benchmark pairs by the fastest of $repetitions repetitions, run in a random interleaving (on a"
    echo "shared machine the slower ones measure the neighbours), the start-up by the medians of"
    echo "$repetitions alternating runs of each program."
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) processors"
    echo "($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'); $(. /etc/os-release && echo "$PRETTY_NAME"), Release build)."
    echo
    cat "$work/table"
    cat <<'NOTES'

Instructions are callgrind's count of one iteration (`bench/instructions.sh`: the difference of
two runs of N and 2N iterations, which cancels the set-up); for the press over the socket,
strace's count of the system calls of the calculator's own process (`bench/syscalls.sh`). The
press under wine has no count: wine's programs do not run under valgrind.

Why each floor is the least work:

- **Tight floor** (`bench/tight_floor.h`): the texts of one event of the same mix (four
  bonuses, total, damage range, adjusted speed, twenty table cells) from the inputs as
  integers, each number written by `std::to_chars` into a fixed buffer and the ten columns
  copied from a table worked out before `main()` for every adjusted speed the lists give. Nothing
  is parsed, nothing remembered, nothing compared; `tests/tight_floor_test.cpp` holds its texts
  to the calculator's for every weapon at every speed increase of the list, for five characters.
  What Recalc does above it is the window's contract: texts kept as strings, the text before
  each write kept to tell the observer only what changed, the entry and the pick's own texts.
- **Recalc with nothing changed** has no floor of its own: it is reported so that the
  changed-texts figure hides no skipped work.
- **Qt key step**: the same key on the same slider, its signals blocked, and the three texts
  the step changes set straight into the same widgets with `setText` from strings made
  beforehand: what any window must do to show that step, with no session, core or fitting.
- **Qt painted step**: the same pair until the window has painted it; both paint the same widgets.
- **Qt start-up**: a plain `QWidget` of the window's size with one plain `QLabel` for every
  text the window draws in its first frame, in the same font at the same place, after the same
  font preparation; both programs stop their clock at the end of the first paint and end there
  (`bench/qt/startup_probe.cpp`), so neither counts its teardown.
- **Press over the socket**: six blocking write-and-read round trips of a query's 16 bytes and a
  reply's 12 over a socket pair to a process that only answers: no framing, no deadline, no
  decoding, no writes.
- **Press over the relay**: six round trips of the same sizes over the same socket pair to a program
  under wine (`bench/win32/relay_floor.cpp`) that asks the stand-in's window one `SendMessage`
  for each and writes back a reply's bytes: the relay's channel with none of its checks.
- **Press over window messages**: six `SendMessage` calls with the press's own messages to the
  same stand-in window (`bench/win32/press_bench.cpp`, which times both in turn).
- **Qt paste** (`bench/qt/bench_qt_paste`): Ctrl+A, Ctrl+V of a clipboard of 40,000 or
  1,000,000 digits and a Backspace after it, through the window, into the total box (no limit
  of its own), a weapon box, the speed box and the three-character strength box, checked to
  keep what the box keeps and to show the cut hint; against the same keys in a bare
  `QLineEdit` of the same limit, through its own paste.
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
  handled, against the same paste into a bare system `EDIT` in a window of its own that keeps
  the same 32,767 characters in the same font, in turn in one process under wine; medians of
  five of each, the ratio the median of the five runs' ratios.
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
