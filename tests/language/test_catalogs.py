"""The catalogs: each one checked by msgfmt and complete, the template up to date with the
sources, and the menu entry and AppStream metadata made from them still valid."""

import os
import re
import subprocess
import tempfile
import unittest

PO_DIR = os.environ["PAIRVANE_PO_DIR"]
OPTIONS_FILE = os.environ["PAIRVANE_XGETTEXT_OPTIONS"]
DESKTOP = os.environ["PAIRVANE_DESKTOP_TEMPLATE"]
METAINFO = os.environ["PAIRVANE_METAINFO"]


def languages():
    with open(os.path.join(PO_DIR, "LINGUAS"), encoding="utf-8") as f:
        return [word for line in f if not line.startswith("#") for word in line.split()]


def unquote(lines):
    return "".join(bytes(part, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
                   for part in re.findall(r'"((?:[^"\\]|\\.)*)"', lines))


def entries(path):
    """(msgid, msgid_plural) -> list of msgstr forms, and the set of fuzzy msgids."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = {}
    fuzzy = set()
    for block in text.split("\n\n"):
        if "\n#~" in "\n" + block:
            continue
        match = re.search(r'^msgid ((?:".*"\n?)+)', block, re.M)
        if not match:
            continue
        msgid = unquote(match.group(1))
        plural = re.search(r'^msgid_plural ((?:".*"\n?)+)', block, re.M)
        key = (msgid, unquote(plural.group(1)) if plural else None)
        forms = [unquote(m) for m in re.findall(r'^msgstr(?:\[\d+\])? ((?:".*"\n?)+)', block, re.M)]
        found[key] = forms
        if re.search(r"^#,.*\bfuzzy\b", block, re.M) and msgid:
            fuzzy.add(key)
    return found, fuzzy


class CatalogTest(unittest.TestCase):
    def test_every_catalog_passes_msgfmt_check_and_translates_every_text_of_the_template(self):
        template, _ = entries(os.path.join(PO_DIR, "pairvane.pot"))
        self.assertGreaterEqual(len(languages()), 12)
        for language in languages():
            with self.subTest(language):
                path = os.path.join(PO_DIR, language + ".po")
                checked = subprocess.run(["msgfmt", "--check", "-o", os.devnull, path],
                                         capture_output=True, text=True)
                self.assertEqual(checked.returncode, 0, checked.stderr)
                found, fuzzy = entries(path)
                header = found.get(("", None), [""])[0]
                self.assertIn("Language: %s\n" % language, header)
                plural = re.search(r"Plural-Forms: nplurals=(\d+);", header)
                self.assertIsNotNone(plural, "no Plural-Forms header")
                for key in template:
                    if key[0] == "":
                        continue
                    self.assertIn(key, found, "missing from the catalog")
                    forms = found[key]
                    self.assertTrue(forms and all(forms), f"untranslated: {key[0]!r}")
                    if key[1] is not None:
                        self.assertEqual(len(forms), int(plural.group(1)), key[0])
                self.assertEqual(fuzzy, set(), "fuzzy translations")
                self.assertEqual(set(found) - set(template), set(),
                                 "texts the template no longer has")

    def test_the_template_holds_exactly_the_texts_of_the_sources(self):
        with open(OPTIONS_FILE, encoding="utf-8") as f:
            options = [line for line in f.read().split("\n") if line]
        with tempfile.TemporaryDirectory() as scratch:
            fresh = os.path.join(scratch, "fresh.pot")
            subprocess.run(["xgettext", *options, "-o", fresh], check=True)
            regenerated, _ = entries(fresh)
        committed, _ = entries(os.path.join(PO_DIR, "pairvane.pot"))
        self.assertEqual(sorted(set(regenerated) - set(committed)), [],
                         "texts in the sources but not in po/pairvane.pot: run the "
                         "pairvane-update-po target and translate them")
        self.assertEqual(sorted(set(committed) - set(regenerated)), [],
                         "texts in po/pairvane.pot that the sources no longer have")

    def test_the_translated_menu_entry_and_metadata_stay_valid(self):
        with tempfile.TemporaryDirectory() as scratch:
            # The entry is a template until the install fills in its paths; its keys are
            # what is checked, under a name the validator accepts.
            desktop = os.path.join(scratch, "pairvane.desktop")
            with open(DESKTOP, encoding="utf-8") as f:
                text = f.read().replace("@PAIRVANE_LAUNCHER_EXEC@", "/usr/games/pairvane")
                text = text.replace("@PAIRVANE_LAUNCHER_PATH@", "/usr/games/pairvane")
            with open(desktop, "w", encoding="utf-8") as f:
                f.write(text)
            checked = subprocess.run(["desktop-file-validate", desktop], capture_output=True,
                                     text=True)
            self.assertEqual(checked.stdout + checked.stderr, "")
        for language in ("de", "ru", "el"):
            self.assertRegex(text, r"(?m)^Comment\[%s\]=\S" % language)
        checked = subprocess.run(["appstreamcli", "validate", "--no-net", METAINFO],
                                 capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        with open(METAINFO, encoding="utf-8") as f:
            metadata = f.read()
        self.assertIn('<summary xml:lang="ru">', metadata)
        self.assertIn('<p xml:lang="de">', metadata)


if __name__ == "__main__":
    unittest.main()
