"""Playing together on the real data: two people taking turns with the mouse on the small
board, the mark of whose turn it is moving as a miss ends, and a person at the keys against
the hardest computer on the medium board, whose cards turn with no input at all. Both end
on the panel that names the winner and everyone's pairs."""

import os
import time
import unittest

from PIL import ImageFont

import test_keyboard
import test_play
from pairvane_e2e import NORMAL_COLOUR, WAIT, GameTestCase, has_colour_near, real_data_dir

PLAYERS_LABEL = (620, 540)          # the label's top-left corner
PLAYERS_LABEL_PRESS = (700, 555)    # inside its press area, x 621-795, y 541-574
LABEL_BOX = (615, 535, 800, 585)
# The players box beside the clock: one slot a seat, side by side, the turn's slot framed.
PLAYERS_BOX = (315, 521, 592, 596)  # right and bottom exclusive
PAIRS_LINE_Y = 350


def slot(seat, players):
    width = (PLAYERS_BOX[2] - PLAYERS_BOX[0]) // players
    left = PLAYERS_BOX[0] + seat * width
    return left, PLAYERS_BOX[1], left + width, PLAYERS_BOX[3]


def framed(image, seat, players, origin=(0, 0)):
    """Whether the seat's slot has the frame of the turn, read at two of its corners, in an
    image whose top-left lies at `origin` on the window."""
    left, top, right, bottom = slot(seat, players)
    ox, oy = origin
    corners = ((left + 1 - ox, top + 1 - oy), (right - 2 - ox, bottom - 2 - oy))
    return all(has_colour_near(image, (x, y, x + 1, y + 1), NORMAL_COLOUR, 12) for x, y in corners)


