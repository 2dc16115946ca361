#!/usr/bin/env bash
# Installs the Debian packages of the named lists that are missing; quick when
# all are present:  scripts/setup.sh run [test]
# Each name is a list scripts/packages-NAME.txt, one package a line; a package
# of another architecture (wine32:i386) has that architecture added first.
set -euo pipefail
cd "$(dirname "$0")/.."
(($#)) || { echo "setup: name the package lists, e.g. scripts/setup.sh run test" >&2; exit 2; }
wanted=()
for list in "$@"; do
  file="scripts/packages-$list.txt"
  [ -f "$file" ] || { echo "setup: no list $file" >&2; exit 2; }
  mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$file" | grep -v '^$')
done
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
    if [ "$arch" != "$(dpkg --print-architecture)" ] &&
       ! dpkg --print-foreign-architectures | grep -qx -- "$arch"; then
      echo "setup: adding the architecture $arch"
      "${sudo_cmd[@]}" dpkg --add-architecture "$arch"
    fi
  done
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
