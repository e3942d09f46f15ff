"""The installed game, started the way a player starts it: through the launcher, from a
working directory that has nothing to do with the game, on Debian's SDL 1.2 and on
sdl12-compat (SDL 1.2 carried by SDL 2), which the same binary meets when the library is
preloaded. The install goes to a prefix with a space in it, which the launcher must quote."""

import os
import shutil
import subprocess
import tempfile
import unittest

from pairvane_e2e import (COMPAT_LIBRARY_GLOB, HOVER_COLOUR, NORMAL_COLOUR, WINDOW_H, WINDOW_W,
                          compat_library, has_colour_near, max_difference)

from installed_game import InstalledGame, InstalledGameTestCase
from installed_tree import DATA_DIR, LAUNCHER, install

PROGRESS_LINES = [
    "Initiating SDL...",
    "Initiating Audio Mixer...",
    "Initiatization Complete. Starting Game.",
]

QUIT_LABEL = (113, 476, 212, 515)  # the Quit button's press region
QUIET_SPOT = (40, 300)             # left of every control: motion here only sets the arrow
BOARD_ORIGIN = (395, 119)          # the medium board, the one a new game starts with
CELL = 74
CELL_MIDDLE = (10, 10, 64, 64)     # opaque in the cover and in every face picture
SAME = 3                           # rounding of alpha blends between SDL and PIL


def cell_middle(image, x, y):
    left, top = BOARD_ORIGIN[0] + CELL * x, BOARD_ORIGIN[1] + CELL * y
    return image.crop((left + CELL_MIDDLE[0], top + CELL_MIDDLE[1],
                       left + CELL_MIDDLE[2], top + CELL_MIDDLE[3]))


def cell_centre(x, y):
    return BOARD_ORIGIN[0] + CELL * x + CELL // 2, BOARD_ORIGIN[1] + CELL * y + CELL // 2


class InstalledGameTest(InstalledGameTestCase):
    def test_launcher_plays_from_any_directory_on_each_sdl(self):
        libraries = [("SDL 1.2", None), ("sdl12-compat", compat_library())]
        for name, preload in libraries:
            with self.subTest(name):
                if name == "sdl12-compat":
                    self.assertIsNotNone(preload, "libsdl1.2-compat is not installed "
                                         f"(nothing matches {COMPAT_LIBRARY_GLOB})")
                self.play_a_little(preload)

    def play_a_little(self, preload):
        elsewhere = tempfile.mkdtemp(dir=self.tmp, prefix="elsewhere-")
        game = InstalledGame(self.x, self.prefix, elsewhere,
                             settings={"LD_PRELOAD": preload} if preload else None)
        self.addCleanup(game.stop)
        game.launch()
        game.wait_window()
        geometry = self.x.run("xdotool", "getwindowgeometry", str(game.window))
        self.assertIn(f"Geometry: {WINDOW_W}x{WINDOW_H}", geometry)

        # The library really in use is the one meant.
        mapped = game.sdl_libraries()
        self.assertEqual(len(mapped), 1, mapped)
        self.assertEqual("sdl12-compat" in mapped.pop(), preload is not None)

        # First frame: after the first pointer motion the main screen shows the installed
        # background, and the board shows the installed card back.
        game.move(*QUIET_SPOT)
        shot = game.wait_main_screen()
        cover = game.picture("pics/cover.png").convert("RGB").crop(CELL_MIDDLE)
        self.assertLessEqual(max_difference(cell_middle(shot, 0, 0), cover), SAME)
        self.assertTrue(has_colour_near(shot, QUIT_LABEL, NORMAL_COLOUR))
        self.assertFalse(has_colour_near(shot, QUIT_LABEL, HOVER_COLOUR))

        # Hover: the pointer on Quit redraws its label in the hover colour.
        game.move((QUIT_LABEL[0] + QUIT_LABEL[2]) // 2, (QUIT_LABEL[1] + QUIT_LABEL[3]) // 2)
        game.wait_shot(lambda s: has_colour_near(s, QUIT_LABEL, HOVER_COLOUR), "Quit hovered")
        game.move(*QUIET_SPOT)
        game.wait_shot(lambda s: not has_colour_near(s, QUIT_LABEL, HOVER_COLOUR),
                       "Quit back at rest")

        # A game: the click on the first card turns it to one of the default set's faces.
        game.key("s")
        game.click(*cell_centre(0, 0))
        faces = [game.picture(f"pics/set2/{n}.png").convert("RGB").crop(CELL_MIDDLE)
                 for n in range(1, 31)]

        def shows_a_face(s):
            seen = cell_middle(s, 0, 0)
            return any(max_difference(seen, face) <= SAME for face in faces)
        game.wait_shot(shows_a_face, "a face on the first card")

        # A modal screen over the running game, and the way out from inside it.
        game.key("h")
        game.wait_dimmed()
        game.key("q")
        self.assertEndsWithStatus1(game)
        self.assertEqual(game.stdout_lines(), PROGRESS_LINES)
        self.assertEqual(game.stderr_lines(), [])


class LauncherFailureTest(unittest.TestCase):
    def test_launcher_exits_1_when_its_data_directory_is_gone(self):
        with tempfile.TemporaryDirectory(prefix="pairvane-broken-") as tmp:
            prefix = install(os.path.join(tmp, "prefix"))
            shutil.rmtree(os.path.join(prefix, DATA_DIR))
            result = subprocess.run([os.path.join(prefix, LAUNCHER)], cwd=tmp,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, timeout=30)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, b"")
        self.assertIn(DATA_DIR, result.stderr.decode(errors="replace"))


if __name__ == "__main__":
    unittest.main()
