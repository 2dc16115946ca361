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
