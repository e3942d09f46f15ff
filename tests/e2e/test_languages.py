"""The game in German and in Russian, on the real data: the main screen's labels in their
places, a 2 x 2 game by keys to the end panel, the help screen's pages; and English under
an English locale exactly as under LANG=C."""

import gettext
import os
import time
import unittest

from PIL import ImageFont

import test_keyboard
import test_modal_screens as modal
import test_play
from pairvane_e2e import GameTestCase, binary_path, crop_equal, real_data_dir

# The catalogs this build compiled, beside its binary, as the game itself finds them.
CATALOGS = os.path.join(os.path.dirname(binary_path()), "locale")
LANGUAGES = (("de_DE.UTF-8", "de"), ("ru_RU.UTF-8", "ru"))

# The main screen's labels: text, top-left x and y, points, and the room to the right end
# of the wider of the label's press and hover regions.
MAIN_LABELS = (
    ("Quit", 112, 475, 40, 100),
    ("Start", 105, 425, 40, 120),
    ("Help", 321, 540, 32, 90),
    ("Select", 471, 540, 32, 125),
    ("Small", 100, 160, 32, 115),
    ("Medium", 110, 230, 32, 160),
    ("Large", 95, 300, 32, 115),
    ("1 player", 620, 540, 32, 176),
)
# The players label starts where Select's place ends: nothing may reach past that either.
PLAYERS_LABEL_X = 620
FLOOR_POINTS = 14
POINTS_STEP = 2
PANEL_ROOM = 444
HELP_RIGHT = 757
RECORDS_PARAGRAPH = ("The best seconds and tries of every board and set are kept in "
                     "~/.local/state/pairvane/records and pairvane --records shows them.")


def font_file(text):
    """Quicksand, or Comfortaa for Greek and Cyrillic letters."""
    wide = any(0x370 <= ord(c) <= 0x52F for c in text)
    return os.path.join(real_data_dir(), "fonts", "comfortaa.ttf" if wide else "bluestone.ttf")


def font(text, points):
    return ImageFont.truetype(font_file(text), points, layout_engine=ImageFont.Layout.BASIC)


def fitted_points(text, points, room):
    """The sizes the game may draw a text at: the largest of the steps that fits its room,
    and the step below, as FreeType here and in the game may round a width apart."""
    while points > FLOOR_POINTS and font(text, points).getlength(text) > room:
        points -= POINTS_STEP
    return (points, max(FLOOR_POINTS, points - POINTS_STEP))


def shows(test, seen, text, points, room, what):
    """The ink shows the text at a size the game fits it to."""
    best = min(test_play.mismatch(seen, text, font(text, size))
               for size in fitted_points(text, points, room))
    test.assertLess(best, 0.08, f"{what}: {text!r}")


