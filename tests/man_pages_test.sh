#!/bin/bash
# The man pages format without a warning, through man(1) as a user reads them and through
# groff with every warning on; zeltorix(1) names every command of the menu and every option
# that the editor's --help lists, and tavrin(1) every option of TAVRIN's.
set -euo pipefail
SOURCE=$1
BUILD=$2
fail() { echo "man_pages_test: FAIL: $*" >&2; exit 1; }

for page in "$SOURCE"/man/*.1; do
    out=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null) || fail "man -l $page: $out"
    [ -z "$out" ] || fail "man -l $page: $out"
    out=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff $page: $out"
    [ -z "$out" ] || fail "groff $page: $out"
done

# The page as read, one line each, with the hyphens as typed.
rendered() { MANWIDTH=200 man -l "$1" 2> /dev/null | col -b; }

page=$(rendered "$SOURCE/man/zeltorix.1")
section=$(awk '/^COMMANDS$/ {on = 1; next} /^[A-Z][A-Z ]+$/ {on = 0} on' <<< "$page")
[ -n "$section" ] || fail "zeltorix(1) has no COMMANDS section"
labels=$(grep -o '{"[A-Z][a-z]*", [a-z]*}' "$SOURCE/editor/app/commandtable.cpp" | sed 's/{"\([A-Za-z]*\)".*/\1/')
[ "$(wc -l <<< "$labels")" -eq 24 ] || fail "the command table did not read as 24 labels: $labels"
for label in $labels; do
    grep -q "^       $label\b" <<< "$section" || fail "zeltorix(1) COMMANDS does not describe $label"
done
# Each command in the menu's order: the entries' tags, as far as they are labels.
order=$(grep -o '^       [A-Z][a-z]*' <<< "$section" | tr -d ' ' | grep -Fx -f <(printf '%s\n' $labels) | tr '\n' ' ')
[ "$order" = "$(tr '\n' ' ' <<< "$labels")" ] || fail "zeltorix(1) COMMANDS is not in the menu's order: $order"

for program in zeltorix tavrin; do
    options=$(rendered "$SOURCE/man/$program.1" | awk '/^OPTIONS$/ {on = 1; next} /^[A-Z][A-Z ]+$/ {on = 0} on')
    for option in $("$BUILD/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -Eq -- "^       (-h, )?$option([=[ ]|\$)" <<< "$options" || fail "$program(1) OPTIONS has no entry for $option"
    done
done
# The file extensions zeltorix(1) names are spelled as the editor writes them, so that the
# files it describes are found under the names it gives.
extensions=$(grep -rhoE '"\.[A-Za-z]{3}"' "$SOURCE/editor" | tr -d '"' | sort -u)
for named in $(grep -oE '\.[A-Za-z]{3}\b' <<< "$page" | sort -u); do
    grep -qixF -- "$named" <<< "$extensions" || continue
    grep -qxF -- "$named" <<< "$extensions" || fail "zeltorix(1) names $named, the editor writes $(grep -ixF -- "$named" <<< "$extensions" | head -1)"
done

echo "man_pages_test: the pages format cleanly and describe every command and option"
