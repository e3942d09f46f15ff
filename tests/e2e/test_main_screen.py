"""The main screen under real pointer and keys: highlights, the volume icon, the logo,
full screen and the Quit button."""

import unittest

from pairvane_e2e import (HOVER_COLOUR, NORMAL_COLOUR, WINDOW_H, WINDOW_W, GameTestCase, crop_equal,
                          equal_outside, full_screen_and_back, has_colour_near, max_difference,
                          on_compat, over_background)

HELP_LABEL_BOX = (321, 540, 421, 590)  # "Help" is drawn at (321, 540) in the 32-point font
OVER_HELP = (360, 555)
OVER_NOTHING = (30, 30)                # only the background lies here
OVER_SPEAKER = (177, 77)               # inside the press region x 141-213, y 41-113
VOLUME_AT = (140, 40)
VOLUME_FILES = ["pics/sound_high.png", "pics/sound_medium.png", "pics/sound_low.png"]


def volume_view(game, level):
    """The volume icon area as a full redraw leaves it at level 0 (high), 1 or 2, and
    its box."""
    picture = game.picture(VOLUME_FILES[level])
    box = (VOLUME_AT[0], VOLUME_AT[1], VOLUME_AT[0] + picture.width,
           VOLUME_AT[1] + picture.height)
    return over_background(game.background, picture, VOLUME_AT), box


class HighlightTest(GameTestCase):
    def test_help_label_turns_hover_colour_under_the_pointer_and_back_after(self):
        game = self.start_game()
        resting = game.shot()
        self.assertTrue(has_colour_near(resting, HELP_LABEL_BOX, NORMAL_COLOUR))
        self.assertFalse(has_colour_near(resting, HELP_LABEL_BOX, HOVER_COLOUR))

        game.move(*OVER_HELP)
        lit = game.wait_shot(lambda shot: has_colour_near(shot, HELP_LABEL_BOX, HOVER_COLOUR),
                             "Help in the hover colour")
        self.assertFalse(has_colour_near(lit, HELP_LABEL_BOX, NORMAL_COLOUR))
        self.assertTrue(equal_outside(lit, resting, HELP_LABEL_BOX),
                        "more than the label was repainted")

        game.move(*OVER_NOTHING)
        back = game.wait_shot(
            lambda shot: has_colour_near(shot, HELP_LABEL_BOX, NORMAL_COLOUR)
            and not has_colour_near(shot, HELP_LABEL_BOX, HOVER_COLOUR),
            "Help back in its resting colour")
        # The label is restored and redrawn as it was, short of the bottom rows of its
        # text box, which a recolouring leaves as they were.
        self.assertTrue(crop_equal(back, resting, (0, 0, WINDOW_W, HELP_LABEL_BOX[1] + 30)))


class VolumeTest(GameTestCase):
    def test_speaker_and_key_v_step_the_picture_through_medium_low_and_high(self):
        ways = [
            ("speaker press", lambda game: game.click(*OVER_SPEAKER)),
            ("key v", lambda game: game.key("v")),
        ]
        for name, cycle in ways:
            with self.subTest(name):
                game = self.start_game()
                views = [volume_view(game, level) for level in range(3)]
                for level in range(3):
                    expected, box = views[level]
                    other, other_box = views[(level + 1) % 3]
                    # Data whose levels look alike could not show a change.
                    self.assertGreater(max_difference(expected, other,
                                                      (box[0], box[1], max(box[2], other_box[2]),
                                                       max(box[3], other_box[3]))), 3)
                first, box = views[0]
                self.assertLessEqual(max_difference(game.shot(), first, box), 3)
                for level in (1, 2, 0):
                    cycle(game)
                    expected, box = views[level]
                    game.wait_shot(lambda shot: max_difference(shot, expected, box) <= 3,
                                   f"{name}: the picture of level {level}")
                game.key("q")
                self.assertEndsWithStatus1(game)


class LogoTest(GameTestCase):
    def test_logo_icon_shows_the_big_logo_centred_and_hides_it_again(self):
        game = self.start_game()
        icon = game.picture("pics/bk_icon.png")
        logo = game.picture("pics/rizirazavuz.png").convert("RGB")
        # The hot area leaves out the icon's 15 rightmost columns and its top row.
        on_icon = ((icon.width - 15) // 2, WINDOW_H - icon.height // 2)
        game.move(*on_icon)
        main = game.shot()

        at = (WINDOW_W // 2 - logo.width // 2, WINDOW_H // 2 - logo.height // 2)
        logo_box = (at[0], at[1], at[0] + logo.width, at[1] + logo.height)
        shown = main.copy()
        shown.paste(logo, at)
        self.assertGreater(max_difference(shown, main, logo_box), 3)

        game.click(*on_icon)
        game.wait_shot(lambda shot: max_difference(shot, shown) <= 2, "the big logo")
        game.click(*on_icon)
        game.wait_shot(lambda shot: crop_equal(shot, main), "the main screen without the logo")


class FullScreenTest(GameTestCase):
    def test_f_goes_full_screen_and_back_and_the_game_still_answers(self):
        if on_compat():
            self.start_window_manager()
        game = self.start_game()
        full_screen_and_back(self, game)

        game.key("v")
        medium, box = volume_view(game, 1)
        game.wait_shot(lambda shot: max_difference(shot, medium, box) <= 3,
                       "the medium volume picture")
        game.key("q")
        self.assertEndsWithStatus1(game)


class QuitButtonTest(GameTestCase):
    def test_a_press_of_any_button_on_quit_ends_with_status_1(self):
        for button, name in [(3, "right button"), (1, "left button"), (5, "wheel step")]:
            with self.subTest(name):
                game = self.start_game()
                game.click(160, 495, button=button)
                self.assertEndsWithStatus1(game)
                self.assertEqual(game.stderr_lines(), [])


if __name__ == "__main__":
    unittest.main()
