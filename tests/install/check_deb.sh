#!/usr/bin/env bash
# The Debian package as a player installs it: made by CPack from the build,
# checked by lintian, unpacked into a scratch root, its files and version
# checked, its desktop entry and metainfo validated, and its binary started.
#   check_deb.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
app_pid=
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  ! declare -F xvfb_stop >/dev/null || xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# Made under umask 002, as many a player's shell has it: the modes checked
# below must not follow it.
(umask 0002 && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
version=$(sed -n 's/^#define TESSALOOM_VERSION_STRING "\(.*\)"$/\1/p' \
  "$build/generated/tessaloom/version.h")
deb="$work/pkg/tessaloom_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work/pkg"; echo "FAIL: no $(basename "$deb")"; exit 1; }
echo "package: $(basename "$deb")"

# Every tag fails, down to the pedantic ones, but those the package's
# overrides file names, each with its reason (data/debian/lintian-overrides).
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" \
  >"$work/lintian.log" 2>&1 || fail "lintian reported tags"
grep -v 'running with root privileges' "$work/lintian.log" || true

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
  fail "package version $(dpkg-deb -f "$deb" Version), the program's $version"
# Worked out by dpkg-shlibdeps from the binary, so the Qt libraries are there.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# Without a Japanese face every caption is drawn as boxes.
grep -q "fonts-ipafont-gothic | fonts-noto-cjk" <<<"$depends" || fail "Depends lacks the fonts"

# A game's menu entry, filed with the games.
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section $(dpkg-deb -f "$deb" Section), not games"
# The relay "data get" starts under wine, in the package's own libexec
# directory, root's and writable by root alone, as the window requires.
relay_entry=$(dpkg -c "$deb" | awk '$NF == "./usr/libexec/tessaloom/tessaloom_relay.exe"')
[ -n "$relay_entry" ] || fail "dpkg -c lists no ./usr/libexec/tessaloom/tessaloom_relay.exe"
read -r mode owner _ <<<"$relay_entry"
[ "$mode" = "-rw-r--r--" ] && [ "$owner" = root/root ] ||
  fail "the relay is $mode $owner, not -rw-r--r-- root/root"

root="$work/root"
dpkg -x "$deb" "$root"
# A 32-bit Windows console program, which runs in 32-bit and 64-bit wine
# prefixes alike, stripped: no symbol table, no debug information.
relay_kind=$(file -b "$root/usr/libexec/tessaloom/tessaloom_relay.exe")
grep -q '^PE32 executable (console) Intel 80386' <<<"$relay_kind" ||
  fail "the relay is no 32-bit Windows console program: $relay_kind"
if command -v i686-w64-mingw32-objdump >/dev/null; then
  sections=$(i686-w64-mingw32-objdump -h "$root/usr/libexec/tessaloom/tessaloom_relay.exe" |
    awk '$2 ~ /^\.debug/ {print $2}')
  [ -z "$sections" ] || fail "the relay carries debug information: $sections"
  i686-w64-mingw32-nm "$root/usr/libexec/tessaloom/tessaloom_relay.exe" 2>&1 | grep -q 'no symbols' ||
    fail "the relay carries a symbol table"
  # Windows' own DLLs only: wine has no mingw-w64 runtime to give it.
  dlls=$(i686-w64-mingw32-objdump -p "$root/usr/libexec/tessaloom/tessaloom_relay.exe" |
    sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
  [ "$dlls" = "kernel32.dll msvcrt.dll user32.dll " ] || fail "the relay needs the DLLs $dlls"
fi
# Nothing Debian's dh_strip would remove: the compilers' notes (.comment).
! readelf -S "$root/usr/bin/tessaloom" | grep -q '\.comment' || fail "/usr/bin/tessaloom keeps .comment"
# Every directory 0755 and every file 0644 (the program 0755), whatever the
# umask the package was made under: the program refuses a relay that others
# could change.
odd_modes=$(dpkg -c "$deb" | awk '($1 ~ /^d/ && $1 != "drwxr-xr-x") ||
  ($1 ~ /^-/ && $1 != "-rw-r--r--" && $NF != "./usr/bin/tessaloom") {print $1, $NF}')
[ -z "$odd_modes" ] || fail "modes other than 0755 and 0644: $odd_modes"
# Nothing of the machine it was made on: no path of the build or source tree
# that the installed program could look into.
for tree in "$build" "$source_dir"; do
  found=$(strings "$root/usr/bin/tessaloom" | grep -F -- "$tree" | head -n 3 || true)
  [ -z "$found" ] || fail "/usr/bin/tessaloom holds the build machine's $tree: $found"
done
app_id=io.github.tessaloom.Tessaloom
for file in bin/tessaloom share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$app_id.svg share/man/man1/tessaloom.1.gz \
            share/doc/tessaloom/copyright share/doc/tessaloom/changelog.gz \
            share/icons/hicolor/{32x32,48x48,256x256}/apps/$app_id.png \
            libexec/tessaloom/tessaloom_relay.exe; do
  [ -f "$root/usr/$file" ] || fail "not in the package: /usr/$file"
done
[ -x "$root/usr/bin/tessaloom" ] || fail "/usr/bin/tessaloom is not executable"
other=$(cd "$root" && find . -type f ! -path './usr/*')
[ -z "$other" ] || fail "files outside /usr: $other"

# The licence, and the version in the metainfo and the changelog.
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "metainfo names no MIT licence"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
zcat "$root/usr/share/doc/tessaloom/changelog.gz" | head -n 1 | grep -q "^tessaloom ($version)" ||
  fail "changelog does not start with $version"
copyright="$root/usr/share/doc/tessaloom/copyright"
grep -qx "License: Expat" "$copyright" || fail "copyright names no Expat (MIT) licence"
diff <(sed -n '/^License:/,$p' "$copyright" | tail -n +2 | sed -e 's/^ //' -e 's/^\.$//') \
     <(cat "$source_dir/LICENSE") >/dev/null || fail "copyright does not hold LICENSE whole"

desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop entry"
# The desktop matches the running window to its entry by the window's class.
startup_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
[ -n "$startup_class" ] || fail "the desktop entry has no StartupWMClass"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "metainfo"; }

# The installed binary starts offscreen and is still running after a few
# seconds (timeout's 124); a missing library or plugin ends it at once.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
rc=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/tessaloom" >"$work/offscreen.log" 2>&1 || rc=$?
[ "$rc" -eq 124 ] || { cat "$work/offscreen.log"; fail "offscreen: ended with $rc before 3 s"; }

# On a private X display it maps its window with the caption a player sees.
. "$source_dir/scripts/xvfb.sh"
xvfb_start 640x360x24
trap cleanup EXIT
QT_QPA_PLATFORM=xcb "$root/usr/bin/tessaloom" >"$work/xcb.log" 2>&1 &
app_pid=$!
shown=
# A liveness guard for a slow machine, not a measurement.
for _ in $(seq 200); do
  if xwininfo -name "Tessaloom ver0.2" 2>/dev/null | grep -q 'Map State: IsViewable'; then
    shown=yes
    break
  fi
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$shown" ] || { cat "$work/xcb.log"; fail "no window \"Tessaloom ver0.2\" on $DISPLAY"; }
# The class the desktop entry's StartupWMClass names is the window's own
# (WM_CLASS is the instance, then the class).
wm_class=$(xprop -name "Tessaloom ver0.2" WM_CLASS 2>&1 || true)
[[ $wm_class == *", \"$startup_class\"" ]] ||
  fail "the window's class is not $startup_class: $wm_class"
exit $status
