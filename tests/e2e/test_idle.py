"""An idle game sleeps on the display connection: keys still reach it one by one and in a
burst, and during a game the clock still moves on each second with no input at all. The
same holds where the game sleeps as it does without an X connection (PAIRVANE_NO_X_WAIT=1):
through SDL 2's own wait on sdl12-compat, in short rests on the classic library, which has
no wait of its own that leaves the event in the queue."""

import ctypes
import os
import time
import unittest
from unittest import mock

from pairvane_e2e import Fixture, GameTestCase, max_difference, on_compat, over_background

VOLUME_AT = (140, 40)
# How long the clock is watched with no input.
SECONDS_WATCHED = 5


class KeysWhileIdleTest(GameTestCase):
    def test_every_key_is_answered_alone_and_in_a_burst(self):
        game = self.start_game(self.fixture_tree())
        views = []
        for name in Fixture.VOLUME_FILES:
            picture = game.picture(name)
            box = (VOLUME_AT[0], VOLUME_AT[1], VOLUME_AT[0] + picture.width, VOLUME_AT[1] + picture.height)
            views.append((over_background(game.background, picture, VOLUME_AT), box))
        level = 0

        def expect(what, also=lambda shot: True):
            expected, box = views[level]
            return game.wait_shot(lambda shot: max_difference(shot, expected, box) <= 3 and also(shot), what)

        # Alone: each press finds the game asleep, as the pause lets it settle first.
        for press in range(4):
            time.sleep(0.3)
            game.key("v")
            level = (level + 1) % 3
            shot = expect(f"press {press + 1} alone: the picture of level {level}")
        self.assertIsNone(Fixture.read_clock(shot), "a clock before any game")
        # In a burst: the presses reach the game together, and none may wait behind a sleep.
        # The same key twice in a row would look like a held key to SDL, which drops the
        # release and the second press, so a Start lies between the two.
        time.sleep(0.3)
        game.x.run("xdotool", "key", "--window", str(game.window), "v", "s", "v")
        level = (level + 2) % 3
        expect(f"a burst of v, s, v: the picture of level {level} and a game's clock",
               lambda shot: Fixture.read_clock(shot) is not None)
        game.key("q")
        self.assertEndsWithStatus1(game)


class ClockRow:
    """The row of the window across the clock's digits, read straight from the X server: a
    look takes a millisecond where a screenshot takes a good part of a second on a busy
    machine. Stands in for a screenshot in Fixture.read_clock."""

    LEFT, RIGHT = 600, 760
    Y = 500 + Fixture.DIGIT_HEIGHT // 2

    def __init__(self, game):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.c_void_p
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XGetPixel.restype = ctypes.c_ulong
        self.xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(game.x.display.encode())
        if not self.display:
            raise RuntimeError("cannot open " + game.x.display)
        self.origin = game.origin
        self.row = []

    def look(self):
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self.xlib.XGetImage(self.display, self.xlib.XDefaultRootWindow(self.display),
                                    self.origin[0] + self.LEFT, self.origin[1] + self.Y,
                                    self.RIGHT - self.LEFT, 1, all_planes, z_pixmap)
        if not image:
            raise RuntimeError("XGetImage failed")
        self.row = [self.xlib.XGetPixel(image, i, 0) for i in range(self.RIGHT - self.LEFT)]
        self.xlib.XDestroyImage(image)
        return self

    def getpixel(self, at):
        assert at[1] == self.Y, "only the clock's row was read"
        p = self.row[at[0] - self.LEFT]
        return (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF

    def close(self):
        self.xlib.XCloseDisplay(self.display)


class ClockWhileIdleTest(GameTestCase):
    def test_the_clock_moves_on_each_second_with_no_input(self):
        game = self.start_game(self.fixture_tree())
        game.key("s")
        game.wait_shot(lambda shot: Fixture.read_clock(shot) is not None, "the clock of a new game")
        # What the window showed on the way, read from the X server every few milliseconds:
        # each number and when it first appeared. With no input at all the clock must count
        # on one second at a time, about a second apart. When it moves against the calendar
        # is the game loop's deadline, checked in-process; a busy machine may show a second
        # late, but not count wrong or stop.
        row = ClockRow(game)
        self.addCleanup(row.close)
        shown = []  # (number, first seen)
        end = time.monotonic() + SECONDS_WATCHED
        while time.monotonic() < end:
            number = Fixture.read_clock(row.look())
            self.assertIsNotNone(number, "the clock went blank")
            if not shown or shown[-1][0] != number:
                shown.append((number, time.monotonic()))
            time.sleep(0.01)
        numbers = [number for number, _ in shown]
        self.assertEqual(numbers, list(range(numbers[0], numbers[0] + len(numbers))),
                         "the clock counts on one second at a time")
        self.assertGreaterEqual(len(numbers), SECONDS_WATCHED - 1,
                                f"the clock showed only {numbers} in {SECONDS_WATCHED} s")
        changes = [when for _, when in shown[1:]]
        pace = (changes[-1] - changes[0]) / (len(changes) - 1)
        self.assertTrue(0.7 <= pace <= 1.4, f"the clock moved on every {pace:.2f} s")
        game.key("q")
        self.assertEndsWithStatus1(game)


class WithoutTheXWait:
    """The tests above, with the game sleeping as it does where it has no X connection."""

    def setUp(self):
        super().setUp()
        switch = mock.patch.dict(os.environ, {"PAIRVANE_NO_X_WAIT": "1"})
        switch.start()
        self.addCleanup(switch.stop)


class KeysWithoutTheXWaitTest(WithoutTheXWait, KeysWhileIdleTest):
    pass


class ClockWithoutTheXWaitTest(WithoutTheXWait, ClockWhileIdleTest):
    pass


def main_thread_switches(pid):
    with open(f"/proc/{pid}/status") as status:
        return sum(int(line.split()[1]) for line in status
                   if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")))


class SleepsWithoutTheXWaitTest(WithoutTheXWait, GameTestCase):
    @unittest.skipUnless(on_compat(), "the classic library has no wait of its own to sleep in")
    def test_the_main_screen_sleeps_in_the_librarys_wait(self):
        # Resting 8 ms at a time would switch about 250 times in two seconds; a sleep in the
        # library's wait only for what the screen itself does (the audio device's rest
        # included). A busy machine adds a few switches, never hundreds.
        game = self.start_game(self.fixture_tree())
        time.sleep(4.0)  # past the audio device's rest
        before = main_thread_switches(game.process.pid)
        time.sleep(2.0)
        switches = main_thread_switches(game.process.pid) - before
        self.assertLess(switches, 40, f"the main thread switched {switches} times in 2 s")
        picture = game.picture(Fixture.VOLUME_FILES[1])
        expected = over_background(game.background, picture, VOLUME_AT)
        box = (VOLUME_AT[0], VOLUME_AT[1], VOLUME_AT[0] + picture.width, VOLUME_AT[1] + picture.height)
        game.key("v")
        game.wait_shot(lambda shot: max_difference(shot, expected, box) <= 3,
                       "a key after the sleep: the next volume picture")
        game.key("q")
        self.assertEndsWithStatus1(game)


if __name__ == "__main__":
    unittest.main()
