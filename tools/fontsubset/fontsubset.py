#!/usr/bin/python3
"""Cuts the CJK fonts down to the characters the game can show, for the web build.

The full Noto Sans CJK collections are about 20 MB a weight; a page must stay small. Every
character in the content (JSON) and the code (C++ string literals and all) is kept, with printable
ASCII and the usual full-width punctuation, so a text the game writes never falls off the font.

    fontsubset.py OUT_DIR FONT_DIR ROOT...

writes OUT_DIR/NotoSansCJKsc-Regular.otf and -Bold.otf (the names the font search prefers) from
FONT_DIR's NotoSansCJK-Regular.ttc and -Bold.ttc, with the characters of every file under the
ROOTs. Debian's fonttools does the subsetting.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

TEXT_SUFFIXES = (".json", ".cpp", ".h")
EXTRA = "，。！？：；、“”‘’（）《》【】…—～·×÷％＋－"


def characters(roots):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update(EXTRA)
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if c.isprintable())
    return "".join(sorted(chars))


def simplified_chinese_face(path):
    """The collection's SC face: its family name ends in "SC"."""
    collection = TTCollection(path, lazy=True)
    for index, font in enumerate(collection.fonts):
        family = font["name"].getDebugName(1) or ""
        if family.endswith(" SC"):
            return index
    raise SystemExit(f"fontsubset: {path} has no Simplified Chinese (SC) face")


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    out_dir, font_dir, roots = sys.argv[1], sys.argv[2], sys.argv[3:]
    text = characters(roots)
    os.makedirs(out_dir, exist_ok=True)
    for weight in ("Regular", "Bold"):
        source = os.path.join(font_dir, f"NotoSansCJK-{weight}.ttc")
        if not os.path.isfile(source):
            raise SystemExit(f"fontsubset: {source} is missing (Debian package fonts-noto-cjk)")
        options = subset.Options()
        options.font_number = simplified_chinese_face(source)
        options.hinting = False
        options.name_IDs = ["*"]
        font = subset.load_font(source, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        subset.save_font(font, os.path.join(out_dir, f"NotoSansCJKsc-{weight}.otf"), options)
    print(f"fontsubset: {len(text)} characters kept")


if __name__ == "__main__":
    main()
