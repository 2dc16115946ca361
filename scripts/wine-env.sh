# shellcheck shell=bash
# Sourced by the stages that run Windows programs under wine. wine_env_start
# gives this shell its own Xvfb display (scripts/xvfb.sh) and a fresh wine
# prefix under build/, both torn down by wine_env_stop (installed as an EXIT trap).
#
#   . scripts/wine-env.sh && wine_env_start
#
# Wine needs a display before its first command, or its windows stay
# invisible for the whole life of the wineserver; hence Xvfb comes first.

wine_env_start() {
  local root face replacement
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  . "$root/scripts/xvfb.sh"
  xvfb_start 1280x1024x24 || return 1
  trap wine_env_stop EXIT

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
  xvfb_stop
}
