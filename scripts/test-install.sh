#!/usr/bin/env bash
# The Debian package from the default build: made by CPack, checked by lintian,
# unpacked into a scratch root and started there (tests labelled "package").
# The Windows archive is checked in the wine stage, where wine runs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default
ctest --preset default -L package
