"""The two screens that open over the dimmed main screen: the picture-set selection and
the help text. Both stop the game clock while they are open."""

import time
import unittest

from PIL import ImageChops

from pairvane_e2e import (HOVER_COLOUR, WINDOW_H, WINDOW_W, Fixture, GameTestCase,
                          crop_equal, dim, equal_outside, full_screen_and_back,
                          has_colour_near, max_difference, on_compat)

PANEL = (318, 42, 758, 482)
# Everything around the panel, which stays dimmed while a modal screen is open.
AROUND_PANEL = [(0, 0, WINDOW_W, 42), (0, 482, WINDOW_W, WINDOW_H), (0, 42, 318, 482),
                (758, 42, WINDOW_W, 482)]
CLOSE = (520, 460)                 # inside Close, x 471-583, y 446-474, on both screens
CLOSE_LABEL_BOX = (480, 445, 590, 485)
OVER_SELECT = (500, 555)           # in Select's press and hover regions
OVER_HELP = (350, 555)             # in Help's press and hover regions
SELECT_LABEL_BOX = (471, 540, 600, 590)
HELP_LABEL_BOX = (321, 540, 421, 590)
OVER_START = (160, 445)
NEXT = (690, 460)                  # inside Next, x 642-740
PREV = (360, 460)                  # inside Prev, x 318-416
SET_PRESS = [(400, 90), (400, 240), (400, 390)]
MARKER_Y = [78, 228, 378]
CLOCK_BOX = (400, 500, 800, 600)

HELP_LINES = 13
HELP_TEXT_BOTTOM = 440             # the lines end above the buttons


def marker_box(k):
    return (580, MARKER_Y[k], 758, MARKER_Y[k] + 24)


def line_box(k):
    return (321, 45 + 30 * k, 758, 45 + 30 * k + 28)


def ink(shot, background, box):
    """The pixels in box where something clearly stands out from the background."""
    r, g, b = ImageChops.difference(shot.crop(box), background.crop(box)).split()
    strongest = ImageChops.lighter(ImageChops.lighter(r, g), b)
    return strongest.point(lambda v: 255 if v > 60 else 0)


