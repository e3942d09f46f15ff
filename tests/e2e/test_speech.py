"""Playing by ear: a 4 x 4 game on the real data, played to its end panel by a player who
never looks at the screen. It starts the game with --speak, sends keys alone, and learns
every card's face from the line the speech log gains after the key that turned it. It
remembers the names cell by cell and matches pairs from memory; it asks for the score with
c along the way. In English, and in German with the texts of the built catalog."""

import ast
import gettext
import math
import os
import re
import time
import unittest

from pairvane_e2e import GameTestCase, binary_path, wait_until

# The catalogs this build compiled, beside its binary, as the game itself finds them.
CATALOGS = os.path.join(os.path.dirname(binary_path()), "locale")
# The catalog's source lists every message of the "spoken" context: the cards' names too.
GERMAN_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "po", "de.po")

SIZE = 4
PAIRS = SIZE * SIZE // 2
ARROWS = {(1, 0): "Right", (-1, 0): "Left", (0, 1): "Down", (0, -1): "Up"}


def spoken_messages(po_path):
    """The English texts of every singular message in the context "spoken" of a .po file."""
    found = set()
    entry, field = {}, None

    def finish():
        if entry.get("msgctxt") == "spoken" and "msgid" in entry and "msgid_plural" not in entry:
            found.add(entry["msgid"])

    with open(po_path, encoding="utf-8") as source:
        for raw in source:
            line = raw.strip()
            if not line:
                finish()
                entry, field = {}, None
                continue
            if line.startswith("#"):
                continue
            keyword = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[\d+\])?)\s+(".*")$', line)
            if keyword:
                field = keyword.group(1)
                entry[field] = ast.literal_eval(keyword.group(2))
            elif line.startswith('"') and field:
                entry[field] += ast.literal_eval(line)
    finish()
    return found


class Texts:
    """What the game says, in English (code None) or in the language of a built catalog."""

    def __init__(self, code):
        self.t = (gettext.NullTranslations() if code is None
                  else gettext.translation("pairvane", CATALOGS, [code]))

    def spoken(self, text):
        return self.t.pgettext("spoken", text)

    def spoken_count(self, singular, plural, n):
        return self.t.npgettext("spoken", singular, plural, n) % n

    def pairs_left(self, left):
        return self.spoken_count("%d pair left.", "%d pairs left.", left)

    def cell(self, cell, what):
        x, y = cell
        return self.spoken("Row %d, column %d: %s.") % (y + 1, x + 1, what)

    def pair(self, name, left):
        return self.spoken("Pair: %s.") % name + " " + self.pairs_left(left)

    def score(self, seconds, tries, left):
        return " ".join((self.spoken_count("%d second,", "%d seconds,", seconds),
                         self.spoken_count("%d try,", "%d tries,", tries), self.pairs_left(left)))

    def panel(self, seconds, tries):
        """The end panel's lines as one utterance, up to the records' line: the lines up to
        the tries make one sentence, the pairs line another."""
        t = self.t
        return " ".join((t.gettext("Congratulations!"), t.gettext("You completed in"),
                         t.ngettext("%d seconds", "%d seconds", seconds) % seconds,
                         t.gettext("and in"), t.ngettext("%d trys", "%d trys", tries) % tries + ".",
                         t.gettext("Total pairs: %d") % PAIRS + "."))


class SpeechLog:
    """The complete lines of the speech log, read as UTF-8 (a bad byte fails the read)."""

    def __init__(self, path):
        self.path = path

    def lines(self):
        try:
            with open(self.path, "rb") as log:
                data = log.read()
        except FileNotFoundError:
            return []
        return data[:data.rfind(b"\n") + 1].decode("utf-8").split("\n")[:-1]

    def text(self):
        return "\n".join(self.lines())


