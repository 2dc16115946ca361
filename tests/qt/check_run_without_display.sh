#!/usr/bin/env bash
# Without a display the run command still installs and builds what it promises,
# then says so in one line and fails; it advises xvfb-run only where it exists.
# Runs a copy of the script with setup.sh and cmake as stand-ins that write
# down what they were asked.
#   check_run_without_display.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

mkdir -p "$work/copy/scripts" "$work/bin" "$work/xvfb"
cp "$source_dir/scripts/run.sh" "$work/copy/scripts/"
printf '#!/bin/sh\necho "setup $*" >>"$STEPS"\n' >"$work/copy/scripts/setup.sh"
printf '#!/bin/sh\necho "cmake $*" >>"$STEPS"\n' >"$work/bin/cmake"
printf '#!/bin/sh\nexit 0\n' >"$work/xvfb/xvfb-run"
chmod +x "$work/copy/scripts/setup.sh" "$work/bin/cmake" "$work/xvfb/xvfb-run"
# The tools run.sh itself uses, and nothing else of the system's PATH.
for tool in bash env dirname; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done

for with_xvfb in no yes; do
  path="$work/bin"
  [ "$with_xvfb" = no ] || path="$work/xvfb:$path"
  : >"$work/steps"
  rc=0
  out=$(env -i PATH="$path" STEPS="$work/steps" HOME="$work" bash "$work/copy/scripts/run.sh" 2>&1) ||
    rc=$?
  [ "$rc" -ne 0 ] || fail "xvfb-run $with_xvfb: ended with 0 without a display"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "xvfb-run $with_xvfb: not one line: $out"
  [[ $out == "run: built build/default/ui/qt/tessaloom, but there is no display"* ]] ||
    fail "xvfb-run $with_xvfb: $out"
  expected=$'setup run\ncmake --preset default\ncmake --build --preset default --target tessaloom'
  [ "$(cat "$work/steps")" = "$expected" ] ||
    fail "xvfb-run $with_xvfb: did not install and build first: $(cat "$work/steps")"
  if [ "$with_xvfb" = yes ]; then
    [[ $out == *"xvfb-run -a scripts/run.sh" ]] || fail "no xvfb-run advice where it exists: $out"
  else
    [[ $out != *xvfb-run* ]] || fail "xvfb-run advised where it is not installed: $out"
  fi
done
exit $status
