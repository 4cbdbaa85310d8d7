#!/bin/bash
# Installs the build into a scratch prefix and asks the desktop's own tools about it, with
# that prefix as the only data directory: a drawing resolves to the editor's MIME type, the
# editor is the application that opens it, its desktop entry is valid, and the thumbnailer's
# command makes a PNG of the size asked for.
set -euo pipefail
BUILD=$1
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
PREFIX=$SCRATCH/prefix
TYPE=application/x-zeltorix-drawing
fail() { echo "desktop_test: FAIL: $*" >&2; exit 1; }

export XDG_DATA_HOME=$PREFIX/share XDG_DATA_DIRS=$PREFIX/share XDG_CONFIG_HOME=$SCRATCH/config
export XDG_CONFIG_DIRS=$SCRATCH/config
cmake --install "$BUILD" --prefix "$PREFIX" > "$SCRATCH/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$SCRATCH/install.log")"
for f in share/applications/zeltorix.desktop share/mime/packages/zeltorix.xml share/thumbnailers/zeltorix.thumbnailer; do
    [ -e "$PREFIX/$f" ] || fail "$f was not installed"
done
desktop-file-validate "$PREFIX/share/applications/zeltorix.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=zeltorix %f' "$PREFIX/share/applications/zeltorix.desktop" || fail "the entry does not pass the file"

# The install brought the prefix's MIME database up to date; the test does it again, as a
# package's trigger would, and both must leave the type known.
[ -s "$PREFIX/share/mime/mime.cache" ] || fail "the install made no MIME database"
update-mime-database "$PREFIX/share/mime" || fail "update-mime-database"
mkdir -p "$SCRATCH/files" "$SCRATCH/config"
for name in amp.PIC low.pic Mixed.Pic "with blank.PIC"; do
    cp "$(dirname "$0")/../../data/examples/amplifier.PIC" "$SCRATCH/files/$name"
    got=$(xdg-mime query filetype "$SCRATCH/files/$name") || fail "xdg-mime query filetype $name"
    [ "$got" = "$TYPE" ] || fail "$name resolves to '$got'"
done
printf 'not a drawing\n' > "$SCRATCH/files/notes.txt"
got=$(xdg-mime query filetype "$SCRATCH/files/notes.txt")
[ "$got" != "$TYPE" ] || fail "a text file resolves to the drawing type"
got=$(xdg-mime query default "$TYPE")
[ "$got" = zeltorix.desktop ] || fail "the application for $TYPE is '$got'"

# The thumbnailer's Exec line with its fields filled as a file manager fills them: %s the
# size, %i the drawing, %o the PNG to write (each one word, quoted).
entry=$PREFIX/share/thumbnailers/zeltorix.thumbnailer
grep -qx "MimeType=$TYPE;" "$entry" || fail "the thumbnailer is not for $TYPE"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
for size in 128 256; do
    out="$SCRATCH/thumb out-$size.png"
    cmd=${exec_line//%s/$size}
    cmd=${cmd//%i/$(printf '%q' "$SCRATCH/files/with blank.PIC")}
    cmd=${cmd//%o/$(printf '%q' "$out")}
    (cd "$SCRATCH" && PATH=$PREFIX/bin:$PATH eval "$cmd") || fail "the thumbnailer's command: $cmd"
    # The example drawing is wider than high: the width is the size asked for.
    dims=$(file -b "$out")
    case "$dims" in
        "PNG image data, $size x "*) ;;
        *) fail "the thumbnail at $size is: $dims" ;;
    esac
    height=$(sed -E 's/^PNG image data, [0-9]+ x ([0-9]+),.*/\1/' <<< "$dims")
    [ "$height" -ge 1 ] && [ "$height" -le "$size" ] || fail "the thumbnail at $size is $height high"
done
echo "desktop_test: MIME type, desktop entry and thumbnailer: all well"
