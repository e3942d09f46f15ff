"""Whole games on the real data, played the way a person plays: turn a card, look at the
screen, remember what it showed, and match pairs from memory. Then the congratulations
panel is read back off the screen."""

import math
import os
import time
import unittest

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

from pairvane_e2e import (GameTestCase, NORMAL_COLOUR, SELECTED_COLOUR, WAIT, has_colour_near,
                          max_difference, real_data_dir)

CELL = 74
SIZE_BUTTONS = {2: (150, 175), 4: (190, 245), 6: (150, 315)}
START_STOP = (150, 440)

# The middle of a card: opaque in every face picture and in the cover, so the same picture
# looks the same on every cell whatever background lies under its rounded corners.
INNER = (10, 10, 64, 64)
# Screen pixels of one picture on two cells may differ by rounding only.
SAME = 3

PANEL_BAND = (315, 444)  # each panel line is centred in the band from x 315, 444 wide
PANEL_LINE_YS = (50, 110, 150, 190, 230, 290)
LINE_HEIGHT = 40


def board_origin(size):
    return 543 - 37 * size, 267 - 37 * size


class Board:
    """What the player sees of the board: each cell as cover, face or gone."""

    def __init__(self, game, size):
        self.game = game
        self.size = size
        self.left, self.top = board_origin(size)
        self.cells = [(x, y) for y in range(size) for x in range(size)]
        self.gone = {c: self.inner(game.background, c) for c in self.cells}
        self.cover = None

    def all_alike(self, shot):
        first = self.inner(shot, self.cells[0])
        return all(max_difference(self.inner(shot, c), first) <= SAME for c in self.cells)

    def remember_covers(self, shot):
        self.cover = {c: self.inner(shot, c) for c in self.cells}

    def box(self, cell):
        x, y = cell
        left, top = self.left + CELL * x, self.top + CELL * y
        return (left + INNER[0], top + INNER[1], left + INNER[2], top + INNER[3])

    def inner(self, image, cell):
        return image.crop(self.box(cell))

    def centre(self, cell):
        x, y = cell
        return self.left + CELL * x + CELL // 2, self.top + CELL * y + CELL // 2

    def state(self, shot, cell):
        """"cover", "gone", or else the picture the cell shows."""
        return self.state_of(self.inner(shot, cell), cell)

    def grab_state(self, cell):
        """state() of the cell as the screen shows it now, read in milliseconds."""
        return self.state_of(self.game.grab(self.box(cell)), cell)

    def state_of(self, seen, cell):
        if max_difference(seen, self.cover[cell]) <= SAME:
            return "cover"
        if max_difference(seen, self.gone[cell]) <= SAME:
            return "gone"
        return seen

    def face_in(self, state, cell):
        return state if isinstance(state, Image.Image) and not self.blending(state, cell) else None

    def wait_face(self, cell):
        """Waits for the cell to show a face and returns it."""
        seen = self.game.wait_grab(self.box(cell),
                                   lambda seen: self.face_in(self.state_of(seen, cell), cell) is not None,
                                   f"the face of {cell}")
        return self.state_of(seen, cell)

    def blending(self, seen, cell):
        # Half-way through a fade or a turn a cell is neither cover, face nor background;
        # a real face differs strongly from both in its middle.
        return (max_difference(seen, self.cover[cell]) < 60
                or max_difference(seen, self.gone[cell]) < 60)

    def click(self, cell):
        self.game.click(*self.centre(cell))


def same_picture(a, b):
    return max_difference(a, b) <= SAME


