"""Records and the pause on the real binary: a whole game with a pause in the middle, then
the congratulations panel with its seventh line and `pairvane --records`; and a game whose
records file is read-only, which plays on and leaves the file as it was."""

import os
import stat
import subprocess
import time
import unittest

from pairvane_e2e import GameTestCase, WAIT, binary_path, max_difference, real_data_dir
from test_play import (LINE_HEIGHT, PANEL_LINE_YS, SIZE_BUTTONS, START_STOP, Player, ink, mismatch,
                       read_number, words)

from PIL import ImageFont

BEST_LINE_Y = 350
CLOCK_BOX = (400, 500, 800, 600)
# Long enough that a clock counting it would show it whatever the machine's load.
PAUSE_SECONDS = 4.0


class RecordsAndPauseTest(GameTestCase):
    def setUp(self):
        super().setUp()
        # The game takes its records folder from the environment it is started with.
        self.state = os.path.join(self.tmp, "state")
        saved = os.environ.get("XDG_STATE_HOME")
        os.environ["XDG_STATE_HOME"] = self.state
        self.addCleanup(self.restore_state_home, saved)
        font_file = os.path.join(real_data_dir(), "fonts", "bluestone.ttf")
        self.medium_font = ImageFont.truetype(font_file, 32, layout_engine=ImageFont.Layout.BASIC)

    @staticmethod
    def restore_state_home(saved):
        if saved is None:
            os.environ.pop("XDG_STATE_HOME", None)
        else:
            os.environ["XDG_STATE_HOME"] = saved

    def records_path(self):
        return os.path.join(self.state, "pairvane", "records")

    def start_small_game(self):
        game = self.start_game()
        game.click(*SIZE_BUTTONS[2])
        started = time.monotonic()
        game.click(*START_STOP)
        game.move(5, 5)  # any event brings the new board on screen
        return game, Player(self, game, 2), started

    def line_ink(self, shot, game, top):
        return ink(shot, game.background, (300, top, 780, top + LINE_HEIGHT))

    def wait_panel(self, game):
        return game.wait_shot(lambda s: self.line_ink(s, game, BEST_LINE_Y).getbbox() is not None,
                              "the congratulations panel with its seventh line")

    def records_table(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)  # it needs none
        result = subprocess.run([binary_path(), "--records"], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=WAIT)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")
        return result.stdout.decode().splitlines()

    def test_a_game_paused_in_the_middle_counts_only_its_play(self):
        game, player, started = self.start_small_game()
        board = player.board
        first = board.cells[0]
        player.turn_first(first)

        game.key("p")
        # The board hides: every cell shows the background, the turned card too.
        game.wait_shot(lambda shot: all(board.state(shot, c) == "gone" for c in board.cells),
                       "the board hidden under the pause panel")
        paused_seen = time.monotonic()
        # Read once the pause shows: on a busy machine a second may still tick between the
        # key sent and the pause taken.
        clock_before = game.grab(CLOCK_BOX)
        self.assertLess(mismatch(self.line_ink(game.shot(), game, 50), "Paused", self.medium_font), 0.05,
                        "the panel says Paused")
        time.sleep(PAUSE_SECONDS)
        self.assertEqual(max_difference(game.grab(CLOCK_BOX), clock_before), 0,
                         "the clock stands while paused")

        game.key("p")
        board.wait_face(first)  # the board as it was: the first card still up
        gone_on_seen = time.monotonic()
        paused_span = gone_on_seen - paused_seen
        self.assertGreaterEqual(paused_span, PAUSE_SECONDS)

        second = next(c for c in board.cells if c != first)
        player.turn_second(first, second)
        player.play_to_the_end()
        first_line = (300, PANEL_LINE_YS[0], 780, PANEL_LINE_YS[0] + LINE_HEIGHT)
        game.wait_grab(first_line,
                       lambda seen: max_difference(seen, game.background.crop(first_line)) * 3 >= 60,
                       "the congratulations panel")
        played = time.monotonic() - started - paused_span
        shot = self.wait_panel(game)

        seconds_words = words(self.line_ink(shot, game, PANEL_LINE_YS[2]))
        self.assertEqual(len(seconds_words), 2, "a number and 'seconds'")
        seconds = read_number(seconds_words[0], self.medium_font, range(0, 1000))
        # The calendar second and the screenshots' lag make a couple of seconds either way;
        # the pause alone would add four.
        self.assertIn(seconds, range(max(0, int(played) - 2), int(played) + 3),
                      f"{seconds} s shown for {played:.1f} s of play and {paused_span:.1f} s paused")
        self.assertLess(mismatch(self.line_ink(shot, game, BEST_LINE_Y), "New best!", self.medium_font),
                        0.05, "the first game sets the record")
        self.assertEqual(game.stderr_lines(), [])

        game.key("q")
        self.assertEndsWithStatus1(game)
        rows = self.records_table()
        self.assertEqual(rows[0].split(), ["Board", "Seconds", "Tries", "Pictures"])
        self.assertEqual(rows[1:], [f"2x2  {seconds:10d} {player.turns:10d}  food"])

    def test_a_read_only_records_file_is_left_alone_and_the_game_plays_on(self):
        os.makedirs(os.path.dirname(self.records_path()))
        kept = b"# the player's own\n2x2 1 2 food\n"
        with open(self.records_path(), "wb") as f:
            f.write(kept)
        os.chmod(self.records_path(), stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)

        game, player, _ = self.start_small_game()
        player.play_to_the_end()
        shot = self.wait_panel(game)
        self.assertLess(mismatch(self.line_ink(shot, game, BEST_LINE_Y), "Your best: 1 s, 2 tries",
                                 self.medium_font), 0.05, "the record as the file holds it")
        errors = game.stderr_lines()
        self.assertEqual(len(errors), 1, errors)
        self.assertIn(self.records_path(), errors[0])
        self.assertIn("read-only", errors[0])

        # It plays on: another game, and no second line about the same file.
        game.click(*START_STOP)
        game.move(5, 5)
        Player(self, game, 2).play_to_the_end()
        self.wait_panel(game)
        self.assertEqual(len(game.stderr_lines()), 1)
        with open(self.records_path(), "rb") as f:
            self.assertEqual(f.read(), kept)
        game.key("q")
        self.assertEndsWithStatus1(game)


if __name__ == "__main__":
    unittest.main()
