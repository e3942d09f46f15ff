#!/usr/bin/python3
"""Rebuild Pairvane's data tree (pictures, font, sounds, credits) from scratch.

    /usr/bin/python3 tools/gen-data/gen_data.py [--out DIR]

DIR defaults to the repository's data/ folder. Everything written is a pure function of
this code and the Debian packages listed in README.md, so two runs give identical bytes.
"""
import argparse
import os
import re
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import faces  # noqa: E402
import screen_art  # noqa: E402
import sounds  # noqa: E402

QUICKSAND = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
QUICKSAND_COPYRIGHT = "/usr/share/doc/fonts-quicksand/copyright"
# Quicksand has no Cyrillic or Greek; Comfortaa, rounded like it, draws those languages.
COMFORTAA = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
APACHE = "/usr/share/common-licenses/Apache-2.0"


def sfnt_tables(path):
    """Table tags from a TrueType file's table directory."""
    with open(path, "rb") as f:
        head = f.read(12)
        version, count = struct.unpack(">IH", head[:6])
        directory = f.read(16 * count)
    tags = [directory[16 * i:16 * i + 4].decode("latin-1") for i in range(count)]
    return version, tags


def ofl_text():
    """The SIL Open Font License 1.1 as Debian ships it in Quicksand's copyright file."""
    with open(QUICKSAND_COPYRIGHT, encoding="utf-8") as f:
        text = f.read()
    block = re.search(r"^License: OFL-1\.1\n((?: .*\n)+)", text, re.M)
    if not block:
        raise RuntimeError("no OFL-1.1 text in " + QUICKSAND_COPYRIGHT)
    lines = []
    for line in block.group(1).splitlines():
        line = line[1:]
        lines.append("" if line == "." else line)
    body = "\n".join(lines).strip() + "\n"
    if not body.startswith("PREAMBLE") or "Open Font License" not in body:
        raise RuntimeError("unexpected licence text in " + QUICKSAND_COPYRIGHT)
    return ("SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007\n"
            "-----------------------------------------------------\n\n" + body)


def write_font(out_dir):
    folder = os.path.join(out_dir, "fonts")
    os.makedirs(folder, exist_ok=True)
    for path, name in ((QUICKSAND, "bluestone.ttf"), (COMFORTAA, "comfortaa.ttf")):
        version, tags = sfnt_tables(path)
        # SDL_ttf copes with either outline kind, but we ship TrueType (glyf) outlines.
        if version != 0x00010000 or "glyf" not in tags or "CFF " in tags:
            raise RuntimeError(path + " is not a glyf-outline TrueType font")
        # Copied byte for byte: the OFL lets an unmodified font travel under any file name.
        shutil.copyfile(path, os.path.join(folder, name))
    with open(os.path.join(folder, "OFL.txt"), "w", encoding="utf-8") as f:
        f.write("bluestone.ttf is Quicksand Bold, unmodified.\n"
                "Copyright 2011 The Quicksand Project Authors.\n\n"
                "comfortaa.ttf is Comfortaa Bold 3.001, unmodified.\n"
                "Copyright 2011 The Comfortaa Project Authors (aajohan@gmail.com),\n"
                "with Reserved Font Name \"Comfortaa\".\n\n")
        f.write(ofl_text())


def write_licences(out_dir):
    folder = os.path.join(out_dir, "licenses")
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(APACHE, os.path.join(folder, "Apache-2.0.txt"))
    with open(os.path.join(folder, "OFL-1.1.txt"), "w", encoding="utf-8") as f:
        f.write(ofl_text())


def face_table():
    rows = []
    for set_name, items in faces.SETS:
        names = ", ".join("%d %s" % (i, name) for i, (_cp, name) in enumerate(items, start=1))
        rows.append("- `pics/%s/`: %s." % (set_name, names))
    return "\n".join(rows)


CREDITS = """# Credits

Everything in this folder is made by `tools/gen-data/gen_data.py` from the sources
below. All of them allow shipping with an open-source game.

## Card faces: Noto Color Emoji

The pictures on the card faces (`pics/set1/`, `pics/set2/`, `pics/set3/`) are drawings
from **Noto Color Emoji** by Google Inc., rendered from Debian's `fonts-noto-color-emoji`
package, shrunk and laid on a card tile drawn by us. The emoji artwork is licensed under
the **Apache License 2.0** (`licenses/Apache-2.0.txt`); the font file that carries it is
under the SIL Open Font License 1.1 (`licenses/OFL-1.1.txt`).
Copyright 2013-2017 Google Inc. and Arjen Nienhuis.

{faces}

## Font: Quicksand

`fonts/bluestone.ttf` is **Quicksand Bold** (Debian's `fonts-quicksand`), copied
unmodified. Copyright 2011 The Quicksand Project Authors. Licensed under the
**SIL Open Font License 1.1** (`fonts/OFL.txt`, `licenses/OFL-1.1.txt`).
The clock digits (`pics/zero.png` ... `pics/nine.png`) are drawn with it.

## Font: Comfortaa

`fonts/comfortaa.ttf` is **Comfortaa Bold** by Johan Aakerlund (Debian's
`fonts-comfortaa`), copied unmodified. Copyright 2011 The Comfortaa Project Authors,
with Reserved Font Name "Comfortaa". Licensed under the **SIL Open Font License 1.1**
(`fonts/OFL.txt`, `licenses/OFL-1.1.txt`). The game draws with it the texts whose letters
Quicksand lacks: the Cyrillic and Greek translations and such words on cards.

## Lettering: Leckerli One

The game's name on the logo (`pics/rizirazavuz.png`), the corner icon
(`pics/bk_icon.png`) and the background's title is set in **Leckerli One** by
Gesine Todt (Debian's `fonts-leckerli-one`). Copyright 2011 Gesine Todt. Licensed under
the **SIL Open Font License 1.1** (`licenses/OFL-1.1.txt`). The font itself is not
shipped; only pictures of text set in it.

## Drawn art and sounds

The background, the card back, the card motif, the volume icons and all sound effects
(`sounds/*.ogg`) are generated by our own code in `tools/gen-data/` (shapes, gradients,
sine partials and seeded noise). They carry the game's own licence.
"""


def write_credits(out_dir):
    with open(os.path.join(out_dir, "CREDITS.md"), "w", encoding="utf-8") as f:
        f.write(CREDITS.format(faces=face_table()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "data"),
                        help="where to write the tree (default: the repository's data/)")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    screen_art.write(out)
    faces.write(out)
    sounds.write(out)
    write_font(out)
    write_licences(out)
    write_credits(out)
    print("data tree written to", out)


if __name__ == "__main__":
    main()
