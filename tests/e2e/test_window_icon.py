"""The window's icon, as panels and window switchers read it: the sized icons of
_NET_WM_ICON and the classic icon of WM_HINTS, both the game's own icon from dist/icons. On
SDL 1.2 the game puts every size there itself and the classic hint at 48 pixels; on
sdl12-compat SDL 2 makes the sized icons from the one the game hands it."""

import os
import re
import subprocess
import unittest

from PIL import Image

from pairvane_e2e import GameTestCase, on_compat

# The sizes panels ask for; the game may carry more.
PANEL_SIZES = {16, 32, 48}
# The one size of the classic hint, and the one SDL 2 is handed.
CLASSIC_ICON_SIZE = 48
# The classic hint's mask has one bit: a pixel shows when it is at least half opaque. Near
# half the rounding may go either way; a pixel under the first band is a faint shadow that
# must be masked out, one over the second must show.
MASKED_BELOW = 96
SHOWN_ABOVE = 160


def icon_png(size):
    """The game's icon at size x size, as dist/icons holds it (RGBA), or None."""
    path = os.path.join(os.environ["PAIRVANE_ICON_DIR"], f"{size}x{size}", "pairvane.png")
    if not os.path.exists(path):
        return None
    with Image.open(path) as png:
        return png.convert("RGBA")


def net_wm_icons(game):
    """The icons of the window's _NET_WM_ICON as a list of (width, height, [0xAARRGGBB])."""
    text = game.x.run("xprop", "-id", str(game.window), "-notype",
                      "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON")
    found = re.match(r"_NET_WM_ICON = (.*)$", text.strip(), re.DOTALL)
    if not found:
        return []
    values = [int(v) for v in found.group(1).split(",")]
    icons = []
    while len(values) >= 2:
        width, height = values[0], values[1]
        icons.append((width, height, values[2:2 + width * height]))
        values = values[2 + width * height:]
    return icons


def premultiplied(channel, alpha):
    return (channel * alpha + 127) // 255


def pixel_difference(shown, png, at):
    """None when the colour shown at `at` is the PNG's there, straight or premultiplied by
    its alpha (readers may be handed either); else a text naming the pixel and colours."""
    r, g, b, a = png.getpixel(at)
    straight = (r, g, b)
    multiplied = tuple(premultiplied(c, a) for c in straight)
    if shown == straight or all(abs(s - m) <= 1 for s, m in zip(shown, multiplied)):
        return None
    return f"pixel {at}: shown {shown}, icon {straight} at alpha {a}"


def icon_difference(width, height, argb):
    """None when the ARGB icon equals the game's icon of that size, else why not."""
    png = icon_png(width) if width == height else None
    if png is None:
        return f"{width} x {height} is no size of the game's icon"
    if len(argb) != width * height:
        return f"{width} x {height} icon with {len(argb)} pixels"
    for i, value in enumerate(argb):
        at = (i % width, i // width)
        alpha = value >> 24
        if alpha != png.getpixel(at)[3]:
            return f"pixel {at}: alpha {alpha}, icon alpha {png.getpixel(at)[3]}"
        problem = pixel_difference(((value >> 16) & 255, (value >> 8) & 255, value & 255),
                                   png, at)
        if problem:
            return problem
    return None


class WindowIconTest(GameTestCase):
    def assertIconsAreTheGames(self, icons):
        for width, height, argb in icons:
            with self.subTest(size=f"{width} x {height}"):
                self.assertIsNone(icon_difference(width, height, argb))

    def test_panels_find_every_size_they_ask_for(self):
        game = self.start_game()
        # SDL 2 may replace its first window while it sets the video mode: ask again now
        # that the game draws.
        game.wait_window()
        icons = net_wm_icons(game)
        sizes = [width for width, height, _ in icons]
        expected = {CLASSIC_ICON_SIZE} if on_compat() else PANEL_SIZES
        self.assertLessEqual(expected, set(sizes), f"sizes in _NET_WM_ICON: {sizes}")
        self.assertEqual(len(sizes), len(set(sizes)), f"a size twice: {sizes}")
        self.assertIconsAreTheGames(icons)

    @unittest.skipIf(on_compat(), "SDL 2 puts no classic icon hint on its windows")
    def test_classic_icon_hint_shows_the_icon_through_its_mask(self):
        game = self.start_game()
        result = subprocess.run([os.environ["PAIRVANE_READ_ICON_HINT"], str(game.window)],
                                env=self.x.env(), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=20)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        lines = result.stdout.decode().splitlines()
        width, height = (int(v) for v in lines[0].split())
        self.assertEqual((width, height), (CLASSIC_ICON_SIZE, CLASSIC_ICON_SIZE),
                         "the classic hint's size")
        png = icon_png(width)

        rows = [line.split() for line in lines[1:]]
        self.assertEqual([len(row) for row in rows], [width] * height)
        soft = {"faint": 0, "strong": 0}
        for y, row in enumerate(rows):
            for x, word in enumerate(row):
                alpha = png.getpixel((x, y))[3]
                if 0 < alpha < MASKED_BELOW:
                    soft["faint"] += 1
                elif SHOWN_ABOVE < alpha < 255:
                    soft["strong"] += 1
                if word == "-":
                    self.assertLessEqual(alpha, SHOWN_ABOVE,
                                         f"pixel {(x, y)} of alpha {alpha} masked out")
                    continue
                self.assertGreaterEqual(alpha, MASKED_BELOW,
                                        f"pixel {(x, y)} of alpha {alpha} shown")
                shown = tuple(int(word[i:i + 2], 16) for i in (0, 2, 4))
                self.assertIsNone(pixel_difference(shown, png, (x, y)))
        # The icon's soft edge reaches into both bands, so both checks above were made.
        self.assertGreater(soft["faint"], 0, "no faint pixel in the icon")
        self.assertGreater(soft["strong"], 0, "no strong soft pixel in the icon")

if __name__ == "__main__":
    unittest.main()
