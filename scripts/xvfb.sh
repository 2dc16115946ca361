# shellcheck shell=bash
# Sourced by the scripts that need an X display of their own. xvfb_start gives
# this shell a private Xvfb, exports DISPLAY and installs xvfb_stop as the EXIT
# trap; a caller with more to tear down sets its own trap and calls xvfb_stop.
#
#   . scripts/xvfb.sh && xvfb_start [WIDTHxHEIGHTxDEPTH]
#
# Xvfb picks a free display number itself and writes it to -displayfd once it
# accepts clients, so two runs at the same moment never take the same display.

xvfb_start() {
  local screen=${1:-1280x1024x24} fifo number=
  fifo="$(mktemp -u "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")"
  mkfifo -m 600 "$fifo"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  trap xvfb_stop EXIT
  # The read ends when Xvfb writes its number, or with nothing when it exits.
  read -r -t 20 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "xvfb: could not start Xvfb" >&2
    xvfb_stop
    return 1
  fi
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY
}

xvfb_stop() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}
