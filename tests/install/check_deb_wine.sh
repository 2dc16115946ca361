#!/usr/bin/env bash
# "data get" of the installed package reaching the assistant under wine, as a
# player who starts the calculator from the menu sees it: the .deb made by
# CPack from the build, unpacked into a scratch root and started from there
# without WINEPREFIX and with a home of its own (no ~/.wine), with the
# stand-in assistant's Win32 window in a wine session of its own prefix;
# alone, and with a second, empty session beside it; and the 32-bit stand-in
# in a 32-bit prefix (WINEARCH=win32), made here, where only a 32-bit relay
# can start; there also the window as scripts/run.sh builds it. A relay
# planted where the program takes it from, writable by its group or owned by
# another user, is refused and nothing is asked.
#   check_deb_wine.sh BUILD_DIR STANDIN_EXE STANDIN32_EXE
# Run by the wine stage (scripts/test-wine.sh), which gives it the display,
# the private TMPDIR and the two 64-bit prefixes ($WINEPREFIX and
# $TESSALOOM_SECOND_PREFIX); elsewhere it is skipped (77).
set -euo pipefail
[ -n "${TESSALOOM_WINE_STAGE:-}" ] && [ -n "${TESSALOOM_SECOND_PREFIX:-}" ] || {
  echo "run by scripts/test-wine.sh"
  exit 77
}
build=$(cd "$1" && pwd)
standin=$2
standin32=$3
stage_prefix=$WINEPREFIX
second_prefix=$TESSALOOM_SECOND_PREFIX
work=$(mktemp -d)
prefix32="$work/prefix-win32"
app_pid=
standin_pid=
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "$standin_pid" ] || kill "$standin_pid" 2>/dev/null || true
  if [ -d "$prefix32" ]; then
    WINEPREFIX="$prefix32" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$prefix32" wineserver -w >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pkg/tessaloom_*.deb)
root="$work/root"
dpkg -x "$deb" "$root"
relay="$root/usr/libexec/tessaloom/tessaloom_relay.exe"
[ -f "$relay" ] || { echo "FAIL: no relay in $(basename "$deb")"; exit 1; }
[ -f "$standin32" ] || { echo "FAIL: no 32-bit stand-in '$standin32' (tessaloom_standin32)"; exit 1; }
mkdir -m 700 "$work/home" "$work/run"

# The stand-in's window in the session of a prefix (a liveness guard, not a
# measurement, for its "ready"): start_standin PREFIX [EXE].
start_standin() {
  WINEPREFIX="$1" wine "${2:-$standin}" --str 110 --int 95 --dex 85 --anatomy 100.0 --tactics 120.0 \
    --lumberjacking 95.5 >"$work/standin.log" 2>/dev/null &
  standin_pid=$!
  for _ in $(seq 300); do
    grep -q '^ready' "$work/standin.log" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "FAIL: the stand-in did not start in $1"
  exit 1
}
stop_standin() {
  kill "$standin_pid" 2>/dev/null || true
  wait "$standin_pid" 2>/dev/null || true
  standin_pid=
}

# The installed program, as the menu starts it: no WINEPREFIX, a home
# without ~/.wine, no assistant socket; or the build's window (PROGRAM).
start_app() {
  env -u WINEPREFIX HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb \
    "${1:-$root/usr/bin/tessaloom}" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Tessaloom ver0.2$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { cat "$work/app.log"; echo "FAIL: the window did not open"; exit 1; }
  # The lookup runs in the background while the window opens; it has ended
  # long before this (wine's first start of the relay takes about a second).
  sleep 4
}
stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

# Presses "data get" from the keyboard (Tab to the button, the 15th control
# of the tab order, and space), then copies what has the focus: the window's
# results, whose first line holds the six boxes, or the message box's text.
press_and_copy() {
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers --delay 30 $(printf 'Tab %.0s' $(seq 14)) space
  sleep 3
  copy_focused
}
copy_focused() {
  xdotool key --clearmodifiers ctrl+c
  sleep 0.5
  xclip -o -selection clipboard 2>/dev/null || true
}

filled="STR 110  DEX 85  INT 95  TAC 120  ANA 100  LBJ 95"
expect_filled() {
  local copied
  copied=$(press_and_copy)
  [ "$(head -n 1 <<<"$copied")" = "$filled" ] || fail "$1: the six boxes after the press: $copied"
}

# Alone: the second session ended for this case.
WINEPREFIX="$second_prefix" wineserver -k || true
WINEPREFIX="$second_prefix" wineserver -w || true
start_standin "$stage_prefix"
start_app
expect_filled "one session"
stop_app

# With a second, empty session beside it; and the other way round.
WINEPREFIX="$second_prefix" wineserver -p </dev/null >/dev/null 2>&1
WINEPREFIX="$second_prefix" wine cmd /c exit </dev/null >/dev/null 2>&1
start_app
expect_filled "beside an empty session"
stop_app
stop_standin
start_standin "$second_prefix"
start_app
expect_filled "in the second of two sessions"
stop_app
stop_standin

# The 32-bit stand-in in a 32-bit prefix, beside the two 64-bit sessions, as a
# player runs the 32-bit game and assistant: wine64 cannot start anything
# there, "wine" starts the 32-bit relay.
WINEARCH=win32 WINEPREFIX="$prefix32" wineboot -i >/dev/null 2>&1
WINEPREFIX="$prefix32" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
  >/dev/null 2>&1
# The registry is written when the session ends.
WINEPREFIX="$prefix32" wineserver -w
grep -qx '#arch=win32' "$prefix32/system.reg" 2>/dev/null ||
  { echo "FAIL: no 32-bit prefix could be made (is wine32:i386 installed?)"; exit 1; }
WINEPREFIX="$prefix32" wineserver -p </dev/null >/dev/null 2>&1
WINEPREFIX="$prefix32" wine cmd /c exit </dev/null >/dev/null 2>&1
start_standin "$prefix32" "$standin32"
start_app
expect_filled "the 32-bit stand-in in a 32-bit prefix"
stop_app
# The window as scripts/run.sh builds it, with the relay beside it in the
# build tree.
start_app "$build/ui/qt/tessaloom"
expect_filled "the build's window, the 32-bit stand-in in a 32-bit prefix"
stop_app
stop_standin
start_standin "$second_prefix"

# A planted relay: writable by its group, then owned by another user. The
# press says the assistant is not running (its message box) and changes
# nothing; the reason it gives is the relay check's, tested on its own.
for plant in "chmod g+w" "chown nobody"; do
  cp -p "$relay" "$work/relay.kept"
  $plant "$relay"
  start_app
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers --delay 30 $(printf 'Tab %.0s' $(seq 14))
  before=$(copy_focused)
  xdotool key --clearmodifiers space
  # The message box, captioned TSLMP (a liveness guard, not a measurement).
  box=
  for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^TSLMP$' 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -n "$box" ]; then
    # The one message box a press shows: "UOAが起動していません".
    xdotool windowfocus --sync "$box" key --clearmodifiers Return
    sleep 0.5
  else
    fail "$plant: the press showed no message box"
  fi
  xdotool windowfocus --sync "$window"
  after=$(copy_focused)
  [ "$after" = "$before" ] || fail "$plant: the boxes changed: $after"
  stop_app
  mv "$work/relay.kept" "$relay"
done
stop_standin
[ "$status" -eq 0 ] && echo "the installed program's data get reaches the assistant under wine"
exit $status