class Player:
    """Turns cards and remembers them; a turn's second card is only ever an unknown card
    or the known partner of the first, so every miss teaches something."""

    def __init__(self, test, game, size):
        self.test = test
        self.game = game
        self.size = size
        self.board = Board(game, size)
        self.board.remember_covers(game.wait_shot(self.board.all_alike, "the dealt board"))
        # The game's clock started before the dealt board was seen, and still ran when the
        # last card was sent: the two bracket a span the game surely played, however busy
        # the machine.
        self.board_seen = time.monotonic()
        self.last_input = self.board_seen
        self.test.assertGreater(
            max_difference(self.board.cover[(0, 0)], self.board.gone[(0, 0)]), 60,
            "the dealt board shows covers")
        self.known = {}  # cell -> the face seen there
        self.gone = set()
        self.turns = 0
        self.miss_spans = []  # for each miss, from the first to the last sight of both faces

    def unknown_cells(self):
        return [c for c in self.board.cells if c not in self.known and c not in self.gone]

    def known_partner(self, cell, face):
        for other, seen in self.known.items():
            if other != cell and other not in self.gone and same_picture(seen, face):
                return other
        return None

    def turn_first(self, cell):
        self.last_input = time.monotonic()
        self.board.click(cell)
        face = self.board.wait_face(cell)
        self.known[cell] = face
        return face

    def turn_second(self, first, second):
        """Turns the second card and watches both cells until the turn ends: both gone or
        both covers. The button is released at once and the pointer keeps moving over the
        card meanwhile, as a player's hand does. On a hit the second face must have been
        seen, and then both cards part faded; on a miss the second face must have been
        seen, and the cards must turn back well within two seconds; how long both faces
        were seen up together is kept in miss_spans."""
        self.turns += 1
        self.last_input = time.monotonic()
        click = self.game.click_nowait(*self.board.centre(second))
        clicked = time.monotonic()
        hand = self.game.wiggle_pointer()
        face = None
        both_up = []  # when both faces were seen up together
        fading = set()  # the cells seen part faded after the second face showed
        while True:
            if not self.game.running():
                raise AssertionError("the game ended during a turn: " + self.game.stderr_text())
            now = time.monotonic()
            states = [self.board.grab_state(c) for c in (first, second)]
            if states in (["gone", "gone"], ["cover", "cover"]):
                break
            if now - clicked > WAIT:
                raise AssertionError(f"timed out waiting for the end of the turn {first}, {second}")
            second_face = self.board.face_in(states[1], second)
            if second_face is not None:
                face = second_face
                if self.board.face_in(states[0], first) is not None:
                    both_up.append(now)
            elif face is not None:
                fading.update(cell for cell, state in zip((first, second), states)
                              if isinstance(state, Image.Image) and self.board.blending(state, cell)
                              and max_difference(state, self.board.cover[cell]) >= 60)
            # Reading two cells takes about a millisecond; leave the game the processor.
            time.sleep(0.005)
        click.wait(timeout=WAIT)
        hand.wait(timeout=WAIT)
        if states[0] == "gone":
            self.test.assertIsNotNone(face, f"the second card of the pair {first}, {second} showed")
            self.test.assertEqual(fading, {first, second},
                                  f"the pair {first}, {second} faded, not vanished at once")
            self.gone.update((first, second))
            self.known.pop(first, None)
            self.known.pop(second, None)
            return True
        self.test.assertIsNotNone(face, f"the second card of the miss {first}, {second} showed")
        self.test.assertTrue(both_up, f"both faces of the miss {first}, {second} were seen up")
        # Timed from the first sight of both faces: the click itself may take a while to
        # arrive on a busy machine.
        self.test.assertLess(now - both_up[0], 2.0,
                             f"both cards of the miss {first}, {second} turned back in time")
        self.miss_spans.append(both_up[-1] - both_up[0])
        self.known[second] = face
        return False

    def play_to_the_end(self):
        pairs = self.size * self.size // 2
        while len(self.gone) < 2 * pairs:
            self.test.assertLessEqual(self.turns, 4 * pairs * pairs, "the game does not end")
            # A pair already seen goes first.
            pair = next(((a, b) for a in self.known for b in self.known
                         if a < b and same_picture(self.known[a], self.known[b])), None)
            if pair:
                first, second = pair
                self.last_input = time.monotonic()
                self.board.click(first)
                self.board.wait_face(first)
                self.test.assertTrue(self.turn_second(first, second),
                                     f"two equal faces at {first} and {second} are a pair")
                continue
            unknown = self.unknown_cells()
            first = unknown[0]
            face = self.turn_first(first)
            partner = self.known_partner(first, face)
            if partner is not None:
                self.test.assertTrue(self.turn_second(first, partner),
                                     f"two equal faces at {first} and {partner} are a pair")
                continue
            # The first card's face is new, so some unknown card is its partner.
            second = unknown[1]
            hit = self.turn_second(first, second)
            if not hit and second in self.known:
                self.test.assertFalse(same_picture(self.known[second], face),
                                      f"equal faces at {first} and {second} did not match")


