"""The table background, the maker's logo and its corner icon, the volume icons and the
clock digits. All drawn here from shapes plus two freely licensed fonts:
Leckerli One (the game's name) and Quicksand (the digits)."""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import paint

W, H = 800, 600  # the game's screen; the background covers it exactly

# Table colours: deep teal felt, lighter in the middle.
TABLE_MID = np.array([40, 112, 124], dtype=np.float64)
TABLE_EDGE = np.array([12, 46, 58], dtype=np.float64)
# Light plates: warm parchment. The darkest pixel of any plate stays far above the
# luminance the label colours need (0.763 for the lightest of them).
PLATE_TOP = (255, 251, 240)
PLATE_BOTTOM = (247, 238, 216)
FRAME_LIGHT = (232, 190, 110)
FRAME_DARK = (150, 96, 36)
INK = (22, 78, 100)  # dark teal used for drawn symbols on light plates

# Plates behind the controls (x0, y0, x1, y1), all drawn with the same look.
SIZE_PLATES = [(80, 152, 290, 214), (80, 222, 290, 284), (80, 292, 290, 354)]
START_QUIT_PLATE = (84, 415, 292, 531)
VOLUME_PLATE = (127, 27, 227, 126)
BOARD_FRAME = (303, 27, 783, 508)
BOARD_INNER = (311, 35, 775, 500)
TRAY_FRAME = (303, 512, 783, 620)
TRAY_INNER = (310, 519, 776, 620)


def table():
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float64)
    # Soft light from the upper middle.
    d = np.sqrt(((xx - 470) / 620.0) ** 2 + ((yy - 250) / 480.0) ** 2)
    t = np.clip(d, 0, 1) ** 1.6
    rgb = TABLE_MID[None, None, :] * (1 - t[..., None]) + TABLE_EDGE[None, None, :] * t[..., None]
    # A faint diamond weave, like the nap of card-table felt.
    p = 28.0
    u = np.abs(((xx + yy) % p) - p / 2) / (p / 2)
    v = np.abs(((xx - yy) % p) - p / 2) / (p / 2)
    weave = np.clip((np.maximum(u, v) - 0.86) / 0.14, 0, 1)
    rgb = rgb * (1 + 0.10 * weave[..., None])
    return Image.fromarray(np.clip(np.rint(rgb), 0, 255).astype(np.uint8), "RGB")


def plate(img, box, radius, top=PLATE_TOP, bottom=PLATE_BOTTOM, edge=(214, 176, 112),
          shadow=True):
    """A light rounded plate with a soft drop shadow and a thin gold edge."""
    x0, y0, x1, y1 = box
    if shadow:
        m = paint.soft_shadow(img.size, [(x0 + 2, y0 + 4, x1 + 2, y1 + 4)], radius, 5, 120)
        img = paint.darken(img, m, (4, 20, 26))
    size = (x1 - x0, y1 - y0)
    body = paint.vertical_gradient(size, top, bottom)
    s = paint.SS
    big = body.resize(paint.big(size), Image.BILINEAR)
    ImageDraw.Draw(big).rounded_rectangle([0, 0, size[0] * s - 1, size[1] * s - 1],
                                          radius=radius * s, outline=edge, width=2 * s)
    body = paint.shrink(big, size)
    img.paste(body, (x0, y0), paint.rounded_mask(size, radius))
    return img


