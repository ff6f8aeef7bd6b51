#!/usr/bin/env bash
# Checks of the manual page: `man_page_check.sh renders <build dir> <source dir>` installs the
# build into a scratch prefix and renders the installed page with man's warnings on (any
# warning fails); `man_page_check.sh environment <source dir>` checks that every environment
# variable the program reads is described in its ENVIRONMENT section, and
# `man_page_check.sh commands <source dir> <ORV>` that every command of the program's --help
# text (made from its command table) is described in its COMMANDS section;
# `man_page_check.sh readme <source dir> <ORV>` that README.md shows that usage text as it is.
set -euo pipefail
mode=$1

# The tag lines (the line after each .TP) of section $2 of the page in source dir $1.
section_tags() {
  awk -v section="$2" '/^\.SH/{on = ($0 == ".SH " section); next} on && prev==".TP" {print} {prev=$0}' \
      "$1/man/ORV.1"
}
case "$mode" in
  renders)
    build=$2 src=$3
    prefix=$(mktemp -d)
    trap 'rm -rf "$prefix"' EXIT
    cmake --install "$build" --prefix "$prefix" >/dev/null
    page=$prefix/share/man/man1/ORV.1
    [ -f "$page" ] || { echo "not installed: $page" >&2; exit 1; }
    cmp "$page" "$src/man/ORV.1"
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
      echo "$warnings" >&2
      exit 1
    fi
    text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -E UTF-8 -l "$page" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" FILES; do
      grep -q "^$section\$" <<<"$text" || { echo "no section $section" >&2; exit 1; }
    done
    ;;
  environment)
    src=$2
    # The variables read by name anywhere in the program's layers.
    vars=$(grep -rhoE '(getenv|env|dir_from_env)\("[A-Z_]+"\)|\{"COMSPEC", "SHELL"\}' \
             "$src/src" "$src/dos" "$src/kit" "$src/term" --include='*.cpp' |
           grep -oE '"[A-Z_]+"' | tr -d '"' | sort -u)
    [ -n "$vars" ] || { echo "no variables found in the sources" >&2; exit 1; }
    # The tags of the ENVIRONMENT section (.TP, then the tag line).
    tags=$(section_tags "$src" ENVIRONMENT)
    missing=0
    for v in $vars; do
      if ! grep -qE "(^|[ \"])$v([ \",]|\$)" <<<"$tags"; then
        echo "ORV.1 does not describe $v" >&2
        missing=1
      fi
    done
    exit $missing
    ;;
  commands)
    src=$2 orv=$3
    # The commands of the usage text: its lines "  <name> ..." between "Commands:" and the
    # next empty line (continuation lines are indented further).
    cmds=$("$orv" --help | awk '/^Commands:$/{on=1; next} on && /^$/{on=0} on' |
           grep -oE '^  [a-z][a-z-]+' | grep -oE '[a-z][a-z-]+$' | sort -u)
    [ -n "$cmds" ] || { echo "no commands found in the usage text" >&2; exit 1; }
    # The tags of the COMMANDS section, fonts and escapes removed.
    tags=$(section_tags "$src" COMMANDS | sed -E 's/\\f[BIR]//g; s/\\-/-/g; s/^\.[A-Z]+ //')
    missing=0
    for c in $cmds; do
      if ! grep -qE "^$c( |\$)" <<<"$tags"; then
        echo "ORV.1 does not describe the command $c" >&2
        missing=1
      fi
    done
    exit $missing
    ;;
  readme)
    src=$2 orv=$3
    # README shows the usage text as --help prints it, up to its options: the block indented
    # by four that starts with its first line, up to the next line that is not indented.
    shown=$(awk '/^    Usage: ORV /{on=1} on && /^[^ ]/{exit} on' "$src/README.md" | sed 's/^    //')
    [ -n "$shown" ] || { echo "README.md shows no usage text" >&2; exit 1; }
    printed=$("$orv" --help | awk '{print} /^  --version /{exit}')
    if [ "$shown" != "$printed" ]; then
      diff <(echo "$printed") <(echo "$shown") >&2 || true
      echo "README.md's usage text (> lines) is not what ORV --help prints (< lines)" >&2
      exit 1
    fi
    ;;
  *)
    echo "man_page_check.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
