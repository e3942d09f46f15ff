"""What the player sees must not wait for the next input: an update drawn just before the
game goes to sleep reaches the window at once, read back from the X server. A highlight
that follows another in one sweep of the pointer, the focus frame after two quick arrow
keys, and a window uncovered by another all show within DEADLINE, a delay a player would
notice. sdl12-compat holds back a part update that comes within a frame of the one before
until the program pumps its events or waits through SDL, and leaves an uncovered window to
the program to show again.

Each check is tried a few times and passes on its quickest try: a busy machine may delay
one try, but a game that sleeps on an update delays every one of them by a second."""

import ctypes
import subprocess
import time
import unittest

import test_keyboard
import test_play
from pairvane_e2e import (HOVER_COLOUR, NORMAL_COLOUR, GameTestCase, _load_xlib, crop_equal,
                          has_colour_near)

DEADLINE = 0.150
TRIES = 3
GIVE_UP = 3.0  # a try that shows nothing by then counts as this long

OVER_HELP = (360, 555)           # inside Help's hover region, x 322-410, y 541-574
BETWEEN = (440, 555)             # over nothing, between Help and Select
OVER_SELECT = (520, 555)         # inside Select's hover region, x 472-595
SELECT_LABEL_BOX = (471, 540, 596, 575)
HELP_LABEL_BOX = (321, 540, 411, 575)

COVERED = (150, 100, 550, 400)   # the part of the window another window lies over


def seen_after(game, box, predicate):
    """Seconds from now until the box of the window, read from the X server, satisfies
    predicate; GIVE_UP when it never does."""
    start = time.monotonic()
    while time.monotonic() - start < GIVE_UP:
        if predicate(game.grab(box)):
            return time.monotonic() - start
        time.sleep(0.002)
    return GIVE_UP


class DeadlineTest(GameTestCase):
    def assertQuickest(self, tries, what):
        self.assertLessEqual(min(tries), DEADLINE,
                             f"{what}: shown after {', '.join(f'{t * 1000:.0f}' for t in tries)} ms")

    def test_a_highlight_that_follows_another_in_one_sweep(self):
        game = self.start_game()
        lit = (lambda image: has_colour_near(image, (0, 0) + image.size, HOVER_COLOUR))
        resting = (lambda image: has_colour_near(image, (0, 0) + image.size, NORMAL_COLOUR)
                   and not lit(image))
        tries = []
        for _ in range(TRIES):
            game.move(*OVER_HELP)
            game.wait_grab(HELP_LABEL_BOX, lit, "Help in the hover colour")
            # Off Help, over nothing and onto Select in one go, as a hand sweeps: xdotool
            # sends the three motions back to back.
            left, top = game.origin
            game.x.run("xdotool", "mousemove", str(left + BETWEEN[0]), str(top + BETWEEN[1]),
                       "mousemove", str(left + OVER_SELECT[0]), str(top + OVER_SELECT[1]))
            tries.append(seen_after(game, SELECT_LABEL_BOX, lit))
            game.wait_grab(HELP_LABEL_BOX, resting, "Help back in its resting colour")
            game.move(*BETWEEN)
            game.wait_grab(SELECT_LABEL_BOX, resting, "Select back in its resting colour")
        self.assertQuickest(tries, "the second highlight")

    def test_the_focus_after_two_quick_arrow_keys(self):
        game = self.start_game()
        game.key("s")
        board = test_play.Board(game, 4)
        whole = (0, 0) + game.size

        def frame_at(cell):
            return lambda image: test_keyboard.frame_shown(image, board, cell)

        def type_keys(*keys):
            # Typed into the focused window, as a keyboard's keys come; see KeyboardBoard.
            game.x.run("xdotool", "windowfocus", "--sync", str(game.window),
                       "key", "--delay", "0", *keys)

        type_keys("Down")  # the first arrow shows the focus on the top-left card
        game.wait_grab(whole, frame_at((0, 0)), "the focus frame on the top-left card")
        tries = []
        # Two different keys back to back: SDL takes the same key released and pressed at
        # once for the keyboard's own repeat.
        for keys, cell, passed in ((("Right", "Down"), (1, 1), (1, 0)),
                                   (("Left", "Up"), (0, 0), (0, 1)),
                                   (("Right", "Down"), (1, 1), (1, 0))):
            type_keys(*keys)
            tries.append(seen_after(game, whole, frame_at(cell)))
            left_behind = game.grab(whole)
            self.assertFalse(frame_at(passed)(left_behind),
                             f"the frame stays on {passed}, which it passed")
            self.assertEqual([c for c in board.cells if frame_at(c)(left_behind)], [cell],
                             "the cells showing the frame")
        self.assertQuickest(tries, "the focus frame")

    def test_a_window_uncovered(self):
        game = self.start_game()
        before = game.grab(COVERED)
        xlib = _load_xlib()
        xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
        xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                             ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                             ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        xlib.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xlib.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        display = xlib.XOpenDisplay(self.x.display.encode())
        self.assertTrue(display, "cannot open the display")
        self.addCleanup(xlib.XCloseDisplay, display)
        covered = lambda image: image.getpixel((1, 1)) == (255, 255, 255)
        tries = []
        for _ in range(TRIES):
            left, top = game.origin
            cover = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display),
                                             left + COVERED[0], top + COVERED[1],
                                             COVERED[2] - COVERED[0], COVERED[3] - COVERED[1],
                                             0, 0, 0xFFFFFF)
            xlib.XMapRaised(display, cover)
            xlib.XSync(display, 0)
            game.wait_grab(COVERED, covered, "the other window over the game")
            xlib.XDestroyWindow(display, cover)
            xlib.XSync(display, 0)
            tries.append(seen_after(game, COVERED, lambda image: crop_equal(image, before)))
        self.assertQuickest(tries, "the uncovered part of the window")


if __name__ == "__main__":
    unittest.main()
