#!/usr/bin/env bash
# The commands install what their lists say and nothing else: run.sh the run
# list alone (the relay's one cross-compiler, but no wine and no clang),
# package.sh the run and package lists, test.sh all three, with the i386
# architecture wine32:i386 needs added only by test.sh. Each runs on
# a copy of the scripts where nothing counts as installed, apt-get only writes
# down what it was asked for, and the build and the window are stand-ins.
#   check_package_lists.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

packages() {  # the packages of the named lists, one a line, in order
  local list
  for list in "$@"; do
    sed -e 's/#.*//' -e 's/[[:space:]]//g' "$source_dir/scripts/packages-$list.txt" | grep -v '^$'
  done
}

# Nothing written twice: within a list or across them.
duplicates=$(packages run package test | sort | uniq -d)
[ -z "$duplicates" ] || fail "listed more than once: $duplicates"
for pkg in wine wine64 clang lintian xvfb; do
  packages test | grep -qx -- "$pkg" || fail "$pkg is not in the test list"
done
# CPack's dpkg-shlibdeps needs file, the Windows archive mingw-w64 and zip.
for pkg in dpkg-dev file g++-mingw-w64-x86-64 zip; do
  packages package | grep -qx -- "$pkg" || fail "$pkg is not in the package list"
done
# The window that run.sh builds does "data get" through its 32-bit relay; the
# wine it runs under is the player's, and the 32-bit prefix's is the tests'.
packages run | grep -qx g++-mingw-w64-i686-posix || fail "the relay's compiler is not in the run list"
wine_in_run=$(packages run | grep '^wine' || true)
[ -z "$wine_in_run" ] || fail "the run list installs wine: $wine_in_run"
packages test | grep -qx 'wine32:i386' || fail "wine32:i386 is not in the test list"

mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$APT_LOG"
STUB
# dpkg of an amd64 machine without foreign architectures, writing down any
# architecture it is asked to add.
cat >"$work/bin/dpkg" <<'STUB'
#!/bin/sh
case "$1" in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) ;;
  *) echo "dpkg $*" >>"$APT_LOG" ;;
esac
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
for tool in cmake cpack; do
  printf '#!/bin/sh\nexit 0\n' >"$work/bin/$tool"
done
chmod +x "$work/bin"/*

# What the command asked apt-get to install, one package a line, into $work/asked.
ask() {  # SCRIPT
  local copy="$work/copy-$1" script=$1
  rm -rf "$copy"
  mkdir -p "$copy/scripts" "$copy/build/default/ui/qt"
  cp "$source_dir/scripts/$script" "$source_dir/scripts/setup.sh" \
     "$source_dir"/scripts/packages-*.txt "$source_dir"/scripts/*.awk "$copy/scripts/"
  # The window and a test stage that pass at once.
  printf '#!/bin/sh\nexit 0\n' | tee "$copy/build/default/ui/qt/tessaloom" \
    >"$copy/scripts/test-native.sh"
  chmod +x "$copy/build/default/ui/qt/tessaloom" "$copy/scripts/test-native.sh"
  : >"$work/apt.log"
  PATH="$work/bin:$PATH" APT_LOG="$work/apt.log" DISPLAY=:99 "$copy/scripts/$script" \
    >"$work/out.log" 2>&1 || { cat "$work/out.log"; fail "$script ended with an error"; }
  { grep '^install ' "$work/apt.log" || true; } | sed 's/.* --no-install-recommends //' |
    tr ' ' '\n' | grep -v '^$' >"$work/asked" || true
  { grep '^dpkg --add-architecture ' "$work/apt.log" || true; } | sed 's/^dpkg --add-architecture //' \
    >"$work/architectures"
}

ask run.sh
[ "$(cat "$work/asked")" = "$(packages run)" ] ||
  fail "run.sh asked for: $(tr '\n' ' ' <"$work/asked"); its list is: $(packages run | tr '\n' ' ')"
for pkg in $(packages test); do
  grep -qx -- "$pkg" "$work/asked" && fail "run.sh installs the test package $pkg"
done
[ ! -s "$work/architectures" ] || fail "run.sh adds the architecture $(cat "$work/architectures")"

ask package.sh
[ "$(cat "$work/asked")" = "$(packages run package)" ] ||
  fail "package.sh asked for: $(tr '\n' ' ' <"$work/asked"); its lists are: $(packages run package | tr '\n' ' ')"
[ ! -s "$work/architectures" ] || fail "package.sh adds the architecture $(cat "$work/architectures")"

ask test.sh
[ "$(cat "$work/asked")" = "$(packages run package test)" ] ||
  fail "test.sh asked for: $(tr '\n' ' ' <"$work/asked"); its lists are: $(packages run package test | tr '\n' ' ')"
[ "$(cat "$work/architectures")" = i386 ] ||
  fail "test.sh added the architectures '$(cat "$work/architectures")', not i386 (wine32:i386)"

# A list that does not exist, or none at all, is a mistake, not an empty install.
for args in "" "nosuchlist"; do
  # shellcheck disable=SC2086
  if PATH="$work/bin:$PATH" APT_LOG="$work/apt.log" "$source_dir/scripts/setup.sh" $args \
     >/dev/null 2>&1; then
    fail "setup.sh '$args' succeeded"
  fi
done
exit $status
