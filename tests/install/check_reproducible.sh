#!/usr/bin/env bash
# One commit, two builds, the same bytes: the Debian package, the relay it
# carries, the Windows .exe and the Windows archive, each made by
# scripts/package.sh in two clones of this source tree (its changes not yet
# committed copied over) at different paths, checked out and built under
# different time zones and umasks (022 and 002); and lintian on the package as
# it ships.
#   check_reproducible.sh SOURCE_DIR     (exits 77, skipped, without mingw-w64)
set -euo pipefail
source_dir=$(cd "$1" && pwd)
for compiler in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
  command -v "$compiler" >/dev/null || { echo "no $compiler"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

trees=("$work/one" "$work/a/second/tree")
zones=(UTC Asia/Tokyo)
masks=(0022 0002)
for i in 0 1; do
  tree=${trees[$i]}
  (
    umask "${masks[$i]}"
    mkdir -p "$(dirname "$tree")"
    git clone -q --no-hardlinks "$source_dir" "$tree"
    # What is not committed yet, so that the test holds for the tree it runs
    # in; the files get the time of this copy, as a checkout's do (-m).
    git -C "$source_dir" ls-files -z -c -o --exclude-standard |
      (cd "$source_dir" && xargs -0 -r sh -c 'for f; do [ -f "$f" ] && printf "%s\0" "$f"; done' sh) |
      tar -C "$source_dir" --null -T - -cf - | tar -C "$tree" -xmf -
    cd "$tree"
    env -u SOURCE_DATE_EPOCH TZ="${zones[$i]}" CMAKE_BUILD_PARALLEL_LEVEL=4 scripts/package.sh \
      >"$work/build-$i.log" 2>&1
  ) || { tail -n 40 "$work/build-$i.log"; echo "FAIL: the build in ${trees[$i]}"; exit 1; }
done

one=${trees[0]}
files=("$(cd "$one" && ls build/package/tessaloom_*.deb)"
       "$(cd "$one" && ls build/package/tessaloom-*-win64.zip)"
       build/package/relay-win32/assist/win32/tessaloom_relay.exe
       build/package-win64/ui/win32/tessaloom_win32.exe)
for file in "${files[@]}"; do
  if cmp "$one/$file" "${trees[1]}/$file"; then
    echo "same bytes: $file ($(stat -c %s "$one/$file") bytes)"
    continue
  fi
  echo "FAIL: two builds give different $file"
  status=1
  if [[ $file == *.deb ]]; then
    # Which member differs, and how its files are listed.
    for i in 0 1; do
      mkdir -p "$work/ar-$i"
      (cd "$work/ar-$i" && ar x "${trees[$i]}/$file")
      ar tv "${trees[$i]}/$file"
    done
    for member in debian-binary control.tar.gz data.tar.gz; do
      cmp -s "$work/ar-0/$member" "$work/ar-1/$member" || echo "  differs: $member"
    done
    diff <(tar tvzf "$work/ar-0/data.tar.gz") <(tar tvzf "$work/ar-1/data.tar.gz") || true
  fi
done
# The package as it ships (install_deb lints the default build's): every tag
# down to the pedantic ones fails, but those the overrides file names.
deb="$one/${files[0]}"
if command -v lintian >/dev/null; then
  lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" \
    >"$work/lintian.log" 2>&1 || { status=1; echo "FAIL: lintian reported tags"; }
  grep -v 'running with root privileges' "$work/lintian.log" || true
fi
exit $status
