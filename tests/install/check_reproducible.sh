#!/usr/bin/env bash
# One commit, two builds, the same bytes: the Windows .exe, the Windows archive
# and the relay that the Debian package carries, built twice from this source
# tree in two fresh build trees of different paths and time zones.
#   check_reproducible.sh SOURCE_DIR     (exits 77, skipped, without mingw-w64)
set -euo pipefail
source_dir=$(cd "$1" && pwd)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "no mingw-w64"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

trees=("$work/one" "$work/a/second/tree")
zones=(UTC Asia/Tokyo)
for i in 0 1; do
  tree=${trees[$i]}
  TZ=${zones[$i]} cmake --preset package-win64 -S "$source_dir" -B "$tree" >"$work/configure-$i.log" 2>&1 ||
    { cat "$work/configure-$i.log"; exit 1; }
  TZ=${zones[$i]} cmake --build "$tree" -j4 --target win64_zip tessaloom_relay >"$work/build-$i.log" 2>&1 ||
    { cat "$work/build-$i.log"; exit 1; }
done
for file in ui/win32/tessaloom_win32.exe assist/win32/tessaloom_relay.exe \
            "$(cd "${trees[0]}" && ls tessaloom-*-win64.zip)"; do
  if cmp "${trees[0]}/$file" "${trees[1]}/$file"; then
    echo "same bytes: $file ($(stat -c %s "${trees[0]}/$file") bytes)"
  else
    echo "FAIL: two builds give different $file"
    status=1
  fi
done
exit $status
