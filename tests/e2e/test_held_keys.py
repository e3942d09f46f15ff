"""A key held down acts once, on every screen, with the X server repeating it as a keyboard
does: the help scrolls one line, the selection moves one set, the focus one card."""

import re
import subprocess
import time
import unittest

import test_keyboard
import test_modal_screens as modal
from pairvane_e2e import GameTestCase, wait_until

# The server starts repeating a held key after 200 ms, 40 times a second: in the second a
# key is held below, some thirty repeats.
REPEAT_DELAY_MS = 200
REPEAT_RATE = 40
HOLD_SECONDS = 1.0
# Long enough for whatever repeat reached the game to show.
SETTLE_SECONDS = 0.7


class HeldKeysTest(GameTestCase):
    def setUp(self):
        super().setUp()
        self.x.run("xset", "r", "on")
        self.x.run("xset", "r", "rate", str(REPEAT_DELAY_MS), str(REPEAT_RATE))

    def hold(self, window, key):
        self.x.run("xdotool", "windowfocus", "--sync", str(window))
        self.x.run("xdotool", "keydown", key)
        time.sleep(HOLD_SECONDS)
        self.x.run("xdotool", "keyup", key)
        time.sleep(SETTLE_SECONDS)

    def test_the_server_repeats_a_held_key(self):
        # Without this the tests below could pass on a server that never repeats.
        tester = subprocess.Popen(["xev", "-event", "keyboard", "-name", "held-key-probe"],
                                  env=self.x.env(), stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        self.addCleanup(tester.kill)
        window = wait_until(lambda: self.x.run("xdotool", "search", "--onlyvisible", "--name",
                                               "^held-key-probe$", check=False).split(),
                            "the probe's window")[0]
        self.hold(window, "Right")
        tester.terminate()
        out = tester.communicate(timeout=10)[0].decode(errors="replace")
        presses = len(re.findall(r"^KeyPress event", out, re.MULTILINE))
        self.assertGreater(presses, 5, "the X server did not repeat the held key")

    def test_a_held_key_acts_once_on_every_screen(self):
        game = self.start_game()
        markers = modal.SelectionScreenTest.markers

        # The help: one line on for a held Right, one more for a held Page Down.
        game.key("h")
        first = game.wait_dimmed()
        rows = [modal.ink(first, game.background, modal.line_box(k))
                for k in range(modal.HELP_LINES)]

        def on_line(line):
            return lambda shot: all(
                modal.ink_alike(modal.ink(shot, game.background, modal.line_box(k)),
                                rows[k + line])
                for k in range(modal.HELP_LINES - line))
        for key, line in (("Right", 1), ("Next", 2)):
            with self.subTest(screen="help", key=key):
                self.hold(game.window, key)
                game.wait_shot(on_line(line), f"the text from line {line} after {key} held")
        game.key("Escape")
        game.wait_main_screen()

        # The selection: from the first set, a held Down chooses the second only.
        game.key("e")
        game.wait_dimmed()
        game.key("1")
        game.wait_shot(lambda shot: markers(game, shot) == [0], "the first set chosen")
        with self.subTest(screen="selection", key="Down"):
            self.hold(game.window, "Down")
            game.wait_shot(lambda shot: markers(game, shot) == [1],
                           "the marker beside the second set alone")
        game.key("Escape")
        game.wait_main_screen()

        # The board: the first arrow shows the focus on the top-left card, and a held Right
        # moves it one card on.
        game.key("3")
        game.key("s")
        board = test_keyboard.KeyboardBoard(game, 6)
        with self.subTest(screen="main", key="Right"):
            self.hold(game.window, "Down")
            game.wait_shot(lambda shot: test_keyboard.frame_shown(shot, board, (0, 0)),
                           "the focus on the top-left card")
            self.hold(game.window, "Right")
            game.wait_shot(lambda shot: test_keyboard.frame_shown(shot, board, (1, 0))
                           and not test_keyboard.frame_shown(shot, board, (2, 0)),
                           "the focus one card on")
        game.key("q")
        self.assertEndsWithStatus1(game)


if __name__ == "__main__":
    unittest.main()
