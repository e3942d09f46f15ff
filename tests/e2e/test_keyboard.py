"""Playing without a mouse, on the real data: whole games of every size where the arrow
keys walk the focus to a card and Space, Return or keypad Enter turn it, faces read off the
screen as a person would; and both modal screens worked with keys alone."""

import itertools
import time
import unittest

import test_modal_screens as modal
import test_play
from pairvane_e2e import NORMAL_COLOUR, GameTestCase, crop_equal, has_colour_near

SIZE_KEYS = {2: "1", 4: "KP_2", 6: "3"}
FRAME = 6          # the focus frame: two rings of three pixels inside the cell
LIGHT, DARK = (255, 255, 255), (0, 0, 0)


def frame_shown(shot, board, cell):
    """Whether the focus frame lies inside the cell: its outer rings light, the next dark."""
    left, top = board.left + test_play.CELL * cell[0], board.top + test_play.CELL * cell[1]
    side = test_play.CELL
    for inset in range(FRAME):
        want = LIGHT if inset < FRAME // 2 else DARK
        far = side - 1 - inset
        for dx, dy in ((inset, inset), (far, inset), (inset, far), (far, far),
                       (side // 2, inset), (inset, side // 2), (far, side // 2), (side // 2, far)):
            if shot.getpixel((left + dx, top + dy)) != want:
                return False
    return True


class KeyboardBoard(test_play.Board):
    """The board as the keyboard reaches it: the focus walks to a card, one arrow a cell,
    and a key turns it."""

    def __init__(self, game, size):
        super().__init__(game, size)
        self.focus = None
        self.turn_keys = itertools.cycle(("space", "Return", "KP_Enter"))

    def walk_keys(self, cell):
        keys = []
        if self.focus is None:
            keys.append("Down")  # the first arrow of a game shows the focus on the top-left
            self.focus = (0, 0)
        (fx, fy), (x, y) = self.focus, cell
        keys += ["Right" if x > fx else "Left"] * abs(x - fx)
        keys += ["Down" if y > fy else "Up"] * abs(y - fy)
        self.focus = cell
        return keys

    def click(self, cell):
        self.send(*self.walk_keys(cell), next(self.turn_keys))

    def send(self, *keys):
        # Not `key --window`: events sent to a window all carry the time 0, and SDL takes a
        # release followed at once by a press of the same key for the keyboard's own repeat
        # and drops both, so Right Right queued behind a fade would move the focus once.
        # Typed into the focused window the keys carry the server's time, as a keyboard's do.
        self.game.x.run("xdotool", "windowfocus", "--sync", str(self.game.window),
                        "key", "--delay", "30", *keys)


class KeyboardPlayer(test_play.Player):
    def __init__(self, test, game, size):
        super().__init__(test, game, size)
        covers = self.board.cover
        self.board = KeyboardBoard(game, size)
        self.board.cover = covers


class KeyboardGameTest(test_play.PlayTest):
    """The mouse's whole games again, with the keys alone: the size key, s, then cards."""

    def play_whole_game(self, size):
        game = self.start_game()
        game.key(SIZE_KEYS[size])
        started = time.monotonic()
        game.key("s")
        game.key("x")  # any event brings the new board on screen
        player = KeyboardPlayer(self, game, size)

        # The focus shows on the top-left card at the first arrow, and on every card turned.
        player.board.send(*player.board.walk_keys((0, 0)))
        game.wait_shot(lambda s: frame_shown(s, player.board, (0, 0)), "the focus frame on (0, 0)")
        player.play_to_the_end()

        pairs = size * size // 2
        shot = game.wait_shot(lambda s: self.line_ink(s, game, 0).getbbox() is not None,
                              "the congratulations panel")
        finished = time.monotonic()
        self.check_panel(game, shot, pairs, player.turns,
                         (player.last_input - player.board_seen, finished - started))
        start_box = (100, 420, 300, 472)
        start_ink = test_play.ink(shot, game.background, start_box)
        self.assertLess(test_play.mismatch(start_ink, "Start", self.large_font), 0.05,
                        "the Start label")
        self.assertTrue(has_colour_near(shot, start_box, NORMAL_COLOUR, 12))
        self.assertFalse(frame_shown(shot, player.board, player.board.focus),
                         "the focus goes with the game")
        self.assertTrue(game.running())


class ModalScreensByKeysTest(GameTestCase):
    def test_selection_and_help_with_keys_alone(self):
        game = self.start_game()
        before = game.shot()
        markers = modal.SelectionScreenTest.markers

        game.key("e")
        game.wait_dimmed()
        # Up and Down stop at the ends: the key after each stop shows it did not wrap.
        for key, chosen in (("1", [0]), ("Down", [1]), ("KP_3", [2]), ("Down", [2]), ("Up", [1]),
                            ("Up", [0]), ("Up", [0]), ("Down", [1]), ("3", [2])):
            game.key(key)
            game.wait_shot(lambda shot: markers(game, shot) == chosen,
                           f"the marker beside set {chosen} after {key}")
        game.key("Escape")
        game.wait_shot(lambda shot: crop_equal(shot, before), "the main screen after Escape")

        game.key("h")
        first = game.wait_dimmed()
        rows = [modal.ink(first, game.background, modal.line_box(k))
                for k in range(modal.HELP_LINES)]

        def on_line(line):
            def shown(shot):
                return all(modal.ink_alike(modal.ink(shot, game.background, modal.line_box(k)),
                                           rows[k + line])
                           for k in range(modal.HELP_LINES - line))
            return shown
        # Each key one line on or back; the first page holds against going back.
        for key, line in (("Right", 1), ("Next", 2), ("space", 3), ("Left", 2), ("Prior", 1),
                          ("Left", 0), ("Prior", 0), ("Right", 1)):
            game.key(key)
            game.wait_shot(on_line(line), f"the text from line {line} after {key}")
        game.key("Return")
        game.wait_shot(lambda shot: crop_equal(shot, before), "the main screen after Return")

        # The selection closes on Return and the help on keypad Enter, too.
        game.key("e")
        game.wait_dimmed()
        game.key("Return")
        game.wait_shot(lambda shot: crop_equal(shot, before), "the main screen after Return")
        game.key("h")
        game.wait_dimmed()
        game.key("KP_Enter")
        game.wait_shot(lambda shot: crop_equal(shot, before), "the main screen after keypad Enter")
        game.key("q")
        self.assertEndsWithStatus1(game)


if __name__ == "__main__":
    unittest.main()
