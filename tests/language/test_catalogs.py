"""The catalogs: each one checked by msgfmt and complete, context by context, the template up
to date with the sources, the built-in cards told apart by their names in every language, and
the menu entry and AppStream metadata made from them still valid."""

import os
import re
import subprocess
import tempfile
import unittest

PO_DIR = os.environ["PAIRVANE_PO_DIR"]
OPTIONS_FILE = os.environ["PAIRVANE_XGETTEXT_OPTIONS"]
DESKTOP = os.environ["PAIRVANE_DESKTOP_TEMPLATE"]
METAINFO = os.environ["PAIRVANE_METAINFO"]
SOURCE_DIR = os.environ.get("PAIRVANE_SOURCE_DIR",
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def languages():
    with open(os.path.join(PO_DIR, "LINGUAS"), encoding="utf-8") as f:
        return [word for line in f if not line.startswith("#") for word in line.split()]


def unquote(lines):
    return "".join(bytes(part, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
                   for part in re.findall(r'"((?:[^"\\]|\\.)*)"', lines))


def entries(path):
    """(msgctxt, msgid, msgid_plural) -> list of msgstr forms, and the set of fuzzy keys. A
    text without a context has None there: one English text may stand in two contexts, each
    translated on its own."""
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
        context = re.search(r'^msgctxt ((?:".*"\n?)+)', block, re.M)
        plural = re.search(r'^msgid_plural ((?:".*"\n?)+)', block, re.M)
        key = (unquote(context.group(1)) if context else None, msgid,
               unquote(plural.group(1)) if plural else None)
        forms = [unquote(m) for m in re.findall(r'^msgstr(?:\[\d+\])? ((?:".*"\n?)+)', block, re.M)]
        found[key] = forms
        if re.search(r"^#,.*\bfuzzy\b", block, re.M) and msgid:
            fuzzy.add(key)
    return found, fuzzy


def built_in_card_names():
    """The English names of the built-in sets' cards: a list a set, each in the order of the
    set's pictures, as the game's table of them holds them."""
    with open(os.path.join(SOURCE_DIR, "game/model/SpokenTexts.cpp"), encoding="utf-8") as f:
        source = f.read()
    table = source[source.index("faceNames["):]
    table = table[table.index("= {") + 3:table.index("};")]
    name = r'NC_\("spoken", ("(?:[^"\\]|\\.)*")\)'
    return [[unquote(quoted) for quoted in re.findall(name, row)]
            for row in re.findall(r"\{([^{}]*)\}", table)]


def pictures_of_built_in_set(number):
    folder = os.path.join(SOURCE_DIR, "data", "pics", "set%d" % number)
    return len([name for name in os.listdir(folder) if re.fullmatch(r"\d+\.png", name)])


def heard_alike(named):
    """Of (card, name) pairs, the cards whose names a listener cannot tell apart (equal but
    for case and spacing), grouped by that name."""
    groups = {}
    for card, name in named:
        groups.setdefault(" ".join(name.casefold().split()), []).append(card)
    return {name: cards for name, cards in groups.items() if len(cards) > 1}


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
                header = found.get((None, "", None), [""])[0]
                self.assertIn("Language: %s\n" % language, header)
                plural = re.search(r"Plural-Forms: nplurals=(\d+);", header)
                self.assertIsNotNone(plural, "no Plural-Forms header")
                for key in template:
                    context, msgid, msgid_plural = key
                    if msgid == "":
                        continue
                    if key not in found:
                        self.fail(f"missing from the catalog: {msgid!r} (context {context})")
                    forms = found[key]
                    self.assertTrue(forms and all(forms), f"untranslated: {msgid!r} (context {context})")
                    if msgid_plural is not None:
                        self.assertEqual(len(forms), int(plural.group(1)), key)
                self.assertEqual(fuzzy, set(), "fuzzy translations")
                self.assertEqual(set(found) - set(template), set(),
                                 "texts the template no longer has")

    def test_the_cards_of_a_built_in_set_have_different_names_in_every_language(self):
        # A player who listens tells the cards apart by their names alone: two cards of one
        # set named alike in a language cannot be matched by ear. A name left untranslated is
        # said in English, as the game does.
        sets = built_in_card_names()
        self.assertEqual([len(names) for names in sets],
                         [pictures_of_built_in_set(number) for number in range(1, 4)],
                         "the names of each built-in set against its pictures")
        catalogs = {"en": {}}
        catalogs.update((language, entries(os.path.join(PO_DIR, language + ".po"))[0])
                        for language in languages())
        for language, found in catalogs.items():
            for number, names in enumerate(sets, 1):
                with self.subTest(language=language, set=number):
                    named = [(name, (found.get(("spoken", name, None)) or [""])[0] or name)
                             for name in names]
                    self.assertEqual(heard_alike(named), {},
                                     "cards of one set said alike: name -> their English names")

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
