"""Writes two hostile catalogs made from the template, as PO files for msgfmt:

xx  every c-format text with its conversions swapped for others (%d for %s and back) and a
    %n after them; every other text translated honestly, as "[xx] " and the English.
yy  every text, honest conversions included, with terminal control characters around it.

Usage: hostile_catalogs.py TEMPLATE OUTPUT_FOLDER (writes xx.po and yy.po there)."""

import os
import re
import sys

HEADER = ('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
          '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"\n\n')


def unquote(lines):
    return "".join(bytes(part, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
                   for part in re.findall(r'"((?:[^"\\]|\\.)*)"', lines))


def quote(text):
    return '"' + (text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
                  .replace("\x1b", "\\033").replace("\x07", "\\007").replace("\r", "\\r")) + '"'


def entries(template):
    with open(template, encoding="utf-8") as f:
        blocks = f.read().split("\n\n")
    for block in blocks:
        msgid = re.search(r'^msgid ((?:".*"\n?)+)', block, re.M)
        if not msgid or not unquote(msgid.group(1)):
            continue
        plural = re.search(r'^msgid_plural ((?:".*"\n?)+)', block, re.M)
        context = re.search(r'^msgctxt ((?:".*"\n?)+)', block, re.M)
        yield (unquote(context.group(1)) if context else None, unquote(msgid.group(1)),
               unquote(plural.group(1)) if plural else None, "c-format" in block)


def before_newline(text, added):
    """msgfmt wants a translation to end in a newline where the English text does."""
    return text[:-1] + added + "\n" if text.endswith("\n") else text + added


def swapped(text):
    return before_newline(re.sub(r"%([ds])", lambda m: "%s" if m.group(1) == "d" else "%d", text), "%n")


def write(path, translate):
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER)
        for context, msgid, plural, c_format in entries(sys.argv[1]):
            # No c-format flag: msgfmt would refuse what these catalogs are for.
            if context is not None:
                f.write(f"msgctxt {quote(context)}\n")
            f.write(f"msgid {quote(msgid)}\n")
            if plural is None:
                f.write(f"msgstr {quote(translate(msgid, c_format))}\n\n")
            else:
                f.write(f"msgid_plural {quote(plural)}\n")
                f.write(f"msgstr[0] {quote(translate(msgid, c_format))}\n")
                f.write(f"msgstr[1] {quote(translate(plural, c_format))}\n\n")


os.makedirs(sys.argv[2], exist_ok=True)
write(os.path.join(sys.argv[2], "xx.po"),
      lambda text, c_format: swapped(text) if c_format else "[xx] " + text)
write(os.path.join(sys.argv[2], "yy.po"),
      lambda text, c_format: "\x1b]0;yy\x07\x1b[2J[yy] " + before_newline(text, "\r\x1b[31m"))
