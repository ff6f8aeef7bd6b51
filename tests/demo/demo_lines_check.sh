#!/usr/bin/env bash
# `demo_lines_check.sh <demo script>`: every line the script echoes that holds no variable
# (its fixed texts) is at most 80 characters long, so that none wraps on an 80-column terminal.
set -euo pipefail
script=$1
[ -f "$script" ] || { echo "no such script: $script" >&2; exit 1; }
long=$(sed -n 's/^[[:space:]]*echo "\([^"$]*\)"$/\1/p' "$script" | awk 'length($0) > 80')
checked=$(sed -n 's/^[[:space:]]*echo "\([^"$]*\)"$/\1/p' "$script" | wc -l)
if [ "$checked" -eq 0 ]; then
  echo "no fixed echo lines found in $script" >&2
  exit 1
fi
if [ -n "$long" ]; then
  echo "lines longer than 80 characters:" >&2
  echo "$long" >&2
  exit 1
fi
