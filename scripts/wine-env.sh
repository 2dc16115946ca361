# shellcheck shell=bash
# Sourced by the stages that run Windows programs under wine. wine_env_start
# gives this shell its own Xvfb display (scripts/xvfb.sh), a fresh wine prefix
# under build/ and a private TMPDIR, where its wineservers keep their
# directories (so that the Linux link, which tries every wine session of the
# user, sees this stage's sessions only); wine_env_add_prefix boots another
# prefix beside it and keeps its session running. All torn down by
# wine_env_stop (installed as an EXIT trap).
#
#   . scripts/wine-env.sh && wine_env_start
#
# Wine needs a display before its first command, or its windows stay
# invisible for the whole life of the wineserver; hence Xvfb comes first.

wine_env_start() {
  local root face replacement
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  . "$root/scripts/xvfb.sh"
  xvfb_start "${WINE_ENV_SCREEN:-1280x1024x24}" || return 1
  trap wine_env_stop EXIT

  WINE_ENV_TMPDIR="$(mktemp -d)"
  export TMPDIR="$WINE_ENV_TMPDIR"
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

# wine_env_add_prefix DIR: a fresh prefix at DIR with this stage's settings,
# its wineserver kept running (persistent) until wine_env_stop.
wine_env_add_prefix() {
  local prefix="$1"
  rm -rf "$prefix"
  mkdir -p "$prefix"
  WINE_ENV_EXTRA="${WINE_ENV_EXTRA:-} $prefix"
  WINEPREFIX="$prefix" wineboot -i >/dev/null 2>&1
  WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N \
    /f >/dev/null 2>&1
  WINEPREFIX="$prefix" wineserver -w
  WINEPREFIX="$prefix" wineserver -p
  WINEPREFIX="$prefix" wine cmd /c exit >/dev/null 2>&1
}

wine_env_stop() {
  local prefix
  for prefix in ${WINE_ENV_EXTRA:-}; do
    WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" wineserver -w >/dev/null 2>&1 || true
    rm -rf "$prefix"
  done
  WINE_ENV_EXTRA=
  if [ -n "${WINE_ENV_PREFIX:-}" ]; then
    WINEPREFIX="$WINE_ENV_PREFIX" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$WINE_ENV_PREFIX" wineserver -w >/dev/null 2>&1 || true
    rm -rf "$WINE_ENV_PREFIX"
    WINE_ENV_PREFIX=
  fi
  if [ -n "${WINE_ENV_TMPDIR:-}" ]; then
    rm -rf "$WINE_ENV_TMPDIR"
    WINE_ENV_TMPDIR=
  fi
  xvfb_stop
}
