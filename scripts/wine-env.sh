# Sourced by the stages that run Windows programs under wine. wine_env_start
# gives this shell its own Xvfb display and a fresh wine prefix under build/,
# both torn down by wine_env_stop (installed as an EXIT trap).
#
#   . scripts/wine-env.sh && wine_env_start
#
# Wine needs a display before its first command, or its windows stay
# invisible for the whole life of the wineserver; hence Xvfb comes first.

wine_env_free_display() {
  local n
  for n in $(seq 90 199); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      echo "$n"
      return 0
    fi
  done
  return 1
}

wine_env_start() {
  local root display attempt tries face replacement
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  trap wine_env_stop EXIT

  # Another run may take the same free display at the same moment: then our
  # Xvfb exits and the next free number is tried.
  for attempt in 1 2 3 4 5; do
    display="$(wine_env_free_display)" || break
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    WINE_ENV_XVFB_PID=$!
    for tries in $(seq 100); do
      DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 && break 2
      kill -0 "$WINE_ENV_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    WINE_ENV_XVFB_PID=
  done
  if [ -z "${WINE_ENV_XVFB_PID:-}" ]; then
    echo "wine-env: could not start Xvfb" >&2
    return 1
  fi
  export DISPLAY=":$display"

  export WINEPREFIX="$root/build/wine-prefix-$$"
  export WINEDEBUG="${WINEDEBUG:--all}"
  # No Mono or Gecko installers: nothing here needs .NET or a browser.
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  WINE_ENV_PREFIX="$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w

  # Without a window manager, wine waits for one before showing a window.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  # The Japanese Gothic faces the windows name, mapped to the IPA fonts (the
  # names pass through a UTF-8 locale so that wine reads them right).
  while IFS='=' read -r face replacement; do
    LC_ALL=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
      /d "$replacement" /f </dev/null >/dev/null 2>&1
  done <<'FACES'
ＭＳ ゴシック=IPAGothic
ＭＳ Ｐゴシック=IPAPGothic
MS UI Gothic=IPAPGothic
FACES
  wineserver -w

  # A persistent wineserver, warmed once, spares every test program wine's
  # start-up and the wait for its background processes.
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1
  echo "wine-env: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
}

wine_env_stop() {
  if [ -n "${WINE_ENV_PREFIX:-}" ]; then
    WINEPREFIX="$WINE_ENV_PREFIX" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$WINE_ENV_PREFIX" wineserver -w >/dev/null 2>&1 || true
    rm -rf "$WINE_ENV_PREFIX"
    WINE_ENV_PREFIX=
  fi
  if [ -n "${WINE_ENV_XVFB_PID:-}" ]; then
    kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    WINE_ENV_XVFB_PID=
  fi
}
