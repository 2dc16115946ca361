#!/usr/bin/env bash
# Every relative link of the README, CONTRIBUTING.md and docs/ names a file of
# the tree, and every #anchor a heading of its page, so a moved section never
# leaves a reader at a dead end:  check_links.sh SOURCE_DIR
set -euo pipefail
cd "$1"
# GitHub's anchor of a heading: lower case, punctuation gone, blanks to "-".
slug() { tr '[:upper:]' '[:lower:]' | sed -e 's/[^[:alnum:] _-]//g' -e 's/ /-/g'; }
anchors() { sed -n 's/^#\{1,6\} \(.*\)/\1/p' "$1" | slug; }
bad=0
for page in README.md CONTRIBUTING.md docs/*.md; do
  [ -f "$page" ] || continue
  dir=$(dirname "$page")
  while IFS= read -r link; do
    case "$link" in http://* | https://* | mailto:*) continue ;; esac
    file=${link%%#*}
    anchor=
    [ "$file" != "$link" ] && anchor=${link#*#}
    target=$page
    [ -n "$file" ] && target="$dir/$file"
    if [ ! -e "$target" ]; then
      echo "$page: link to a missing file: $link" >&2
      bad=1
    elif [ -n "$anchor" ] && ! anchors "$target" | grep -qxF "$anchor"; then
      echo "$page: link to a missing heading: $link" >&2
      bad=1
    fi
  done < <(grep -o '\]([^)]*)' "$page" | sed -e 's/^](//' -e 's/)$//')
done
exit "$bad"
