"""Card faces and the card back.

Each face is a Noto Color Emoji drawing (Apache-2.0) laid on a cream card tile.
The three sets were picked by eye so that no two faces in a set share a silhouette:
a player who cannot tell red from green still finds every pair by shape.
The selection screen shows faces 7, 19, 22 (set 1), 18, 22, 23 (set 2) and
7, 24, 30 (set 3) as samples, so those slots hold the most inviting pictures.
"""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import paint

TILE = 74
EMOJI_PX = 58

# (code points, name). Order matters: the index is the file number.
ANIMALS = [
    ("1F418", "elephant"), ("1F992", "giraffe"), ("1F422", "turtle"),
    ("1F419", "octopus"), ("1F980", "crab"), ("1F40C", "snail"),
    ("1F98A", "fox"),  # sample
    ("1F41D", "honeybee"), ("1F41E", "lady beetle"), ("1F40D", "snake"),
    ("1F433", "spouting whale"), ("1F420", "tropical fish"), ("1F427", "penguin"),
    ("1F9A9", "flamingo"), ("1F99A", "peacock"), ("1F413", "rooster"),
    ("1F407", "rabbit"), ("1F994", "hedgehog"),
    ("1F43C", "panda"),  # sample
    ("1F40A", "crocodile"), ("1F42A", "camel"),
    ("1F98B", "butterfly"),  # sample
    ("1F416", "pig"), ("1F411", "ewe"), ("1F405", "tiger"), ("1F9A5", "sloth"),
    ("1F577", "spider"), ("1F989", "owl"), ("1F984", "unicorn"), ("1F98D", "gorilla"),
]

FOOD = [
    ("1F34E", "red apple"), ("1F34C", "banana"), ("1F347", "grapes"),
    ("1F349", "watermelon"), ("1F34D", "pineapple"), ("1F955", "carrot"),
    ("1F33D", "ear of corn"), ("1F344", "mushroom"), ("1F966", "broccoli"),
    ("1F354", "hamburger"), ("1F32D", "hot dog"), ("1F35F", "french fries"),
    ("1F366", "soft ice cream"), ("1F382", "birthday cake"), ("1F36D", "lollipop"),
    ("1F36B", "chocolate bar"), ("1F950", "croissant"),
    ("1F353", "strawberry"),  # sample
    ("1F373", "fried egg"), ("1F34B", "lemon"), ("1F95D", "kiwi fruit"),
    ("1F355", "pizza"),  # sample
    ("1F369", "doughnut"),  # sample
    ("1F357", "poultry leg"), ("1F363", "sushi"), ("2615", "hot beverage"),
    ("1F95B", "glass of milk"), ("1F35D", "spaghetti"), ("1F9C4", "garlic"),
    ("1F361", "dango"),
]

THINGS = [
    ("1F511", "key"), ("2702", "scissors"), ("2602", "umbrella"),
    ("1F4A1", "light bulb"), ("1F4F1", "mobile phone"), ("1F388", "balloon"),
    ("1F9F8", "teddy bear"),  # sample
    ("1F4DA", "books"), ("1F528", "hammer"), ("1FA91", "chair"),
    ("1F6B2", "bicycle"), ("1F697", "car"), ("26BD", "soccer ball"),
    ("1F3B8", "guitar"), ("1F3A9", "top hat"), ("1F453", "glasses"),
    ("1F455", "t-shirt"), ("1F392", "backpack"), ("1F4F7", "camera"),
    ("1F3A7", "headphone"), ("1FA81", "kite"), ("1F3A8", "artist palette"),
    ("1F3E0", "house"),
    ("23F0", "alarm clock"),  # sample
    ("1F451", "crown"), ("2709", "envelope"), ("1F9E9", "puzzle piece"),
    ("1F45F", "running shoe"), ("1F680", "rocket"),
    ("1F381", "wrapped gift"),  # sample
]

SETS = [("set1", ANIMALS), ("set2", FOOD), ("set3", THINGS)]

_emoji_font = None


