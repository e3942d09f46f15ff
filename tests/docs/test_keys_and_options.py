"""The keys and options the documents name against the ones the code knows: the README's and
the manual page's key tables against the keys each screen's code reads, and the options of
the README, the manual page and both --help texts against the launcher's and the game's own
option tables. A key or an option added to the code without its line in the documents, or
a documented one the code has lost, fails here. HACKING.md's table of the functions that read
keys is held against KEY_SOURCES.

The code's keys are read from the functions named in KEY_SOURCES: every SDLK_ name in a
function's body, and in the bodies of the functions of the same file that it calls, counts.
A new key handled elsewhere needs its function added there."""

import os
import re
import unittest

SOURCE_DIR = os.environ.get("PAIRVANE_SOURCE_DIR",
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# screen, source file, function
KEY_SOURCES = [
    ("main", "game/screens/MainScreenInput.cpp", "handleKey"),
    ("main", "game/screens/KeyboardKeys.cpp", "findMainKeyPress"),
    ("main", "game/board/KeyboardFocus.cpp", "moveKeyboardFocus"),
    ("selection", "game/screens/PictureSetScreen.cpp", "selectionKeyOf"),
    ("help", "game/screens/KeyboardKeys.cpp", "pressForHelpKey"),
    ("every", "game/screens/ModalScreens.cpp", "handleModalCommonEvent"),
]

# How the documents name the keys that are not a single letter or digit, longest first so
# that "keypad Enter" is not read as "Enter". Each maps to the SDLK_ names it stands for.
KEY_PHRASES = {
    "keypad 1-3": ["KP1", "KP2", "KP3"],
    "keypad enter": ["KP_ENTER"],
    "arrow keys": ["UP", "DOWN", "LEFT", "RIGHT"],
    "page up": ["PAGEUP"],
    "page down": ["PAGEDOWN"],
    "space": ["SPACE"],
    "return": ["RETURN"],
    "escape": ["ESCAPE"],
    "pause": ["PAUSE"],
    "up": ["UP"],
    "down": ["DOWN"],
    "left": ["LEFT"],
    "right": ["RIGHT"],
}


def read(relative):
    with open(os.path.join(SOURCE_DIR, relative), encoding="utf-8") as f:
        return f.read()


def function_bodies(source):
    """Each top-level function of a C++ file by name: its body, braces matched."""
    bodies = {}
    for found in re.finditer(r"^[A-Za-z][\w:<>*& ]*?\b(\w+)\(([^;{]*)\)\s*\{", source, re.MULTILINE):
        depth, at = 1, found.end()
        while depth and at < len(source):
            depth += {"{": 1, "}": -1}.get(source[at], 0)
            at += 1
        bodies[found.group(1)] = source[found.end():at]
    return bodies


def code_keys(function, bodies, seen=None):
    seen = seen if seen is not None else set()
    seen.add(function)
    body = bodies[function]
    keys = set(re.findall(r"\bSDLK_(\w+)", body))
    for called in re.findall(r"\b(\w+)\(", body):
        if called in bodies and called not in seen:
            keys |= code_keys(called, bodies, seen)
    return keys


def keys_of_the_code():
    keys = {}
    for screen, relative, function in KEY_SOURCES:
        bodies = function_bodies(read(relative))
        if function not in bodies:
            raise AssertionError(f"{relative} has no function {function}")
        keys.setdefault(screen, set()).update(code_keys(function, bodies))
    return keys


def keys_named(text):
    """The SDLK_ names a document's key cell or key line names."""
    text = re.sub(r"\s+", " ", text.replace("\u2013", "-").replace("`", " ")).lower()
    keys = set()
    for phrase in sorted(KEY_PHRASES, key=len, reverse=True):
        pattern = r"(?<![\w-])" + re.escape(phrase) + r"(?![\w-])"
        if re.search(pattern, text):
            keys.update(KEY_PHRASES[phrase])
            text = re.sub(pattern, " ", text)
    keys.update(word for word in re.findall(r"(?<![\w-])(\w)(?![\w-])", text))
    return keys


def readme_keys():
    """The README's three key tables by screen, and the keys it says work on every screen."""
    readme = read("README.md")
    tables = {"main": "### Hot keys", "selection": "On the selection screen:",
              "help": "On the help screen:"}
    keys = {}
    for screen, heading in tables.items():
        start = readme.index(heading)
        rows = re.findall(r"^\| ([^|]+) \| [^|]+ \|$", readme[start:].split("\n\n", 2)[1],
                          re.MULTILINE)
        keys[screen] = set().union(*(keys_named(cell) for cell in rows if cell != "Key"))
        if cell_free := [cell for cell in rows if not keys_named(cell) and cell != "Key"]:
            raise AssertionError(f"README: rows naming no key: {cell_free}")
    every = re.search(r"^(.*?) work on every screen", readme, re.MULTILINE)
    keys["every"] = keys_named(every.group(1))
    return keys


def roff_plain(text):
    text = re.sub(r"^\.(B|I|BR|IR|RB|BI)\s+", "", text, flags=re.MULTILINE)
    return text.replace('"', "").replace("\\(en", "-").replace("\\-", "-")


def manual_keys():
    """The manual page's KEYS section by screen, split at its "On the ... screen:" lines."""
    manual = read("dist/pairvane.6")
    section = manual[manual.index(".SH KEYS"):]
    section = section[:section.index("\n.SH ", 1)]
    keys = {"main": set(), "selection": set(), "help": set()}
    screen = "main"
    lines = section.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("On the selection screen"):
            screen = "selection"
        elif line.startswith("On the help screen"):
            screen = "help"
        elif line == ".TP":
            keys[screen] |= keys_named(roff_plain(lines[i + 1]))
    every = re.search(r"^\.PP\n((?:.*\n){1,4}?)work on every screen", section, re.MULTILINE)
    keys["every"] = keys_named(roff_plain(every.group(1)))
    return keys


def launcher_options():
    launcher = read("dist/pairvane.sh.in")
    loop = launcher[launcher.index("while [ \"$count\" -gt 0 ]"):launcher.index("\ndone\n")]
    options = set()
    for patterns in re.findall(r"^ {8}([^ (][^)]*)\)$", loop, re.MULTILINE):
        for pattern in patterns.split(" | "):
            if pattern.startswith("-") and pattern != "-*":
                options.add(pattern.split("=")[0])
    return options


def binary_options():
    return set(re.findall(r'^\s*\{"(-[\w-]+)",', read("game/start/CommandLine.cpp"), re.MULTILINE))


def options_listed(text):
    """Options at the start of the lines of a usage text's option list."""
    found = set()
    for line in re.findall(r"^ {2}(-\S.*)$", text, re.MULTILINE):
        found.update(re.findall(r"(?<![\w-])(--?[a-z][\w-]*)", line.split("  ")[0]))
    return found


def launcher_usage():
    launcher = read("dist/pairvane.sh.in")
    return launcher[launcher.index("Options:"):launcher.index("Environment:")]


def binary_usage():
    source = read("game/start/CommandLine.cpp")
    usage = source[source.index('"Options:\\n"'):source.index("out);")]
    return "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', usage)).replace("\\n", "\n")


def readme_options():
    """The README's table of options: each option with whether it is the launcher's alone."""
    readme = read("README.md")
    table = readme[readme.index("## The command line"):].split("\n\n", 2)[1]
    options = {}
    for first, what in re.findall(r"^\| ([^|]+) \| ([^|]+) \|", table, re.MULTILINE):
        for option in re.findall(r"`(--?[a-z][\w-]*)", first):
            options[option] = "launcher only" in what
    return options


def manual_options():
    manual = read("dist/pairvane.6")
    section = manual[manual.index(".SH OPTIONS"):manual.index(".SH HOW TO PLAY")]
    lines = section.splitlines()
    options = set()
    for i, line in enumerate(lines):
        if line == ".TP":
            options.update(re.findall(r"(?<![\w-])(--?[a-z][\w-]*)", roff_plain(lines[i + 1])))
    return options


class DocumentedKeysTest(unittest.TestCase):
    def test_every_screens_keys_are_the_documented_ones(self):
        code = keys_of_the_code()
        # f and q work everywhere: the main screen reads them itself, the modal screens
        # share them, so their tables leave them to the line about every screen.
        for name, documented in (("README", readme_keys()), ("manual page", manual_keys())):
            for screen in ("main", "selection", "help", "every"):
                with self.subTest(document=name, screen=screen):
                    self.assertEqual(documented[screen], code[screen],
                                     f"{name}'s keys of the {screen} screen(s), then the code's")

    def test_the_key_names_read_what_they_should(self):
        # The reader of the documents, on the cells as they are written.
        cases = [
            ("`1`, `2`, `3` (or keypad 1–3)", {"1", "2", "3", "KP1", "KP2", "KP3"}),
            ("Space, Return or keypad Enter", {"SPACE", "RETURN", "KP_ENTER"}),
            ("Left, Page Up / Right, Page Down", {"LEFT", "PAGEUP", "RIGHT", "PAGEDOWN"}),
            ("`p`, Pause", {"p", "PAUSE"}),
            ("arrow keys", {"UP", "DOWN", "LEFT", "RIGHT"}),
            ("`n`, Shift+`n`", {"n"}),
        ]
        for text, keys in cases:
            with self.subTest(text):
                self.assertEqual(keys_named(text), keys)

    def test_the_developers_guide_sends_a_new_key_to_the_functions_that_read_keys(self):
        # HACKING.md's table of where each screen reads its keys, against the functions read
        # here: a function renamed, moved or added leaves the guide pointing elsewhere.
        guide = read("HACKING.md")
        section = guide[guide.index("## Adding a key"):]
        section = section[:section.index("\n## ")]
        listed = set(re.findall(r"^\| .+ \| `(\w+)` \| `([^`]+)` \|$", section, re.MULTILINE))
        self.assertEqual(listed, {(function, relative) for _, relative, function in KEY_SOURCES})


class DocumentedOptionsTest(unittest.TestCase):
    def test_every_option_is_documented_and_known(self):
        launcher, binary = launcher_options(), binary_options()
        self.assertIn("--records", binary, "the game's option table was not read")
        self.assertIn("--scale", launcher, "the launcher's options were not read")
        readme = readme_options()
        with self.subTest("README"):
            self.assertEqual(set(readme), launcher | binary)
            for option, launcher_only in readme.items():
                self.assertEqual(option not in binary, launcher_only, option)
        with self.subTest("manual page"):
            self.assertEqual(manual_options(), launcher)
        with self.subTest("launcher --help"):
            self.assertEqual(options_listed(launcher_usage()), launcher)
        with self.subTest("game --help"):
            self.assertEqual(options_listed(binary_usage()), binary)
        with self.subTest("the launcher passes the game's own on"):
            self.assertEqual(binary - launcher, set())

    def test_every_document_names_the_players_files(self):
        documents = {"README": read("README.md"), "manual page": read("dist/pairvane.6"),
                     "launcher --help": read("dist/pairvane.sh.in"),
                     "game --help": binary_usage() + read("game/start/CommandLine.cpp"),
                     "game's help": read("game/model/HelpText.cpp")}
        for name, text in documents.items():
            for needed in ("pairvane/records", "pairvane/sets"):
                with self.subTest(document=name, file=needed):
                    self.assertIn(needed, text.replace("\\-", "-"))


if __name__ == "__main__":
    unittest.main()