def frame(img, outer, inner, radius_out, radius_in):
    """A gilt frame: an outer gradient band and a light inner field."""
    x0, y0, x1, y1 = outer
    m = paint.soft_shadow(img.size, [(x0 + 3, y0 + 6, x1 + 3, y1 + 6)], radius_out, 7, 150)
    img = paint.darken(img, m, (2, 14, 20))
    size = (x1 - x0, y1 - y0)
    band = paint.vertical_gradient(size, FRAME_LIGHT, FRAME_DARK)
    s = paint.SS
    big = band.resize(paint.big(size), Image.BILINEAR)
    d = ImageDraw.Draw(big)
    d.rounded_rectangle([0, 0, size[0] * s - 1, size[1] * s - 1], radius=radius_out * s,
                        outline=(96, 58, 18), width=s)
    d.rounded_rectangle([3 * s, 3 * s, size[0] * s - 3 * s, size[1] * s - 3 * s],
                        radius=(radius_out - 3) * s, outline=(250, 222, 150), width=s)
    band = paint.shrink(big, size)
    img.paste(band, (x0, y0), paint.rounded_mask(size, radius_out))
    # Inner field: parchment with a faint lattice, all of it light.
    ix0, iy0, ix1, iy1 = inner
    isize = (ix1 - ix0, iy1 - iy0)
    yy, xx = np.mgrid[0:isize[1], 0:isize[0]].astype(np.float64)
    t = yy / max(1, isize[1] - 1)
    top = np.array(PLATE_TOP, dtype=np.float64)
    bottom = np.array(PLATE_BOTTOM, dtype=np.float64)
    rgb = top[None, None, :] * (1 - t[..., None]) + bottom[None, None, :] * t[..., None]
    p = 37.0
    u = np.abs(((xx + yy) % p) - p / 2) / (p / 2)
    v = np.abs(((xx - yy) % p) - p / 2) / (p / 2)
    lattice = np.clip((np.maximum(u, v) - 0.9) / 0.1, 0, 1)
    rgb = rgb - lattice[..., None] * np.array([3.0, 5.0, 9.0])[None, None, :]
    field = Image.fromarray(np.clip(np.rint(rgb), 0, 255).astype(np.uint8), "RGB")
    # Inner shadow along the top and left edges gives the field some depth.
    shade = Image.new("L", isize, 0)
    sd = ImageDraw.Draw(shade)
    sd.rounded_rectangle([0, 0, isize[0] - 1, isize[1] - 1], radius=radius_in, outline=34, width=2)
    shade = shade.filter(ImageFilter.GaussianBlur(1.5))
    field = paint.darken(field, shade, (120, 80, 30))
    img.paste(field, (ix0, iy0), paint.rounded_mask(isize, radius_in))
    return img


