"""A picture set of one's own in the real game: the binary finds it under XDG_DATA_HOME, the
player chooses it on the selection screen's second page and plays a whole 6 x 6 game with it,
telling its picture pairs, its two-picture pairs and its word cards apart by what the screen
shows; a Start whose deal makes the faces of a larger board shows the running game at once.
And a set of large pictures whose load the player closes the window on, behind hundreds of
pointer motions, or presses Escape during, which closes the selection screen after the load.
Each test starts with an empty face cache of its own."""

import os
import shutil
import time
import unittest

from PIL import Image

from pairvane_e2e import (GameTestCase, SELECTED_COLOUR, WAIT, has_colour_near, max_difference,
                          wait_until)

CELL = 74
LARGE_ORIGIN = (321, 45)
LARGE_BUTTON = (150, 315)
START_STOP = (150, 440)
NEXT = (700, 460)
CLOSE = (500, 460)
SIZE_LABELS = (96, 161, 270, 335)  # Small, Medium and Large: blank while a game runs
ROW_PRESS = (400, 90, 240, 390)  # x, then y of rows 1 to 3 on any page
SAMPLE_CENTRE = (350 + 37, (60 + 37, 210 + 37, 360 + 37))
INNER = (10, 10, 64, 64)  # inside the card tile, opaque on every card
SAME = 3

# The set: twelve pictures, three pairs of two different pictures, three words. Every
# picture is a plain colour, so a card tells its pair by the colour in its middle.
PICTURES = [(20 * i + 10, 200 - 15 * i, 60 + 12 * i) for i in range(12)]
TWO_PICTURE_PAIRS = [((230, 40, 40), (40, 40, 230)), ((40, 200, 40), (200, 40, 200)),
                     ((240, 200, 20), (20, 200, 240))]
WORDS = ["hello", "world", "Pairvane"]


def solid(path, colour, size=(120, 90)):
    Image.new("RGB", size, colour).save(path)


def make_sets(home):
    sets = os.path.join(home, "pairvane", "sets")
    # Sorted by name after the built-in sets: "aardvarks" and "zoo" share the second page.
    filler = os.path.join(sets, "aardvarks")
    os.makedirs(filler)
    for i in range(18):
        solid(os.path.join(filler, "%02d.png" % i), (5, 5, 10 * i))
    zoo = os.path.join(sets, "zoo")
    os.makedirs(zoo)
    for i, colour in enumerate(PICTURES):
        # Of different shapes: the middle square is what shows.
        solid(os.path.join(zoo, "p%02d.png" % i), colour, (160, 90) if i % 2 else (70, 140))
    for i, (a, b) in enumerate(TWO_PICTURE_PAIRS):
        solid(os.path.join(zoo, "young%d-a.png" % i), a)
        solid(os.path.join(zoo, "young%d-b.jpg" % i), b)
    with open(os.path.join(zoo, "pairs.txt"), "w", encoding="utf-8") as f:
        f.write("# one-sided words: the same word on both cards\n" + "\n".join(WORDS) + "\n")
    with open(os.path.join(zoo, "notes.txt"), "w") as f:
        f.write("not a picture\n")
    return zoo


BIG_PICTURES = 48  # of 12 megapixels each: the load takes a second or more
CLOSE_DEADLINE = 0.5
MOTIONS = 300  # more than SDL 1.2's queue of 128 events holds
LOADING_NOTE_END = (670, 78, 757, 108)  # "Loading n of N" reaches here; "Selected" does not


def make_big_set(home):
    """One set of large PNGs, one picture copied, so the test spends no time encoding."""
    big = os.path.join(home, "pairvane", "sets", "big")
    os.makedirs(big)
    first = os.path.join(big, "big00.png")
    Image.linear_gradient("L").convert("RGB").resize((4000, 3000)).save(first, compress_level=1)
    for i in range(1, BIG_PICTURES):
        shutil.copyfile(first, os.path.join(big, "big%02d.png" % i))


def use_own_environment(test, home):
    """The game takes its environment from this process when it starts: the sets' home, and
    a face cache of the test's own, empty."""
    for name, value in (("XDG_DATA_HOME", home), ("XDG_CACHE_HOME", os.path.join(test.tmp, "cache"))):
        saved = os.environ.get(name)
        os.environ[name] = value
        test.addCleanup(lambda name=name, saved=saved: os.environ.pop(name) if saved is None
                        else os.environ.__setitem__(name, saved))


def pair_of_colour(colour):
    """The pair a plain-coloured card belongs to, or None for a word card."""
    for i, known in enumerate(PICTURES):
        if max(abs(a - b) for a, b in zip(colour, known)) <= 12:
            return ("picture", i)
    for i, both in enumerate(TWO_PICTURE_PAIRS):
        for known in both:
            if max(abs(a - b) for a, b in zip(colour, known)) <= 12:
                return ("two pictures", i)
    return None


