#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the desktop integration:
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

app_id=io.github.tessaloom.Tessaloom
status=0
for file in bin/tessaloom share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$app_id.svg; do
  if [ ! -f "$prefix/$file" ]; then
    echo "missing after install: $file"
    status=1
  fi
done
[ -x "$prefix/bin/tessaloom" ] || { echo "bin/tessaloom is not executable"; status=1; }
# The relay for wine where the installed program looks for it, whatever the
# prefix, when this build made one; and nothing in the program of this
# checkout, which the installed program could otherwise look into.
if [ -f "$build/ui/libexec/tessaloom/tessaloom_relay.exe" ] &&
   [ ! -f "$prefix/libexec/tessaloom/tessaloom_relay.exe" ]; then
  echo "missing after install: libexec/tessaloom/tessaloom_relay.exe"
  status=1
fi
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
if strings "$prefix/bin/tessaloom" | grep -F -e "$source_dir" -e "$(cd "$build" && pwd)"; then
  echo "bin/tessaloom holds a path of this checkout"
  status=1
fi
# The menu entry must name the installed binary and icon.
grep -qx "Exec=tessaloom" "$prefix/share/applications/$app_id.desktop" || status=1
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" || status=1

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app_id.desktop" || status=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || status=1
fi
exit $status