class EarPlayer:
    """Sends one key at a time and waits for the one line it makes the game say; walks the
    focus with the arrows and turns cards with Space; remembers what each cell said."""

    def __init__(self, test, game, log, texts):
        self.test, self.game, self.log, self.texts = test, game, log, texts
        self.focus = None
        self.names = {}       # cell -> name, for cards heard and still on the board
        self.found = set()    # cells of the pairs found
        self.found_names = []
        self.tries = 0
        self.started = None
        self.last_seconds = 0
        self.ended = False

    # -- hearing

    def say(self, key):
        """The one line the key makes the game say."""
        before = len(self.log.lines())
        # Typed into the focused window, as test_keyboard sends keys: `key --window` events
        # all carry the time 0, which SDL may take for the keyboard's own repeat.
        self.game.x.run("xdotool", "windowfocus", "--sync", str(self.game.window), "key", key)

        def heard():
            if not self.game.running():
                raise AssertionError(f"the game ended after {key}: " + self.game.stderr_text())
            return len(self.log.lines()) > before
        wait_until(heard, f"what the game says after {key}")
        new = self.log.lines()[before:]
        self.test.assertEqual(len(new), 1, f"one line after {key}:\n" + "\n".join(new))
        return new[0]

    def context(self):
        return "\nThe log so far:\n" + self.log.text()

    # -- the board

    def cells(self):
        return [(x, y) for y in range(SIZE) for x in range(SIZE)]

    def unheard(self):
        return [c for c in self.cells() if c not in self.names and c not in self.found]

    def remembered_pair(self):
        seen = {}
        for cell, name in self.names.items():
            if name in seen:
                return seen[name], cell
            seen[name] = cell
        return None

    def partner(self, cell, name):
        return next((c for c, n in self.names.items() if n == name and c != cell), None)

    def step(self, key, to):
        line = self.say(key)
        what = self.texts.spoken("empty") if to in self.found else self.texts.spoken("face down")
        self.test.assertEqual(line, self.texts.cell(to, what), f"after {key}" + self.context())
        self.focus = to

    def walk_to(self, cell):
        if self.focus is None:
            # The first arrow of a game shows the focus on the top-left cell, whichever.
            self.step("Right", (0, 0))
        while self.focus != cell:
            (fx, fy), (x, y) = self.focus, cell
            dx = (x > fx) - (x < fx)
            dy = 0 if dx else (y > fy) - (y < fy)
            self.step(ARROWS[(dx, dy)], (fx + dx, fy + dy))

    def turn(self, cell):
        self.walk_to(cell)
        return self.say("space")

    # -- playing

    def first_card(self, cell):
        line = self.turn(cell)
        self.test.assertRegex(line, r"^\S.*\.$", "a first card says its name" + self.context())
        name = line[:-1]
        if cell in self.names:
            self.test.assertEqual(name, self.names[cell], f"{cell} says the name it said before")
        self.names[cell] = name
        return name

    def second_card(self, first, name, cell, sure):
        """Turns the second card of a try; returns whether it made a pair."""
        line = self.turn(cell)
        self.tries += 1
        miss = " " + self.texts.spoken("No pair.")
        if line.endswith(miss) and line[:-len(miss)].endswith("."):
            heard = line[:-len(miss) - 1]
            self.test.assertFalse(sure, f"{cell} was to pair with {name}: {line!r}"
                                  + self.context())
            self.test.assertNotEqual(heard, name, "two cards of one name make a pair"
                                     + self.context())
            self.names[cell] = heard
            return False
        said = f"{name}. " + self.texts.pair(name, PAIRS - len(self.found_names) - 1)
        if len(self.found_names) + 1 < PAIRS:
            self.test.assertEqual(line, said, "a found pair and the pairs left" + self.context())
        else:
            self.test.assertTrue(line.startswith(said + " "),
                                 f"the last pair, then the end panel: {line!r}, not {said!r} "
                                 "and the panel" + self.context())
            self.check_end(line[len(said) + 1:])
        for c in (first, cell):
            self.names.pop(c, None)
            self.found.add(c)
        self.found_names.append(name)
        return True

    def seconds_heard(self, matches):
        """The seconds s, from the last ones heard to those the clock can have counted by
        now, for which matches(s); fails when there is none."""
        top = math.ceil(time.monotonic() - self.started) + 1
        for seconds in range(self.last_seconds, top + 1):
            if matches(seconds):
                self.last_seconds = seconds
                return seconds
        return None

    def check_end(self, end):
        texts = self.texts
        self.test.assertTrue(end.startswith(texts.t.gettext("Congratulations!") + " "), end)
        self.test.assertIn(texts.t.gettext("Total pairs: %d") % PAIRS, end)
        seconds = self.seconds_heard(lambda s: end.startswith(texts.panel(s, self.tries)))
        like = texts.panel(self.last_seconds, self.tries)
        self.test.assertIsNotNone(seconds, f"the end panel after {self.tries} tries: {end!r}, "
                                           f"like {like!r}")
        self.ended = True

    def ask_score(self):
        line = self.say("c")
        left = PAIRS - len(self.found_names)
        seconds = self.seconds_heard(lambda s: line == self.texts.score(s, self.tries, left))
        like = self.texts.score(self.last_seconds, self.tries, left)
        self.test.assertIsNotNone(seconds, f"c after {self.tries} tries, {left} pairs left: "
                                           f"{line!r}, like {like!r}" + self.context())

    def play_try(self):
        """One try: a pair remembered whole; else an unheard card, then its partner if
        remembered, else another unheard card. Returns whether it made a pair."""
        pair = self.remembered_pair()
        self.test.assertTrue(pair or self.unheard(), "every pair is found and the game has not "
                             "said it ended" + self.context())
        first = pair[0] if pair else self.unheard()[0]
        name = self.first_card(first)
        second = pair[1] if pair else self.partner(first, name)
        sure = second is not None
        if not sure:
            second = next(c for c in self.unheard() if c != first)
        return self.second_card(first, name, second, sure)

    def play(self):
        """From the main screen to the end panel; asks for the score after the first miss
        and right after the pair that leaves half of them on the board."""
        board = self.texts.spoken("%d by %d") % (SIZE, SIZE)
        self.test.assertEqual(self.say("2"), board)
        self.started = time.monotonic()
        setup = self.say("s")
        self.test.assertTrue(setup.startswith(board + ", "), setup)
        self.test.assertTrue(setup.endswith(", " + self.texts.t.gettext("1 player") + "."), setup)
        asked_after_miss = False
        while not self.ended:
            if self.play_try():
                if len(self.found_names) == PAIRS // 2:
                    self.ask_score()
            elif not asked_after_miss:
                asked_after_miss = True
                self.ask_score()