class OwnSetTest(GameTestCase):
    def setUp(self):
        super().setUp()
        home = os.path.join(self.tmp, "home")
        self.zoo = make_sets(home)
        use_own_environment(self, home)

    def cell_box(self, cell):
        left = LARGE_ORIGIN[0] + CELL * cell[0]
        top = LARGE_ORIGIN[1] + CELL * cell[1]
        return (left + INNER[0], top + INNER[1], left + INNER[2], top + INNER[3])

    def cell_centre(self, cell):
        return (LARGE_ORIGIN[0] + CELL * cell[0] + CELL // 2, LARGE_ORIGIN[1] + CELL * cell[1] + CELL // 2)

    def choose_the_zoo(self, game, on_the_second_page=None):
        """Chooses the zoo, the second row of the selection screen's second page, and closes
        the screen; `on_the_second_page` runs once that page is asked for."""
        game.key("e")
        game.wait_dimmed()
        game.click(*NEXT)
        if on_the_second_page:
            on_the_second_page()
        game.click(ROW_PRESS[0], ROW_PRESS[2])
        game.wait_shot(lambda shot: has_colour_near(shot, (580, 228, 700, 250), SELECTED_COLOUR, 2),
                       "the marker beside the zoo")
        game.click(*CLOSE)
        game.wait_main_screen()

    def test_a_whole_game_with_an_own_set_chosen_on_the_second_page(self):
        game = self.start_game()
        # The sets are looked through beside the first frame, so the line may follow it.
        wait_until(lambda: self.zoo + "/notes.txt: not a picture file the game reads" in game.stderr_text(),
                   "the line about the zoo's notes")

        x, ys = SAMPLE_CENTRE
        first_sample = PICTURES[0]
        self.choose_the_zoo(game, lambda: game.wait_shot(
            lambda shot: max_difference(shot.crop((x, ys[1], x + 1, ys[1] + 1)),
                                        Image.new("RGB", (1, 1), first_sample)) <= 2,
            "the zoo's first picture in the second row of the second page"))

        game.click(*LARGE_BUTTON)
        time.sleep(0.3)
        game.click(*START_STOP)
        cells = [(c, r) for r in range(6) for c in range(6)]
        board = game.wait_shot(lambda shot: all(
            max_difference(shot.crop(self.cell_box(c)), shot.crop(self.cell_box(cells[0]))) <= SAME
            for c in cells), "the dealt board")
        cover = board.crop(self.cell_box(cells[0]))
        gone = {c: game.background.crop(self.cell_box(c)) for c in cells}

        def state(cell):
            seen = game.grab(self.cell_box(cell))
            if max_difference(seen, cover) <= SAME:
                return "cover", seen
            if max_difference(seen, gone[cell]) <= SAME:
                return "gone", seen
            # Half-way through a turn or a fade a cell is neither; a face differs from both.
            if max_difference(seen, cover) < 60 or max_difference(seen, gone[cell]) < 60:
                return "between", seen
            return "face", seen

        def turn(cell):
            game.click(*self.cell_centre(cell))
            deadline = time.monotonic() + WAIT
            while time.monotonic() < deadline:
                kind, seen = state(cell)
                if kind == "face":
                    # Stable for a moment: not a frame of the card turning.
                    time.sleep(0.02)
                    again = game.grab(self.cell_box(cell))
                    if max_difference(again, seen) <= SAME:
                        return seen
                time.sleep(0.01)
            raise AssertionError(f"card {cell} did not show its face")

        def key_of(face):
            # A plain colour in the middle (a JPEG's within a few steps) is a picture.
            extrema = face.crop((17, 17, 37, 37)).getextrema()
            if all(high - low <= 8 for low, high in extrema):
                found = pair_of_colour(tuple((low + high) // 2 for low, high in extrema))
                if found:
                    return found
            return ("word", face)

        def partners(a, b):
            if a[0] == "word" or b[0] == "word":
                return a[0] == b[0] == "word" and max_difference(a[1], b[1]) <= SAME
            return a == b

        def turn_second(first, second):
            """Turns the second card and watches both until the turn ends: True for a hit.
            Also the second card's face as last seen: on a miss it stays up half a second."""
            game.click(*self.cell_centre(second))
            face = None
            deadline = time.monotonic() + WAIT
            while time.monotonic() < deadline:
                kind_first, _ = state(first)
                kind_second, seen = state(second)
                if (kind_first, kind_second) == ("gone", "gone"):
                    return True, face
                if (kind_first, kind_second) == ("cover", "cover"):
                    return False, face
                if kind_second == "face":
                    face = seen
                time.sleep(0.005)
            raise AssertionError(f"the turn {first}, {second} did not end")

        known = {}
        removed = set()
        kinds_found = set()
        turns = 0
        while len(removed) < 36:
            turns += 1
            self.assertLess(turns, 200, "the game does not end")
            pair = next(((a, b) for a in known for b in known
                         if a < b and partners(known[a], known[b])), None)
            if pair:
                first, second = pair
                turn(first)
            else:
                first = next(c for c in cells if c not in known and c not in removed)
                known[first] = key_of(turn(first))
                second = next((c for c in known if c != first and partners(known[c], known[first])), None)
                if second is None:
                    second = next(c for c in cells if c not in known and c not in removed)
            hit, face = turn_second(first, second)
            # A miss keeps the second face up for half a second; a hit may fade it away
            # before a busy machine gets to look, and leaves nothing to remember.
            if second not in known and not hit:
                self.assertIsNotNone(face, f"the face of {second} was seen")
                known[second] = key_of(face)
            if second in known:
                self.assertEqual(hit, partners(known[first], known[second]),
                                 f"{first} and {second}: a hit exactly when the cards are of one pair")
            if hit:
                kinds_found.add(known[first][0])
                removed.update((first, second))
                known.pop(first)
                known.pop(second, None)

        self.assertEqual(kinds_found, {"picture", "two pictures", "word"})
        shot = game.wait_shot(lambda s: has_colour_near(s, (315, 290, 759, 330), SELECTED_COLOUR, 2),
                              "the congratulations panel")
        self.assertTrue(has_colour_near(shot, (315, 50, 759, 90), SELECTED_COLOUR, 2))


    def test_a_start_whose_deal_makes_faces_shows_the_running_game_at_once(self):
        game = self.start_game()
        self.choose_the_zoo(game)
        # Chosen on the medium board: the large one's deal makes the faces of ten pairs more.
        game.click(*LARGE_BUTTON)
        start_box = (100, 420, 300, 472)
        before = game.wait_shot(lambda shot: max_difference(shot.crop(SIZE_LABELS),
                                                            game.background.crop(SIZE_LABELS)) > 20,
                                "the size labels")
        game.click(*START_STOP)
        # The pointer stays on Start: only the click's own release may bring the redraw.
        game.wait_shot(lambda shot: max_difference(shot.crop(SIZE_LABELS),
                                                   game.background.crop(SIZE_LABELS)) <= 2
                       and max_difference(shot.crop(start_box), before.crop(start_box)) > 20,
                       "the running game's controls: Stop, and no size labels", timeout=5)


class LoadingAnswersTest(GameTestCase):
    def setUp(self):
        super().setUp()
        home = os.path.join(self.tmp, "home")
        make_big_set(home)
        use_own_environment(self, home)

    def start_loading_the_big_set(self):
        """A game on the selection screen's second page, the big set chosen and its loading
        note showing."""
        game = self.start_game()
        game.key("e")
        game.wait_dimmed()
        game.click(*NEXT)
        x, ys = SAMPLE_CENTRE
        game.wait_shot(lambda shot: shot.getpixel((x, ys[0])) != game.background.getpixel((x, ys[0])),
                       "the big set's first sample")
        game.click(ROW_PRESS[0], ROW_PRESS[1])
        game.wait_shot(lambda shot: has_colour_near(shot, LOADING_NOTE_END, SELECTED_COLOUR, 2),
                       "the loading note")
        return game

    def test_a_close_request_behind_hundreds_of_motions_ends_a_load(self):
        game = self.start_loading_the_big_set()
        moves = []
        for i in range(MOTIONS):
            moves += ["mousemove", str(game.origin[0] + 100 + i % 300), str(game.origin[1] + 300 + i % 7)]
        game.x.run("xdotool", *moves)
        still_loading = has_colour_near(game.shot(), LOADING_NOTE_END, SELECTED_COLOUR, 2)
        sent = time.monotonic()
        game.request_close()
        status = game.wait_exit()
        ended = time.monotonic() - sent
        self.assertEqual(status, 1, game.stderr_text())
        # A busy machine may finish the load before the close arrives; then the test shows
        # nothing about a load, and says so rather than passing on it.
        if not still_loading:
            self.skipTest("the load ended before the close request was sent")
        self.assertLessEqual(ended, CLOSE_DEADLINE, f"the game ended {ended * 1000:.0f} ms after the close; "
                             + game.stderr_text()[-300:])

    def test_escape_during_a_load_closes_the_selection_screen_after_it(self):
        game = self.start_loading_the_big_set()
        game.key("Escape")
        still_loading = has_colour_near(game.shot(), LOADING_NOTE_END, SELECTED_COLOUR, 2)
        game.wait_main_screen()
        if not still_loading:
            self.skipTest("the load ended before Escape was pressed")


if __name__ == "__main__":
    unittest.main()
