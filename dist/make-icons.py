#!/usr/bin/python3
"""Draws the application icon: two fanned cards, a face-down one behind and a turned one
in front showing a heart, in the card colours of the game's own pictures.

Run it again only to change the icon; its PNGs are committed under dist/icons/ so that a
build needs no Python. Everything is drawn at 1024 pixels and shrunk with LANCZOS, so two
runs give the same pixels.
"""
import os

from PIL import Image, ImageDraw

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
BIG = 1024

CARD_FACE = (255, 252, 244)
CARD_EDGE = (196, 150, 84)
CARD_BACK = (28, 92, 122)
CARD_BACK_DARK = (18, 64, 90)
GOLD = (236, 190, 92)
HEART = (160, 0, 0)
SHADOW = (0, 0, 0, 90)

CARD_W, CARD_H = 560, 760
RADIUS = 70


def card(fill, edge, inner):
    """One card on a transparent tile, drawn upright; `inner` paints its middle."""
    tile = Image.new("RGBA", (CARD_W, CARD_H), (0, 0, 0, 0))
    d = ImageDraw.Draw(tile)
    d.rounded_rectangle([0, 0, CARD_W - 1, CARD_H - 1], radius=RADIUS, fill=edge)
    d.rounded_rectangle([28, 28, CARD_W - 29, CARD_H - 29], radius=RADIUS - 28, fill=fill)
    inner(d)
    return tile


def back_pattern(d):
    # A gold frame and a lattice of diamonds, like the cover the board deals face down.
    d.rounded_rectangle([70, 70, CARD_W - 71, CARD_H - 71], radius=30, outline=GOLD, width=18)
    step = 120
    for cy in range(130, CARD_H - 100, step):
        for cx in range(130, CARD_W - 100, step):
            r = 38
            d.polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], fill=GOLD)


def heart(d):
    cx, cy, r = CARD_W // 2, CARD_H // 2 - 40, 105
    d.ellipse([cx - 2 * r, cy - r, cx, cy + r], fill=HEART)
    d.ellipse([cx, cy - r, cx + 2 * r, cy + r], fill=HEART)
    d.polygon([(cx - 2 * r, cy), (cx + 2 * r, cy), (cx, cy + 13 * r // 5)], fill=HEART)


def place(canvas, tile, angle, centre):
    turned = tile.rotate(angle, resample=Image.BICUBIC, expand=True)
    shadow = Image.new("RGBA", turned.size, SHADOW)
    shadow.putalpha(turned.getchannel("A").point(lambda a: a * 90 // 255))
    x = centre[0] - turned.width // 2
    y = centre[1] - turned.height // 2
    canvas.alpha_composite(shadow, (x + 18, y + 24))
    canvas.alpha_composite(turned, (x, y))


def draw():
    canvas = Image.new("RGBA", (BIG, BIG), (0, 0, 0, 0))
    place(canvas, card(CARD_BACK, CARD_BACK_DARK, back_pattern), 14, (390, 500))
    place(canvas, card(CARD_FACE, CARD_EDGE, heart), -12, (640, 520))
    return canvas


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    master = draw()
    for size in SIZES:
        out = os.path.join(here, "icons", "%dx%d" % (size, size))
        os.makedirs(out, exist_ok=True)
        master.resize((size, size), Image.LANCZOS).save(
            os.path.join(out, "pairvane.png"), format="PNG", optimize=True)


if __name__ == "__main__":
    main()