class LanguagesTest(GameTestCase):
    def catalog(self, code):
        return gettext.translation("pairvane", CATALOGS, [code])

    def test_main_screen_labels_are_translated_and_lie_within_their_places(self):
        for locale, code in LANGUAGES:
            with self.subTest(code):
                t = self.catalog(code)
                game = self.start_game(language=locale)
                shot = game.shot()
                # Not every word changes ("Start" is German too), but most do.
                translated = [t.gettext(label[0]) != label[0] for label in MAIN_LABELS]
                self.assertGreater(sum(translated), len(MAIN_LABELS) // 2)
                for msgid, x, y, points, room in MAIN_LABELS:
                    text = t.gettext(msgid)
                    height = points * 5 // 4
                    seen = test_play.ink(shot, game.background, (x, y, x + room, y + height))
                    shows(self, seen, text, points, room, msgid)
                    right = x + room + 30
                    if y == 540 and x < PLAYERS_LABEL_X:
                        right = min(right, PLAYERS_LABEL_X)
                    beyond = test_play.ink(shot, game.background, (x + room, y, right, y + height))
                    self.assertIsNone(beyond.getbbox(), f"{text!r} reaches past its place")
                game.key("q")
                self.assertEndsWithStatus1(game)

    def test_a_small_game_by_keys_ends_on_the_translated_panel(self):
        for locale, code in LANGUAGES:
            with self.subTest(code):
                t = self.catalog(code)
                game = self.start_game(language=locale)
                game.key("1")
                game.key("s")
                game.key("x")  # any event brings the new board on screen
                player = test_keyboard.KeyboardPlayer(self, game, 2)
                player.board.send(*player.board.walk_keys((0, 0)))
                game.wait_shot(lambda s: test_keyboard.frame_shown(s, player.board, (0, 0)),
                               "the focus frame on (0, 0)")
                player.play_to_the_end()
                lines = {}

                def panel_shown(shot):
                    for line in range(6):
                        top = test_play.PANEL_LINE_YS[line]
                        lines[line] = test_play.ink(shot, game.background,
                                                    (300, top, 780, top + test_play.LINE_HEIGHT))
                    return all(lines[line].getbbox() for line in range(6))
                game.wait_shot(panel_shown, "the whole congratulations panel")
                tries = player.turns
                expected = {
                    0: t.gettext("Congratulations!"),
                    1: t.gettext("You completed in"),
                    3: t.gettext("and in"),
                    4: t.ngettext("%d trys", "%d trys", tries) % tries,
                    5: t.gettext("Total pairs: %d") % 2,
                }
                for line, text in expected.items():
                    shows(self, lines[line], text, 32, PANEL_ROOM, f"panel line {line + 1}")
                # The seconds are whatever the clock counted: one of a few.
                best = min(test_play.mismatch(lines[2], text, font(text, 32))
                           for text in (t.ngettext("%d seconds", "%d seconds", n) % n
                                        for n in range(0, 60)))
                self.assertLess(best, 0.08, "panel line 3: the seconds")
                for line in range(6):
                    box = lines[line].getbbox()
                    self.assertGreaterEqual(300 + box[0], test_play.PANEL_BAND[0])
                    self.assertLessEqual(300 + box[2], sum(test_play.PANEL_BAND))
                # Typed as the game's keys were: xdotool's `key --window` to a window that
                # has the focus now and then lost the press of q on a busy machine, leaving
                # only its release.
                player.board.send("q")
                self.assertEndsWithStatus1(game)

    def test_help_pages_show_the_translated_text_within_the_screen(self):
        for locale, code in LANGUAGES:
            with self.subTest(code):
                t = self.catalog(code)
                game = self.start_game(language=locale)
                game.key("h")
                first = game.wait_dimmed()
                heading = test_play.ink(first, game.background, modal.line_box(0))
                shows(self, heading, t.gettext("Objective:"), 20, HELP_RIGHT - 321,
                      "the first line")
                # One line on a press, until the last page stays put.
                shot = first
                for _ in range(250):
                    game.key("Right")
                    time.sleep(0.2)
                    following = game.wait_dimmed()
                    if crop_equal(following, shot, modal.PANEL):
                        break
                    shot = following
                else:
                    self.fail("the help text has no last page")
                self.assertFalse(crop_equal(shot, first, modal.PANEL), "no second page")
                for k in range(modal.HELP_LINES):
                    box = modal.line_box(k)
                    seen = test_play.ink(shot, game.background, box)
                    if seen.getbbox():
                        self.assertLessEqual(box[0] + seen.getbbox()[2], HELP_RIGHT + 1,
                                             f"line {k} of the last page reaches past the panel")
                last = test_play.ink(shot, game.background, modal.line_box(modal.HELP_LINES - 1))
                # The help ends with the records paragraph: its last line is the end of it,
                # wrapped wherever the language's words fall.
                words = t.gettext(RECORDS_PARAGRAPH).split()
                best = min(test_play.mismatch(last, " ".join(words[i:]), font(" ".join(words[i:]), 20))
                           for i in range(1, len(words)))
                self.assertLess(best, 0.08, "the last line: the end of the records paragraph")
                game.key("q")
                self.assertEndsWithStatus1(game)

    def test_english_under_an_english_locale_is_the_c_locale_screen(self):
        screens = []
        for language in (None, "C.UTF-8"):
            game = self.start_game(language=language)
            main = game.shot()
            game.key("h")
            screens.append((main, game.wait_dimmed()))
            game.key("q")
            self.assertEndsWithStatus1(game)
        (c_main, c_help), (english_main, english_help) = screens
        self.assertTrue(crop_equal(c_main, english_main), "the main screen")
        self.assertTrue(crop_equal(c_help, english_help), "the help screen")


if __name__ == "__main__":
    unittest.main()