class PlayByEarTest(GameTestCase):
    def play_by_ear(self, locale, code):
        texts = Texts(code)
        log = SpeechLog(os.path.join(self.tmp, "speech.log"))
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(runtime, mode=0o700)
        # No voice: the service's address leads nowhere, and its own runtime folder and home
        # are this test's, so nothing reaches or starts a real speech service.
        nowhere = os.path.join(self.tmp, "no-speech", "none.sock")
        environment = {"PAIRVANE_SPEECH_LOG": log.path, "SPEECHD_ADDRESS": "unix_socket:" + nowhere,
                       "XDG_RUNTIME_DIR": runtime, "HOME": os.path.join(self.tmp, "home")}
        game = self.new_game(language=locale, args=["--speak"], extra_env=environment)
        game.launch()
        game.wait_window()
        wait_until(log.lines, "the first line of the speech log")
        self.assertTrue(log.lines()[0].startswith(texts.spoken("Speech on.") + " "), log.lines()[0])

        player = EarPlayer(self, game, log, texts)
        player.play()

        lines = log.lines()
        self.assertEqual([k for k, line in enumerate(lines) if not line.strip()], [],
                         "empty lines in the log:\n" + log.text())
        self.assertEqual(len(set(player.found_names)), PAIRS, player.found_names)
        congratulations = texts.t.gettext("Congratulations!")
        self.assertEqual(sum(congratulations in line for line in lines), 1, log.text())
        pair = re.compile(" " + re.escape(texts.spoken("Pair: %s.")).replace("%s", ".+") + " ")
        self.assertEqual(sum(bool(pair.search(line)) for line in lines), PAIRS, log.text())
        self.assertTrue(game.running())
        return player.found_names

    def test_english_game_by_ear(self):
        english = spoken_messages(GERMAN_SOURCE)
        names = self.play_by_ear(None, None)
        self.assertLessEqual(set(names), english, "the names are the catalog's")

    def test_german_game_by_ear(self):
        english = spoken_messages(GERMAN_SOURCE)
        german = Texts("de")
        self.assertNotEqual(german.t.gettext("Congratulations!"), "Congratulations!")
        translated = {german.spoken(name): name for name in english}
        names = self.play_by_ear("de_DE.UTF-8", "de")
        self.assertLessEqual(set(names), set(translated), "the names are the catalog's German ones")
        self.assertTrue([name for name in names if translated[name] != name],
                        f"some name is not the English one: {names}")


if __name__ == "__main__":
    unittest.main()
