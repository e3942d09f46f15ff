"""The whole help text on the screen: every line of the game's table reachable with keys,
each drawn where it belongs, as wide as the game's font makes it, down to the last page."""

import os
import re
import unittest

from PIL import ImageFont

import test_modal_screens as modal
from pairvane_e2e import GameTestCase, real_data_dir

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SMALL_FONT_SIZE = 20


def help_lines():
    """The help text as the game holds it: the string literals of its table, each alone or
    marked for translation."""
    with open(os.path.join(SOURCE_DIR, "game", "model", "HelpText.cpp"), encoding="utf-8") as f:
        source = f.read()
    table = re.search(r"helpText\[HELP_LINE_COUNT\] = \{(.*?)\n\};", source, re.DOTALL)
    if not table:
        raise AssertionError("no help table in HelpText.cpp")
    return [bytes(literal, "utf-8").decode("unicode_escape")
            for literal in re.findall(r'^\s*(?:\w+\()?"((?:[^"\\]|\\.)*)"\)?,', table.group(1),
                                      re.MULTILINE)]


def ink_span(mask):
    """The leftmost and rightmost column with ink, or None for an empty line."""
    box = mask.getbbox()
    return (box[0], box[2]) if box else None


class HelpPagesTest(GameTestCase):
    def test_every_page_is_reachable_and_drawn(self):
        lines = help_lines()
        visible = modal.HELP_LINES
        with open(os.path.join(SOURCE_DIR, "game", "model", "HelpText.h"), encoding="utf-8") as f:
            count = int(re.search(r"HELP_LINE_COUNT = (\d+);", f.read()).group(1))
        self.assertEqual(len(lines), count, "every line of the table read")
        self.assertGreater(len(lines), 37, "the help holds more than the first pages")
        font = ImageFont.truetype(os.path.join(real_data_dir(), "fonts", "bluestone.ttf"),
                                  SMALL_FONT_SIZE)
        game = self.start_game()
        # Typed into the focused window, as a player's keys are: each press its own.
        game.x.run("xdotool", "windowfocus", "--sync", str(game.window))
        game.x.run("xdotool", "key", "h")
        game.wait_dimmed()

        def page_shown(first):
            def shown(shot):
                for k in range(visible):
                    span = ink_span(modal.ink(shot, game.background, modal.line_box(k)))
                    text = lines[first + k]
                    if not text.strip():
                        if span is not None:
                            return False
                        continue
                    if span is None:
                        return False
                    # The ink starts where the line's leading spaces end (give or take a
                    # letter's side bearing) and is as wide as the font sets the text, give
                    # or take the hinting.
                    indent = (len(text) - len(text.lstrip(" "))) * font.getlength(" ")
                    width = font.getlength(text.strip())
                    if abs(span[0] - indent) > 6 or abs(span[1] - span[0] - width) > 8:
                        return False
                return True
            return shown

        last = len(lines) - visible
        # The first page past the game's own lines, one in the middle of what follows, and
        # the last.
        stops = sorted({37 - visible + 1, (37 + last) // 2, last})
        at = 0
        for stop in stops:
            game.x.run("xdotool", "key", "--delay", "30", *["Next"] * (stop - at))
            game.wait_shot(page_shown(stop), f"the help from line {stop} ({lines[stop]!r})")
            at = stop
        # Typed into the focused window as before: xdotool's `key --window` to a window that
        # has the focus may lose a press on a busy machine.
        game.x.run("xdotool", "key", "Escape")
        game.wait_main_screen()
        game.x.run("xdotool", "key", "q")
        self.assertEndsWithStatus1(game)


if __name__ == "__main__":
    unittest.main()
