#!/usr/bin/env bash
# Makes what a player installs, into build/package/: the Debian package (with
# tessaloom_relay.exe, cross-built for wine) and the Windows archive. Installs
# what that needs first (scripts/packages-run.txt and packages-package.txt).
# Every time in them is the commit's (SOURCE_DATE_EPOCH, when not given), and
# the umask is Debian's (dpkg-buildpackage's 0022), so that one commit gives
# the same bytes whoever makes them.
set -euo pipefail
cd "$(dirname "$0")/.."
umask 0022
scripts/setup.sh run package
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
cmake --preset package
cmake --build --preset package
cpack -G DEB --config build/package/CPackConfig.cmake -B build/package
cmake --preset package-win64
cmake --build --preset package-win64
cmake -E copy build/package-win64/tessaloom-*-win64.zip build/package/
echo "package: the .deb and the .zip are in build/package/"