class PlayersTest(GameTestCase):
    def setUp(self):
        super().setUp()
        font_file = os.path.join(real_data_dir(), "fonts", "bluestone.ttf")
        self.medium_font = ImageFont.truetype(font_file, 32, layout_engine=ImageFont.Layout.BASIC)

    def line_ink(self, shot, game, line):
        top = test_play.PANEL_LINE_YS[line]
        return test_play.ink(shot, game.background, (300, top, 780, top + test_play.LINE_HEIGHT))

    def label_reads(self, game, text):
        def shown(shot):
            seen = test_play.ink(shot, game.background, LABEL_BOX)
            return test_play.mismatch(seen, text, self.medium_font) < 0.05
        game.wait_shot(shown, f"the players label reading {text!r}")

    def check_end_panel(self, game, winner_line, pairs_line):
        def panel(shot):
            return (test_play.mismatch(self.line_ink(shot, game, 0), winner_line, self.medium_font) < 0.05
                    and test_play.ink(shot, game.background,
                                      (300, PAIRS_LINE_Y, 780, PAIRS_LINE_Y + 40)).getbbox() is not None)
        shot = game.wait_shot(panel, f"the end panel naming {winner_line!r}")
        for line, text in ((1, "Completed in"), (3, "and in")):
            self.assertLess(test_play.mismatch(self.line_ink(shot, game, line), text, self.medium_font), 0.05)
        pairs = test_play.ink(shot, game.background, (300, PAIRS_LINE_Y, 780, PAIRS_LINE_Y + 40))
        self.assertLess(test_play.mismatch(pairs, pairs_line, self.medium_font), 0.05, pairs_line)
        box = pairs.getbbox()
        self.assertAlmostEqual(300 + (box[0] + box[2]) / 2, 315 + 444 / 2, delta=4,
                               msg="the pairs line is centred like the others")
        return shot

    def test_two_players_by_mouse(self):
        game = self.start_game()
        self.label_reads(game, "1 player")
        game.click(*PLAYERS_LABEL_PRESS)
        self.label_reads(game, "2 players")
        game.click(*test_play.SIZE_BUTTONS[2])

        # A first turn that misses: the dealt board decides, so a board whose first two
        # cards are a pair is dealt again in a later second.
        for attempt in range(6):
            game.click(*test_play.START_STOP)
            game.move(5, 5)
            player = test_play.Player(self, game, 2)
            board = player.board
            shot = game.wait_shot(lambda s: framed(s, 0, 2) and not framed(s, 1, 2),
                                  "the first player's turn marked")
            first_face = player.turn_first((0, 0))
            # Both faces up and the players box, in one look: the mark stays through the
            # miss's pause.
            look = (300, board.top, 620, 600)
            click = game.click_nowait(*board.centre((1, 0)))
            second_box = tuple(a - b for a, b in zip(board.box((1, 0)), look[:2] * 2))

            def second_shown_or_gone(image):
                state = board.state_of(image.crop(second_box), (1, 0))
                return (isinstance(state, str) and state == "gone") or board.face_in(state, (1, 0)) is not None

            # A hit's face may fade before a busy machine looks: the pair gone says hit too.
            seen = game.wait_grab(look, second_shown_or_gone, "the second face, or the pair gone")
            click.wait(timeout=WAIT)
            second_face = seen.crop(second_box)
            hit = board.state_of(second_face, (1, 0)) == "gone" or test_play.same_picture(first_face, second_face)
            if hit:
                game.wait_shot(lambda s: board.state(s, (0, 0)) == "gone", "the pair gone")
                game.key("s")  # stop, and start again in a later second
                time.sleep(1.1)
                continue
            self.assertTrue(framed(seen, 0, 2, look[:2]), "the mark stays while both faces are up")
            break
        else:
            self.fail("no deal began with a miss")

        game.wait_grab(PLAYERS_BOX, lambda image: framed(image, 1, 2, PLAYERS_BOX[:2])
                       and not framed(image, 0, 2, PLAYERS_BOX[:2]),
                       "the mark on the second player after the miss")
        shot = game.wait_shot(lambda s: board.state(s, (0, 0)) == "cover" and board.state(s, (1, 0)) == "cover",
                              "both cards turned back")
        # The second player knows both faces now, and finds both pairs.
        player.known = {(0, 0): first_face, (1, 0): second_face}
        player.play_to_the_end()
        self.check_end_panel(game, "Player 2 wins!", "P1: 0  P2: 2")
        self.label_reads(game, "2 players")
        self.assertTrue(game.running())

    def test_keys_against_the_hardest_computer(self):
        game = self.start_game()
        game.key("shift+n")  # one back from "1 player" is the last choice
        self.label_reads(game, "vs hard")
        game.key("s")
        game.key("x")  # any event brings the new board on screen
        player = test_keyboard.KeyboardPlayer(self, game, 4)
        board = player.board
        person_pairs = 0
        computer_cards = 0
        pairs = 8
        while len(player.gone) < 2 * pairs:
            self.assertLessEqual(player.turns, 100, "the game does not end")
            pair = next(((a, b) for a in player.known for b in player.known
                         if a < b and test_play.same_picture(player.known[a], player.known[b])), None)
            if pair:
                first, second = pair
                board.click(first)
                board.wait_face(first)
            else:
                first = player.unknown_cells()[0]
                face = player.turn_first(first)
                second = player.known_partner(first, face) or player.unknown_cells()[0]
            if player.turn_second(first, second):
                person_pairs += 1
                continue
            if len(player.gone) == 2 * pairs:
                break
            # The computer's turn: its cards turn while the person sends nothing, the first
            # about 0.6 s after the turn passed; the person watches and remembers. The mark
            # moves just after the cards are seen turned back.
            game.wait_grab(PLAYERS_BOX, lambda image: framed(image, 1, 2, PLAYERS_BOX[:2]),
                           "the mark on the computer after the person's miss")
            passed = time.monotonic()
            first_seen = None
            seen_up = set()
            deadline = passed + 4 * WAIT
            while True:
                self.assertLess(time.monotonic(), deadline, "the computer's turn ends")
                image = game.grab(PLAYERS_BOX)
                back = framed(image, 0, 2, PLAYERS_BOX[:2])
                for cell in board.cells:
                    if cell in player.gone:
                        continue
                    state = board.grab_state(cell)
                    if state == "gone":
                        player.gone.add(cell)
                        player.known.pop(cell, None)
                        seen_up.add(cell)
                    elif board.face_in(state, cell) is not None:
                        player.known[cell] = state
                        seen_up.add(cell)
                        first_seen = first_seen or time.monotonic()
                if len(player.gone) == 2 * pairs:
                    break
                if back and all(board.grab_state(c) == "cover" for c in board.cells if c not in player.gone):
                    break
                time.sleep(0.01)
            self.assertTrue(seen_up, "the computer turned cards with no input")
            computer_cards += len(seen_up)
            if first_seen is not None:
                self.assertGreater(first_seen - passed, 0.3, "its first card waits about 0.6 s")
        self.assertGreater(computer_cards, 0)
        computer_pairs = pairs - person_pairs
        winner = ("You win!" if person_pairs > computer_pairs else
                  "The computer wins!" if computer_pairs > person_pairs else "A draw!")
        self.check_end_panel(game, winner, f"You: {person_pairs}  Computer: {computer_pairs}")
        self.assertTrue(game.running())


if __name__ == "__main__":
    unittest.main()
