#!/usr/bin/env bash
# Makes the web build's copy of the content: the same files, with every WAV re-encoded as IMA
# ADPCM (a quarter of the size; SDL's WAV reader decodes it), since the sounds are most of what a
# page downloads and PCM hardly compresses. Debian's sox does the encoding.
#
#   webcontent.sh CONTENT_DIR OUT_DIR
set -euo pipefail
src="$1"
out="$2"
command -v sox >/dev/null || { echo "webcontent: sox is missing (Debian package sox)" >&2; exit 1; }
rm -rf "$out.tmp"
cp -r "$src" "$out.tmp"
find "$out.tmp" -name '*.wav' -print0 | while IFS= read -r -d '' f; do
    sox -q "$f" -e ima-adpcm "$f.adpcm.wav" || { echo "webcontent: could not encode $f" >&2; exit 1; }
    mv "$f.adpcm.wav" "$f"
done
rm -rf "$out"
mv "$out.tmp" "$out"
