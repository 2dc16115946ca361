#!/usr/bin/env bash
# Makes what a player installs, into build/package/: the Debian package (with
# tessaloom_relay.exe, cross-built for wine) and the Windows archive. Installs
# what that needs first (scripts/packages-run.txt and packages-package.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run package
cmake --preset package
cmake --build --preset package
cpack -G DEB --config build/package/CPackConfig.cmake -B build/package
cmake --preset package-win64
cmake --build --preset package-win64
cmake -E copy build/package-win64/tessaloom-*-win64.zip build/package/
echo "package: the .deb and the .zip are in build/package/"
