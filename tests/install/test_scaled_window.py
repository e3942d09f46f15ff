"""A bigger window on a screen with many pixels: through the installed launcher,
`--scale 2` or PAIRVANE_SCALE=2 runs the game on sdl12-compat in a 1600 x 1200 window that
shows each pixel of the 800 x 600 screen as an exact 2 x 2 block, and a press lands on the
control drawn under it. Scale 1, no choice and wrong choices start the game as it always
started: 800 x 600 on the classic SDL 1.2, the wrong ones after one line on stderr."""

import os
import tempfile
import unittest

from PIL import Image, ImageChops

from pairvane_e2e import (BACKGROUND_STRIP, WINDOW_H, WINDOW_W, compat_library, crop_equal,
                          max_difference)

from installed_game import InstalledGame, InstalledGameTestCase
from installed_tree import BINARY

SCALED_SCREEN = (1920, 1280)  # room for a 1600 x 1200 window, the parked pointer beside it
QUIET_SPOT = (40, 300)        # left of every control: motion here only sets the arrow
HELP_MIDDLE = (360, 555)      # inside Help's press region
LAUNCHER_VARIABLES_SET = ("LD_PRELOAD", "SDL12COMPAT_WINDOW_SCALING",
                          "SDL12COMPAT_SCALE_METHOD")


def bad_scale(origin, value):
    return (f"pairvane: {origin} takes a whole number from 1 to 4, not '{value}'; "
            "starting at scale 1")


def halved(image):
    return image.resize((image.width // 2, image.height // 2), Image.NEAREST)


def doubled(image):
    return image.resize((image.width * 2, image.height * 2), Image.NEAREST)


def first_difference(seen, expected):
    """None when the images agree, else the first differing pixel and both colours."""
    box = ImageChops.difference(seen, expected).getbbox()
    if box is None:
        return None
    for y in range(box[1], box[3]):
        for x in range(box[0], box[2]):
            if seen.getpixel((x, y)) != expected.getpixel((x, y)):
                return (f"({x}, {y}) is {seen.getpixel((x, y))}, expected "
                        f"{expected.getpixel((x, y))}; differences within {box}")
    return None


class ScaledWindowTest(InstalledGameTestCase):
    install_name = "pairvane-scaled-"
    screen_size = SCALED_SCREEN

    def setUp(self):
        super().setUp()
        self.game = None

    def start(self, arguments=(), settings=None):
        # One window at a time: a failed case does not leave its game in the next one's way.
        if self.game is not None:
            self.game.stop()
        elsewhere = tempfile.mkdtemp(dir=self.tmp, prefix="elsewhere-")
        game = InstalledGame(self.x, self.prefix, elsewhere, arguments, settings)
        self.addCleanup(game.stop)
        self.game = game
        game.launch()
        game.wait_window()
        return game

    def quit(self, game):
        game.key("q")
        self.assertEndsWithStatus1(game)

    def test_scale_1_and_wrong_scales_start_the_game_as_always(self):
        cases = [
            # name               arguments         launcher variables       wrong value from
            ("no choice",        [],               {},                     None),
            ("--scale 1",        ["--scale", "1"], {},                     None),
            ("--scale 0",        ["--scale", "0"], {},                     ("--scale", "0")),
            ("--scale 5",        ["--scale", "5"], {},                     ("--scale", "5")),
            ("PAIRVANE_SCALE=x", [],               {"PAIRVANE_SCALE": "x"}, ("PAIRVANE_SCALE", "x")),
        ]
        reference = None
        for name, arguments, settings, wrong in cases:
            with self.subTest(name):
                game = self.start(arguments, settings)
                self.assertEqual(game.size, (WINDOW_W, WINDOW_H))
                mapped = game.sdl_libraries()
                self.assertEqual(len(mapped), 1, mapped)
                self.assertNotIn("sdl12-compat", mapped.pop())
                environment = game.environment()
                self.assertEqual([v for v in LAUNCHER_VARIABLES_SET if v in environment], [])
                self.assertEqual(game.command_line(), [os.path.join(self.prefix, BINARY)])

                game.move(*QUIET_SPOT)
                shot = game.wait_main_screen()
                reference = reference or shot
                self.assertTrue(crop_equal(shot, reference), "not the screen of a plain start")
                self.quit(game)
                self.assertEqual(game.stderr_lines(), [bad_scale(*wrong)] if wrong else [])

    def test_scale_2_doubles_every_pixel_and_a_press_lands_on_its_control(self):
        # The reference is the same library unscaled: sdl12-compat rounds alpha blends a
        # shade differently from the classic SDL 1.2.
        compat = compat_library()
        self.assertIsNotNone(compat, "libsdl1.2-compat is not installed")
        plain = self.start(settings={"LD_PRELOAD": compat})
        plain.move(*QUIET_SPOT)
        reference = doubled(plain.wait_main_screen())
        self.quit(plain)

        cases = [
            # name               arguments         launcher variables
            ("--scale 2",        ["--scale", "2"], {}),
            ("PAIRVANE_SCALE=2", [],               {"PAIRVANE_SCALE": "2"}),
        ]
        for name, arguments, settings in cases:
            with self.subTest(name):
                game = self.start(arguments, settings)
                self.assertEqual(game.size, (2 * WINDOW_W, 2 * WINDOW_H))
                mapped = game.sdl_libraries()
                self.assertEqual(len(mapped), 1, mapped)
                self.assertIn("sdl12-compat", mapped.pop())
                # The launcher keeps its option to itself.
                self.assertEqual(game.command_line(), [os.path.join(self.prefix, BINARY)])

                game.move(2 * QUIET_SPOT[0], 2 * QUIET_SPOT[1])
                # Near enough to tell the main screen is up; the exact check follows.
                shot = game.wait_shot(
                    lambda s: max_difference(halved(s), game.background, BACKGROUND_STRIP) <= 16,
                    "the main screen at twice the size")
                self.assertIsNone(first_difference(shot, reference))

                game.click(2 * HELP_MIDDLE[0], 2 * HELP_MIDDLE[1])
                game.wait_shot(lambda s: game.dimmed_shown(halved(s)),
                               "the help screen, opened by a press at twice Help's place")
                self.quit(game)
                self.assertEqual(game.stderr_lines(), [])


if __name__ == "__main__":
    unittest.main()