def emoji_image(codepoints):
    """Render one emoji from Noto Color Emoji, cropped to its drawing."""
    global _emoji_font
    if _emoji_font is None:
        # The bitmap font exists at this one size only.
        _emoji_font = paint.font(paint.NOTO_EMOJI, 109)
    text = "".join(chr(int(c, 16)) for c in codepoints.split("+"))
    canvas = Image.new("RGBA", (200, 200), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((20, 20), text, font=_emoji_font, embedded_color=True)
    box = canvas.getbbox()
    if box is None:
        raise RuntimeError("emoji %s renders empty" % codepoints)
    return canvas.crop(box)


def card_tile(fill_top, fill_bottom, edge, edge_width=2, radius=8):
    """A rounded card of TILE x TILE with a vertical gradient and an edge line."""
    size = (TILE, TILE)
    body = paint.vertical_gradient(paint.big(size), fill_top, fill_bottom).convert("RGBA")
    d = ImageDraw.Draw(body)
    s = paint.SS
    d.rounded_rectangle([0, 0, TILE * s - 1, TILE * s - 1], radius=radius * s,
                        outline=edge, width=edge_width * s)
    body = paint.shrink(body, size)
    body.putalpha(paint.rounded_mask(size, radius))
    return body


def face(codepoints):
    tile = card_tile((255, 254, 250), (250, 241, 222), paint.CARD_EDGE)
    art = emoji_image(codepoints)
    scale = EMOJI_PX / max(art.size)
    w = max(1, round(art.width * scale))
    h = max(1, round(art.height * scale))
    art = art.resize((w, h), Image.LANCZOS)
    x, y = (TILE - w) // 2, (TILE - h) // 2
    # A soft shadow under the drawing keeps white subjects (a ewe, a glass of milk)
    # standing out from the cream card.
    shadow = Image.new("RGBA", (TILE, TILE), (0, 0, 0, 0))
    cast = Image.new("RGBA", art.size, (92, 60, 28, 0))
    cast.putalpha(art.getchannel("A").point(lambda a: a * 110 // 255))
    shadow.alpha_composite(cast, (x + 1, y + 2))
    tile.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(1.6)))
    tile.alpha_composite(art, (x, y))
    return tile


def cover():
    """The card back: deep teal with a gold lattice and a star emblem."""
    size = (TILE, TILE)
    s = paint.SS
    W = TILE * s
    img = paint.vertical_gradient((W, W), (36, 110, 142), paint.CARD_BACK_DARK).convert("RGBA")
    d = ImageDraw.Draw(img)
    # Diagonal lattice.
    step = 12 * s
    for k in range(-W, 2 * W, step):
        d.line([(k, 0), (k + W, W)], fill=(58, 134, 160), width=s)
        d.line([(k, W), (k + W, 0)], fill=(58, 134, 160), width=s)
    # Gold inner frame.
    m = 6 * s
    d.rounded_rectangle([m, m, W - m - 1, W - m - 1], radius=5 * s, outline=paint.GOLD, width=2 * s)
    # Emblem: a cream diamond holding a gold star.
    c = W / 2
    r = 17 * s
    d.polygon([(c, c - r), (c + r, c), (c, c + r), (c - r, c)], fill=(252, 244, 226),
              outline=paint.GOLD)
    d.polygon(paint.star_points(c, c + 0.8 * s, 11 * s, 4.6 * s), fill=(222, 160, 40))
    # Outer edge.
    d.rounded_rectangle([0, 0, W - 1, W - 1], radius=8 * s, outline=(12, 44, 64), width=2 * s)
    img = paint.shrink(img, size)
    img.putalpha(paint.rounded_mask(size, 8))
    return img


def write(out_dir):
    pics = os.path.join(out_dir, "pics")
    for set_name, items in SETS:
        assert len(items) == 30, set_name
        assert len({c for c, _ in items}) == 30, set_name
        folder = os.path.join(pics, set_name)
        os.makedirs(folder, exist_ok=True)
        for number, (cp, _name) in enumerate(items, start=1):
            paint.save_png(face(cp), os.path.join(folder, "%d.png" % number))
    paint.save_png(cover(), os.path.join(pics, "cover.png"))


def lookalike_distance(a, b):
    """Smallest of the colour and grey distances between two faces at 8x8 (0-255 scale)."""
    def small(img, mode):
        flat = Image.new("RGBA", img.size, (255, 255, 255, 255))
        flat.alpha_composite(img)
        return np.asarray(flat.convert(mode).resize((8, 8), Image.BOX), dtype=np.float64)
    colour = np.sqrt(np.mean((small(a, "RGB") - small(b, "RGB")) ** 2))
    grey = np.sqrt(np.mean((small(a, "L") - small(b, "L")) ** 2))
    return min(colour, grey)
