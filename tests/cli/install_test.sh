#!/bin/bash
# Installs the build into a scratch prefix and runs the installed programs from another
# directory, with an empty user data directory: the default font and library must be found
# in the prefix's share/zeltorix, also after the installed tree is moved.
set -euo pipefail
BUILD=$1
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
PREFIX=$SCRATCH/prefix
fail() { echo "install_test: FAIL: $*" >&2; exit 1; }
# The keys that move the menu highlight from Drlin, the first item, down to an item, found by
# its name in the one command table.
menu_moves() {
    local row
    row=$(grep -o '{"[A-Za-z]*", ' "$(dirname "$0")/../../editor/app/commandtable.cpp" |
          grep -n -x "{\"$1\", " | cut -d: -f1)
    [ -n "$row" ] || fail "the menu has no item $1"
    [ "$row" -eq 1 ] || printf '<Down*%d> ' $((row - 1))
}

cmake --install "$BUILD" --prefix "$PREFIX" > "$SCRATCH/install.log" || fail "cmake --install: $(cat "$SCRATCH/install.log")"
for f in bin/zeltorix bin/tavrin bin/zeltorix-cli lib/zeltorix/libzeltorix-pages.so share/zeltorix/linechar.fon share/zeltorix/electron.sym \
         share/zeltorix/examples/amplifier.PIC \
         share/man/man1/zeltorix.1 share/man/man1/tavrin.1 share/man/man1/zeltorix-cli.1 \
         share/applications/zeltorix.desktop share/icons/hicolor/scalable/apps/zeltorix.svg; do
    [ -e "$PREFIX/$f" ] || fail "$f was not installed"
done
for p in zeltorix tavrin zeltorix-cli; do
    [ -x "$PREFIX/bin/$p" ] || fail "bin/$p is not executable"
done
cmp -s "$PREFIX/share/zeltorix/examples/amplifier.PIC" "$(dirname "$0")/../../data/examples/amplifier.PIC" ||
    fail "the installed example drawing differs from data/examples/amplifier.PIC"
if command -v groff > /dev/null; then
    for m in "$PREFIX"/share/man/man1/*.1; do
        out=$(groff -man -Tutf8 -ww -z "$m" 2>&1) || fail "$m does not format"
        [ -z "$out" ] || fail "$m: $out"
    done
fi
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$PREFIX/share/applications/zeltorix.desktop" || fail "the desktop entry is not valid"
fi

# Runs the installed programs in a fresh directory far from the build and the prefix.
run_programs() {
    local prefix=$1 work
    work=$(mktemp -d "$SCRATCH/work.XXXXXX")
    mkdir "$work/xdg"
    cd "$work"
    export XDG_DATA_HOME=$work/xdg
    for p in zeltorix tavrin zeltorix-cli; do
        "$prefix/bin/$p" --version | grep -q "^$p " || fail "$p --version"
    done
    # The editor starts (font and library found), draws a line and saves it.
    set +e
    printf '<Enter> <Enter> <Right*5> <Enter> <Esc> %s<Enter> D WIRE <Enter>' "$(menu_moves Save)" |
        "$prefix/bin/zeltorix" --video=headless --printer=/dev/null 2> editor.err
    rc=$?
    set -e
    [ "$rc" -eq 2 ] || fail "the installed editor ended with $rc: $(cat editor.err)"
    [ -s WIRE.PIC ] || fail "the installed editor saved no drawing"
    "$prefix/bin/zeltorix-cli" dump WIRE.PIC | grep -q '^line 1 x1=150 y1=168 x2=200 y2=168 orientation=1$' ||
        fail "zeltorix-cli dump of the saved drawing"
    # export and plot find the library and font in the prefix; TAVRIN prints the plot file.
    "$prefix/bin/zeltorix-cli" export WIRE.PIC -o wire.png --dpi 50 || fail "zeltorix-cli export"
    [ -s wire.png ] || fail "zeltorix-cli export wrote no picture"
    "$prefix/bin/zeltorix-cli" export "$prefix/share/zeltorix/examples/amplifier.PIC" -o amp.png --dpi 50 &&
        [ -s amp.png ] || fail "zeltorix-cli export of the installed example drawing"
    "$prefix/bin/zeltorix-cli" plot WIRE.PIC --device hpgl --orientation v --width 4 -o WIRE.PLT ||
        fail "zeltorix-cli plot"
    printf 'x' | "$prefix/bin/tavrin" --printer=wire.prn WIRE > /dev/null || fail "tavrin of the plot file"
    [ -s wire.prn ] || fail "tavrin printed nothing"
    # A print to pdf: loads the page module from the prefix's lib/zeltorix.
    printf 'x' | "$prefix/bin/tavrin" --printer=pdf:wire.pdf WIRE > /dev/null 2> tavrin.err ||
        fail "tavrin to pdf: $(cat tavrin.err)"
    head -c 5 wire.pdf | grep -q '^%PDF-' || fail "tavrin to pdf: wrote no PDF"
    "$prefix/bin/zeltorix-cli" dump WIRE.PIC -o WIRE.PIC.txt && rm WIRE.PIC
    "$prefix/bin/zeltorix-cli" load WIRE.PIC.txt && [ -s WIRE.PIC ] || fail "zeltorix-cli load"
    cd /
}

run_programs "$PREFIX"
# The font and library come from the prefix: without them the editor cannot start.
mkdir "$SCRATCH/aside" "$SCRATCH/empty"
mv "$PREFIX/share/zeltorix/linechar.fon" "$SCRATCH/aside/"
set +e
printf 'E' | (cd "$SCRATCH/empty" && XDG_DATA_HOME=$SCRATCH/none "$PREFIX/bin/zeltorix" --video=headless) 2> "$SCRATCH/err"
rc=$?
set -e
[ "$rc" -eq 1 ] && grep -q "Unable to read font file" "$SCRATCH/err" || fail "the editor found a font outside the prefix"
mv "$SCRATCH/aside/linechar.fon" "$PREFIX/share/zeltorix/"

# A moved installation finds its data beside its new bin/.
mv "$PREFIX" "$SCRATCH/moved"
run_programs "$SCRATCH/moved"
# Without the page module a print to pdf: is a printer error that names it; other prints work.
rm "$SCRATCH/moved/lib/zeltorix/libzeltorix-pages.so"
work=$(mktemp -d "$SCRATCH/work.XXXXXX")
cp "$SCRATCH"/moved/bin/../share/zeltorix/examples/amplifier.PIC "$work/"
(cd "$work" && "$SCRATCH/moved/bin/zeltorix-cli" plot amplifier.PIC --device hpgl --orientation v --width 4 -o AMP.PLT) ||
    fail "zeltorix-cli plot without the page module"
set +e
(cd "$work" && printf 'xx' | "$SCRATCH/moved/bin/tavrin" --printer=pdf:amp.pdf AMP > /dev/null 2> tavrin.err)
rc=$?
set -e
[ "$rc" -eq 1 ] && grep -q "page printing module cannot be loaded" "$work/tavrin.err" && [ ! -e "$work/amp.pdf" ] ||
    fail "tavrin to pdf: without the page module ended with $rc: $(cat "$work/tavrin.err")"
echo "install_test: installed, run from elsewhere, and moved: all well"