def ink_alike(a, b):
    """Whether two ink masks show the same text: the edges of anti-aliased letters may
    fall either side of the threshold over a different background."""
    differing = ImageChops.difference(a, b).histogram()[255]
    return differing <= max(6, a.histogram()[255] // 25)


def open_by_button(place, label_box):
    """Opening a screen with the mouse, in three parts: a step that lights the button
    under the pointer and returns the main screen as it then looks, the press, and the
    box of the button's label."""
    def prepare(game):
        game.move(*place)
        return game.wait_shot(lambda shot: has_colour_near(shot, label_box, HOVER_COLOUR),
                              "the button lit")
    return prepare, lambda game: game.click(*place), label_box


def open_by_key(key):
    """Opening a screen with a hot key: nothing lights up before."""
    return (lambda game: game.shot()), lambda game: game.key(key), None


def closed_as_before(game, before, lit_label_box):
    """Waits for the main screen after a Close. The button that opened the screen keeps
    its highlight; its label is drawn afresh, which may differ from the label lit over
    itself before in the rows a recolouring leaves alone."""
    if lit_label_box is None:
        return game.wait_shot(lambda shot: crop_equal(shot, before), "the main screen as it was")
    return game.wait_shot(lambda shot: equal_outside(shot, before, lit_label_box)
                          and has_colour_near(shot, lit_label_box, HOVER_COLOUR),
                          "the main screen as it was, the button still lit")


class SelectionScreenTest(GameTestCase):
    def test_selection_opens_dimmed_moves_the_marker_and_closes_to_the_main_screen(self):
        ways_in = [("Select button", open_by_button(OVER_SELECT, SELECT_LABEL_BOX)),
                   ("key e", open_by_key("e"))]
        for name, (prepare, open_screen, lit_label_box) in ways_in:
            with self.subTest(name):
                game = self.start_game()
                before = prepare(game)
                open_screen(game)
                shot = game.wait_dimmed()
                for box in AROUND_PANEL:
                    self.assertLessEqual(max_difference(shot, dim(before), box), 2, box)
                # The panel's left margin comes straight from the background, undimmed.
                self.assertTrue(crop_equal(shot, game.background, (318, 42, 350, 482)))
                self.assertEqual(self.markers(game, shot), [1])

                game.click(*SET_PRESS[2])
                game.wait_shot(lambda shot: self.markers(game, shot) == [2],
                               "the marker beside the third set")

                game.click(*CLOSE)
                closed_as_before(game, before, lit_label_box)
                game.key("q")
                self.assertEndsWithStatus1(game)

    @staticmethod
    def markers(game, shot):
        """The sets whose row has the "Selected" marker beside it."""
        return [k for k in range(3) if not crop_equal(shot, game.background, marker_box(k))]


class FullScreenOnModalScreensTest(GameTestCase):
    def test_f_goes_full_screen_and_back_and_the_screen_still_answers_keys(self):
        def marker_on(k):
            return lambda game, before, shot: SelectionScreenTest.markers(game, shot) == [k]

        def scrolled(game, before, shot):
            return not crop_equal(shot, before, line_box(0))
        # screen, its key, a key it answers, and how the answer shows
        cases = [("selection", "e", "3", marker_on(2)),
                 ("help", "h", "Right", scrolled)]
        if on_compat():
            self.start_window_manager()
        for name, open_key, answered_key, answered in cases:
            with self.subTest(name):
                game = self.start_game()
                main_screen = game.shot()
                game.key(open_key)
                game.wait_dimmed()
                full_screen_and_back(self, game)
                before = game.shot()
                game.key(answered_key)
                game.wait_shot(lambda shot: answered(game, before, shot),
                               f"the {name} screen answering {answered_key} after full screen")
                game.key("Escape")
                game.wait_shot(lambda shot: crop_equal(shot, main_screen),
                               "the main screen after Escape")


class HelpScreenTest(GameTestCase):
    def test_help_opens_on_the_first_page_scrolls_by_a_line_and_closes(self):
        ways_in = [("Help button", open_by_button(OVER_HELP, HELP_LABEL_BOX)),
                   ("key h", open_by_key("h"))]
        for name, (prepare, open_screen, lit_label_box) in ways_in:
            with self.subTest(name):
                game = self.start_game()
                before = prepare(game)
                open_screen(game)
                first = game.wait_dimmed()
                for box in AROUND_PANEL:
                    self.assertLessEqual(max_difference(first, dim(before), box), 2, box)
                rows = [ink(first, game.background, line_box(k)) for k in range(HELP_LINES)]
                self.assertTrue(rows[0].getbbox(), "no text on the first line")

                def scrolled(shot):
                    return all(ink_alike(ink(shot, game.background, line_box(k)), rows[k + 1])
                               for k in range(HELP_LINES - 1))
                game.click(*NEXT)
                game.wait_shot(scrolled, "the text one line further")

                text = (PANEL[0], PANEL[1], PANEL[2], HELP_TEXT_BOTTOM)
                game.click(*PREV)
                game.wait_shot(lambda shot: crop_equal(shot, first, text), "the first page")

                game.click(*CLOSE)
                closed_as_before(game, before, lit_label_box)
                game.key("q")
                self.assertEndsWithStatus1(game)


class ClockWhileOpenTest(GameTestCase):
    def test_clock_stands_still_while_a_screen_is_open_and_catches_up_at_once(self):
        cases = [
            ("selection over a game started with s", lambda game: game.key("s"), "e"),
            ("help over a game started with Start", lambda game: game.click(*OVER_START),
             "h"),
        ]
        for name, start, key in cases:
            with self.subTest(name):
                game = self.start_game(self.fixture_tree())
                start(game)
                shot = game.wait_shot(lambda shot: (Fixture.read_clock(shot) or 0) >= 1,
                                      "the clock to count")
                seen, seen_at = Fixture.read_clock(shot), time.monotonic()

                game.key(key)
                frozen = game.wait_dimmed()
                opened_at = time.monotonic()
                # The clock follows the calendar second: open across three of its changes.
                while time.monotonic() - opened_at < 3.5:
                    self.assertTrue(crop_equal(game.shot(), frozen, CLOCK_BOX),
                                    "the clock moved under the open screen")
                    time.sleep(0.2)
                # The screen still answers, and the clock still has not moved.
                game.move(*CLOSE)
                lit = game.wait_shot(lambda shot: has_colour_near(shot, CLOSE_LABEL_BOX,
                                                                  HOVER_COLOUR), "Close lit")
                self.assertTrue(crop_equal(lit, frozen, CLOCK_BOX))

                # On return the clock shows the whole time since the deal, not a count
                # that resumes from where it stood.
                def caught_up(shot):
                    value = Fixture.read_clock(shot)
                    least = seen + int(time.monotonic() - seen_at) - 1
                    return game.main_screen_shown(shot) and value is not None and value >= least
                game.click(*CLOSE)
                back = game.wait_shot(caught_up, "the clock to show the time since the deal")
                self.assertLessEqual(Fixture.read_clock(back),
                                     seen + int(time.monotonic() - seen_at) + 2)
                game.key("q")
                self.assertEndsWithStatus1(game)


class LeavingFromAModalScreenTest(GameTestCase):
    def test_q_and_the_close_request_end_the_program_from_either_screen(self):
        ways_out = [("key q", lambda game: game.key("q")),
                    ("close request", lambda game: game.request_close())]
        for screen_name, key in [("selection", "e"), ("help", "h")]:
            for way_name, leave in ways_out:
                with self.subTest(screen=screen_name, way=way_name):
                    game = self.start_game()
                    game.key(key)
                    game.wait_dimmed()
                    leave(game)
                    self.assertEndsWithStatus1(game)
                    self.assertEqual(game.stderr_lines(), [])


if __name__ == "__main__":
    unittest.main()
