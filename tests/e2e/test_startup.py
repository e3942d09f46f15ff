"""Start-up and the ways out: the window, the three progress lines, missing data files,
no audio device, and the blank window until the game is ready."""

import errno
import os
import re
import unittest

from pairvane_e2e import (GameTestCase, on_compat, crop_equal, over_background, max_difference,
                          wait_until)

PROGRESS_LINES = [
    "Initiating SDL...",
    "Initiating Audio Mixer...",
    "Initiatization Complete. Starting Game.",
]

# Units slot of the clock: digits are right-aligned at x 750 from y 500.
def clock_units_box(game):
    return (750 - game.picture("pics/zero.png").width, 500, 750, 600)


class WindowTest(GameTestCase):
    def test_window_and_its_icon_are_named_pairvane_1_1(self):
        game = self.start_game()
        properties = self.x.run("xprop", "-id", str(game.window), "WM_NAME", "WM_ICON_NAME")
        names = dict(re.findall(r'^(WM_\w+)\(\w+\) = "(.*)"$', properties, re.MULTILINE))
        expected = {"WM_NAME": "Pairvane 1.1", "WM_ICON_NAME": "Pairvane 1.1"}
        if on_compat():
            # SDL 2 takes the caption only; window managers name the icon by the window.
            del expected["WM_ICON_NAME"]
        self.assertEqual(names, expected, properties)

    def test_each_way_out_ends_with_status_1_after_the_three_progress_lines(self):
        ways_out = [
            ("key q", lambda game: game.key("q")),
            ("close request", lambda game: game.request_close()),
        ]
        for name, leave in ways_out:
            with self.subTest(name):
                game = self.start_game()
                leave(game)
                self.assertEndsWithStatus1(game)
                self.assertEqual(game.stdout_lines(), PROGRESS_LINES)
                self.assertEqual(game.stderr_lines(), [])


class DataProblemsTest(GameTestCase):
    def test_missing_face_picture_ends_start_up_naming_only_that_file(self):
        # The last picture loaded: everything before it must have loaded fine.
        game = self.new_game(self.real_tree(missing=["pics/set3/30.png"])).launch()
        self.assertEndsWithStatus1(game)
        self.assertEqual(game.stderr_lines(),
                         ["BrovikEngine Error: Unable to load: pics/set3/30.png"])
        self.assertEqual(game.stdout_lines(), PROGRESS_LINES[:2])

    def test_missing_sound_is_reported_and_the_game_plays_without_it(self):
        game = self.start_game(self.real_tree(missing=["sounds/tick.ogg"]))
        self.assertEqual(game.stderr_lines(), ["Could not load sound file: sounds/tick.ogg."])
        self.assertEqual(game.stdout_lines(), PROGRESS_LINES)

        # The clock whose tick is missing still counts.
        game.key("s")
        box = clock_units_box(game)
        game.wait_shot(lambda shot: not crop_equal(shot, game.background, box),
                       "a digit on the clock")
        game.key("q")
        self.assertEndsWithStatus1(game)
        self.assertEqual(game.stderr_lines(), ["Could not load sound file: sounds/tick.ogg."])

    def test_without_audio_device_the_game_runs_silently_after_one_message(self):
        game = self.start_game(audio="nosuchaudio")
        # The volume still cycles without a mixer: the picture follows the level.
        medium = over_background(game.background, game.picture("pics/sound_medium.png"),
                                 (140, 40))
        box = (140, 40, 140 + game.picture("pics/sound_medium.png").width,
               40 + game.picture("pics/sound_medium.png").height)
        game.click(177, 77)
        game.wait_shot(lambda shot: max_difference(shot, medium, box) <= 3,
                       "the medium volume picture")
        game.move(360, 555)  # over Help: the click sound has nowhere to play
        game.key("q")
        self.assertEndsWithStatus1(game)
        # The reason is the library's own words.
        reason = ("Audio target 'nosuchaudio' not available" if on_compat()
                  else "No available audio device")
        self.assertEqual(game.stderr_lines(), [f"Could not initialize SDL_Mixer: {reason}."])
        self.assertEqual(game.stdout_lines(), PROGRESS_LINES)


class FirstDrawTest(GameTestCase):
    def test_the_main_screen_shows_while_the_rest_still_loads(self):
        # The last sound file is a pipe: opening it holds the game in its loading, with the
        # window already open, until the test opens the other end. Its sound then fails to
        # load, which the game shrugs off.
        data = self.real_tree(missing=["sounds/click2.ogg"])
        pipe = os.path.join(data, "sounds/click2.ogg")
        os.mkfifo(pipe)
        game = self.new_game(data).launch()
        game.wait_window()

        # What the main screen shows is loaded first and shown at once, with no event taken.
        game.wait_main_screen()
        self.assertEqual(game.stdout_lines(), PROGRESS_LINES[:2], "the loading is not over")

        def let_go():
            try:
                os.close(os.open(pipe, os.O_WRONLY | os.O_NONBLOCK))
                return True
            except OSError as error:
                if error.errno != errno.ENXIO:  # the game has not opened it yet
                    raise
                return False
        wait_until(let_go, "the game to open the last sound")

        wait_until(lambda: game.stdout_lines() == PROGRESS_LINES, "the third progress line")
        self.assertEqual(game.stderr_lines(), ["Could not load sound file: sounds/click2.ogg."])
        game.key("q")
        self.assertEndsWithStatus1(game)


if __name__ == "__main__":
    unittest.main()