def title(img):
    """The game's name between the size buttons and Start, as a small flourish."""
    s = paint.SS
    layer = Image.new("RGBA", paint.big((300, 70)), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    f = paint.font(paint.LECKERLI, 38 * s)
    cx = 150 * s
    d.text((cx + 2 * s, 36 * s + 3 * s), "Pairvane", font=f, anchor="mm", fill=(4, 24, 30, 150))
    paint.outlined_text(d, (cx, 36 * s), "Pairvane", f, (255, 236, 178), (96, 58, 18), 2 * s,
                        anchor="mm")
    # Swash lines either side.
    for sign in (-1, 1):
        x_in = cx + sign * 92 * s
        x_out = cx + sign * 108 * s
        d.line([(x_in, 40 * s), (x_out, 40 * s)], fill=(232, 190, 110, 255), width=2 * s)
        r = 3 * s
        d.ellipse([x_out - r, 40 * s - r, x_out + r, 40 * s + r], fill=(232, 190, 110, 255))
    layer = paint.shrink(layer, (300, 70))
    base = img.convert("RGBA")
    base.alpha_composite(layer, (185 - 150, 350))
    return base.convert("RGB")


def background():
    img = table()
    img = frame(img, BOARD_FRAME, BOARD_INNER, 14, 8)
    img = frame(img, TRAY_FRAME, TRAY_INNER, 14, 8)
    img = plate(img, VOLUME_PLATE, 22)
    for box in SIZE_PLATES:
        img = plate(img, box, 18)
    img = plate(img, START_QUIT_PLATE, 26)
    img = title(img)
    return img


# ---------------------------------------------------------------- card motif

def heart_points(cx, cy, size, n=120):
    t = np.linspace(0, 2 * np.pi, n, endpoint=False)
    x = 16 * np.sin(t) ** 3
    y = -(13 * np.cos(t) - 5 * np.cos(2 * t) - 2 * np.cos(3 * t) - np.cos(4 * t))
    k = size / 34.0
    return [(cx + k * a, cy + k * b) for a, b in zip(x, y)]


def card_pair(width, height):
    """Two fanned cards, the back and a face showing a heart, on transparency."""
    s = paint.SS
    cw = int(min(width * 0.42, height / 1.36 * 0.8))
    ch = int(cw * 1.36)
    radius = max(3, cw // 9)
    layer = Image.new("RGBA", paint.big((width, height)), (0, 0, 0, 0))

    def one_card(face_up):
        cs = (cw * s, ch * s)
        card = Image.new("RGBA", cs, (0, 0, 0, 0))
        d = ImageDraw.Draw(card)
        if face_up:
            d.rounded_rectangle([0, 0, cs[0] - 1, cs[1] - 1], radius=radius * s,
                                fill=paint.CARD_FACE, outline=paint.CARD_EDGE, width=max(1, cw // 30) * s)
            d.polygon(heart_points(cs[0] / 2, cs[1] / 2, cs[0] * 0.62), fill=(214, 40, 56))
            d.polygon(heart_points(cs[0] / 2 - cs[0] * 0.06, cs[1] / 2 - cs[0] * 0.07, cs[0] * 0.2),
                      fill=(246, 120, 126))
        else:
            # A cream rim, as on a printed card, lifts the back off the teal table.
            d.rounded_rectangle([0, 0, cs[0] - 1, cs[1] - 1], radius=radius * s,
                                fill=paint.CARD_FACE, outline=paint.CARD_EDGE, width=max(1, cw // 30) * s)
            rim = max(2, cw // 16) * s
            d.rounded_rectangle([rim, rim, cs[0] - 1 - rim, cs[1] - 1 - rim], radius=radius * s * 0.7,
                                fill=paint.CARD_BACK)
            m = cw * 0.16 * s
            d.rounded_rectangle([m, m, cs[0] - m, cs[1] - m], radius=radius * s * 0.6,
                                outline=paint.GOLD, width=max(1, cw // 28) * s)
            d.polygon(paint.star_points(cs[0] / 2, cs[1] / 2, cs[0] * 0.24, cs[0] * 0.1),
                      fill=paint.GOLD)
        return card

    def place(card, angle, cx, cy):
        rot = card.rotate(angle, resample=Image.BICUBIC, expand=True)
        shadow = Image.new("RGBA", rot.size, (0, 0, 0, 0))
        shadow.putalpha(rot.getchannel("A").point(lambda a: a * 90 // 255))
        shadow = shadow.filter(ImageFilter.GaussianBlur(3 * s))
        off = int(max(2, width // 60) * s)
        layer.alpha_composite(shadow, (int(cx - rot.width / 2) + off, int(cy - rot.height / 2) + off))
        layer.alpha_composite(rot, (int(cx - rot.width / 2), int(cy - rot.height / 2)))

    place(one_card(False), 14, width * s * 0.38, height * s * 0.52)
    place(one_card(True), -10, width * s * 0.62, height * s * 0.48)
    return paint.shrink(layer, (width, height))


def logo():
    """The big logo shown over the screen: opaque, 400x300."""
    size = (400, 300)
    yy, xx = np.mgrid[0:size[1], 0:size[0]].astype(np.float64)
    d = np.sqrt(((xx - 200) / 260.0) ** 2 + ((yy - 120) / 220.0) ** 2)
    t = np.clip(d, 0, 1) ** 1.4
    rgb = TABLE_MID[None, None, :] * 1.15 * (1 - t[..., None]) + TABLE_EDGE[None, None, :] * t[..., None]
    img = Image.fromarray(np.clip(np.rint(rgb), 0, 255).astype(np.uint8), "RGB").convert("RGBA")
    # Gilt border.
    s = paint.SS
    border = Image.new("RGBA", paint.big(size), (0, 0, 0, 0))
    bd = ImageDraw.Draw(border)
    bd.rectangle([0, 0, size[0] * s - 1, size[1] * s - 1], outline=FRAME_DARK, width=4 * s)
    bd.rounded_rectangle([8 * s, 8 * s, size[0] * s - 8 * s, size[1] * s - 8 * s],
                         radius=14 * s, outline=FRAME_LIGHT, width=2 * s)
    img.alpha_composite(paint.shrink(border, size))
    # Glow behind the cards.
    glow = Image.new("L", size, 0)
    ImageDraw.Draw(glow).ellipse([120, 30, 280, 170], fill=70)
    glow = glow.filter(ImageFilter.GaussianBlur(28))
    img = Image.composite(Image.new("RGBA", size, (255, 230, 160, 255)), img, glow)
    img.alpha_composite(card_pair(240, 170), (80, 14))
    # The name.
    text = Image.new("RGBA", paint.big(size), (0, 0, 0, 0))
    td = ImageDraw.Draw(text)
    f = paint.font(paint.LECKERLI, 84 * s)
    td.text((200 * s + 4 * s, 228 * s + 5 * s), "Pairvane", font=f, anchor="mm", fill=(2, 16, 22, 170))
    paint.outlined_text(td, (200 * s, 228 * s), "Pairvane", f, (255, 236, 178), (96, 58, 18),
                        4 * s, anchor="mm")
    img.alpha_composite(paint.shrink(text, size))
    return img.convert("RGB")


def logo_icon():
    """The small corner logo, 120x80 with a transparent background."""
    size = (120, 80)
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    img.alpha_composite(card_pair(64, 50), (28, 8))
    s = paint.SS
    text = Image.new("RGBA", paint.big(size), (0, 0, 0, 0))
    td = ImageDraw.Draw(text)
    f = paint.font(paint.LECKERLI, 22 * s)
    td.text((60 * s + s, 66 * s + 2 * s), "Pairvane", font=f, anchor="mm", fill=(2, 16, 22, 170))
    paint.outlined_text(td, (60 * s, 66 * s), "Pairvane", f, (255, 236, 178), (96, 58, 18),
                        s * 3 // 2, anchor="mm")
    img.alpha_composite(paint.shrink(text, size))
    return img


# ---------------------------------------------------------------- volume icons

def volume_icon(waves):
    """A speaker with the given number of sound waves (0 draws a small rest dot)."""
    size = (73, 73)
    s = paint.SS
    img = Image.new("RGBA", paint.big(size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    cy = 36.5 * s
    # Body and cone.
    d.rounded_rectangle([10 * s, cy - 9 * s, 22 * s, cy + 9 * s], radius=3 * s, fill=INK)
    d.polygon([(20 * s, cy - 9 * s), (36 * s, cy - 22 * s), (36 * s, cy + 22 * s), (20 * s, cy + 9 * s)],
              fill=INK)
    d.rounded_rectangle([33 * s, cy - 23 * s, 39 * s, cy + 23 * s], radius=3 * s, fill=INK)
    if waves == 0:
        r = 3 * s
        d.ellipse([48 * s - r, cy - r, 48 * s + r, cy + r], fill=(160, 180, 186))
    for k in range(waves):
        r = (12 + 9 * k) * s
        box = [38 * s - r, cy - r, 38 * s + r, cy + r]
        d.arc(box, start=-48, end=48, fill=INK, width=4 * s)
    return paint.shrink(img, size)


# ---------------------------------------------------------------- clock digits

DIGIT_NAMES = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
DIGIT_W = 52
ONE_W = 24  # the clock lays digits out assuming width(zero) == 3 * width(one) - 20
DIGIT_H = 100


def digit(n):
    w = ONE_W if n == 1 else DIGIT_W
    s = paint.SS
    img = Image.new("RGBA", paint.big((w, DIGIT_H)), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    f = paint.font(paint.QUICKSAND_BOLD, 72 * s)
    # Centre each glyph's ink in its cell; the baseline is shared so the numbers line up.
    left, _t, right, _b = d.textbbox((0, 0), str(n), font=f, anchor="ls")
    x = w * s / 2 - (left + right) / 2
    base = 80 * s
    d.text((x + 2 * s, base + 2 * s), str(n), font=f, anchor="ls", fill=(200, 160, 96, 170))
    d.text((x, base), str(n), font=f, anchor="ls", fill=INK)
    return paint.shrink(img, (w, DIGIT_H))


def write(out_dir):
    pics = os.path.join(out_dir, "pics")
    os.makedirs(pics, exist_ok=True)
    paint.save_png(background(), os.path.join(pics, "background.png"))
    paint.save_png(logo(), os.path.join(pics, "rizirazavuz.png"))
    paint.save_png(logo_icon(), os.path.join(pics, "bk_icon.png"))
    for name, waves in (("sound_high", 3), ("sound_medium", 1), ("sound_low", 0)):
        paint.save_png(volume_icon(waves), os.path.join(pics, name + ".png"))
    for n, name in enumerate(DIGIT_NAMES):
        paint.save_png(digit(n), os.path.join(pics, name + ".png"))