# ---------------------------------------------------------------------------------------
# Reading text off the screen. Where the shot differs from the background is ink; the
# expected text is rendered with the game's font at the game's size and compared with it.
# Both go through FreeType, but their hinting and spacing may differ by a pixel here and
# there: the rendering is stretched to the ink's extent and each ink forgives the other
# one pixel of displacement.


def ink(shot, background, box, threshold=60):
    diff = ImageChops.difference(shot.crop(box), background.crop(box)).convert("L")
    return diff.point(lambda v: 255 if v * 3 >= threshold else 0)


def rendered_ink(text, font):
    _, _, right, bottom = font.getbbox(text)
    mask = Image.new("L", (right + 4, bottom + 4), 0)
    ImageDraw.Draw(mask).text((0, 0), text, font=font, fill=255)
    mask = mask.point(lambda v: 255 if v >= 128 else 0)
    return mask.crop(mask.getbbox())


def _count(mask):
    return sum(1 for v in mask.getdata() if v)


def mismatch(seen, text, font):
    """0 when the ink shows text, growing to 1 the less it looks like it."""
    box = seen.getbbox()
    if box is None:
        return 1.0
    seen = seen.crop(box)
    expected = rendered_ink(text, font)
    if abs(expected.width - seen.width) > max(3, seen.width // 20):
        return 1.0
    expected = expected.resize(seen.size, Image.BILINEAR).point(lambda v: 255 if v >= 128 else 0)
    missing = ImageChops.subtract(seen, expected.filter(ImageFilter.MaxFilter(3)))
    extra = ImageChops.subtract(expected, seen.filter(ImageFilter.MaxFilter(3)))
    return (_count(missing) + _count(extra)) / max(1, _count(seen) + _count(expected))


def words(seen, gap=7):
    """The ink split where its columns stay empty for more than `gap` pixels."""
    columns = [seen.crop((x, 0, x + 1, seen.height)).getbbox() is not None
               for x in range(seen.width)]
    spans, start, last = [], None, None
    for x, inked in enumerate(columns):
        if not inked:
            continue
        if start is None:
            start = x
        elif x - last > gap:
            spans.append((start, last + 1))
            start = x
        last = x
    if start is not None:
        spans.append((start, last + 1))
    return [seen.crop((a, 0, b, seen.height)) for a, b in spans]


def read_number(word, font, candidates):
    return min(candidates, key=lambda n: mismatch(word, str(n), font))


class PlayTest(GameTestCase):
    def setUp(self):
        super().setUp()
        font_file = os.path.join(real_data_dir(), "fonts", "bluestone.ttf")
        # The game lays out a text glyph by glyph, as the basic layout does.
        self.medium_font = ImageFont.truetype(font_file, 32, layout_engine=ImageFont.Layout.BASIC)
        self.large_font = ImageFont.truetype(font_file, 40, layout_engine=ImageFont.Layout.BASIC)

    def play_whole_game(self, size):
        game = self.start_game()
        if size != 4:
            game.click(*SIZE_BUTTONS[size])
        started = time.monotonic()
        game.click(*START_STOP)
        game.move(5, 5)  # any event brings the new board on screen
        player = Player(self, game, size)
        player.play_to_the_end()
        if size > 2:
            self.assertTrue(player.miss_spans, "a game this size has a miss")
        if player.miss_spans:
            # Both faces of a miss stay up for half a second. A pause of the test's own (the
            # machine may be busy) only shortens what it sees, so the longest sighting counts.
            self.assertGreaterEqual(max(player.miss_spans), 0.3,
                                    "both faces of a miss stay up for about half a second")

        pairs = size * size // 2
        first_line = (300, PANEL_LINE_YS[0], 780, PANEL_LINE_YS[0] + LINE_HEIGHT)
        game.wait_grab(first_line,
                       lambda seen: max_difference(seen, game.background.crop(first_line)) * 3 >= 60,
                       "the congratulations panel")
        # The last pair still fades (ticking the clock) after the last click, so the test's
        # own timing ends once the panel is seen.
        finished = time.monotonic()
        shot = game.wait_shot(lambda s: self.line_ink(s, game, 5).getbbox() is not None,
                              "the whole congratulations panel")
        self.check_panel(game, shot, pairs, player.turns,
                         (player.last_input - player.board_seen, finished - started))

        start_box = (100, 420, 300, 472)
        start_ink = ink(shot, game.background, start_box)
        self.assertLess(mismatch(start_ink, "Start", self.large_font), 0.05, "the Start label")
        self.assertTrue(has_colour_near(shot, start_box, NORMAL_COLOUR, 12))
        self.assertTrue(game.running())

    def line_ink(self, shot, game, line):
        top = PANEL_LINE_YS[line]
        return ink(shot, game.background, (300, top, 780, top + LINE_HEIGHT))

    def check_panel(self, game, shot, pairs, tries, played):
        """played: the shortest and the longest the game can have lasted, in seconds."""
        lines = [self.line_ink(shot, game, line) for line in range(6)]
        for line, text in ((0, "Congratulations!"), (1, "You completed in"), (3, "and in")):
            self.assertLess(mismatch(lines[line], text, self.medium_font), 0.05, text)

        seconds_words = words(lines[2])
        self.assertEqual(len(seconds_words), 2, "a number and 'seconds'")
        self.assertLess(mismatch(seconds_words[1], "seconds", self.medium_font), 0.05)
        seconds = read_number(seconds_words[0], self.medium_font, range(0, 1000))
        # The clock counts calendar seconds: over a span of t seconds it counts more than
        # t - 1 and less than t + 1. A busy machine only widens the bracket.
        shortest, longest = played
        self.assertIn(seconds, range(max(0, math.floor(shortest)), math.ceil(longest) + 1),
                      f"the game lasted between {shortest:.1f} and {longest:.1f} s")

        tries_words = words(lines[4])
        self.assertEqual(len(tries_words), 2, "a number and 'trys'")
        self.assertLess(mismatch(tries_words[1], "trys", self.medium_font), 0.05)
        self.assertEqual(read_number(tries_words[0], self.medium_font, range(0, 1000)), tries)

        pairs_words = words(lines[5])
        self.assertEqual(len(pairs_words), 3, "'Total pairs:' and a number")
        self.assertLess(mismatch(lines[5], f"Total pairs: {pairs}", self.medium_font), 0.05)
        self.assertEqual(read_number(pairs_words[2], self.medium_font, range(0, 100)), pairs)

        for line in range(6):
            box = lines[line].getbbox()
            centre = 300 + (box[0] + box[2]) / 2
            self.assertAlmostEqual(centre, PANEL_BAND[0] + PANEL_BAND[1] / 2, delta=4,
                                   msg=f"panel line {line + 1} is centred")
            self.assertLessEqual(box[1], 14, f"panel line {line + 1} starts at its y")
        self.assertTrue(has_colour_near(shot, (300, 50, 780, 340), SELECTED_COLOUR, 12))

    def test_small_game(self):
        self.play_whole_game(2)

    def test_medium_game(self):
        self.play_whole_game(4)

    def test_large_game(self):
        self.play_whole_game(6)


if __name__ == "__main__":
    unittest.main()
