"""Small drawing helpers shared by the picture makers.

Everything is drawn at SS times the final size and shrunk with LANCZOS, which gives
smooth edges without any randomness, so two runs make the same pixels.
"""
from PIL import Image, ImageDraw, ImageFilter, ImageFont
import numpy as np

SS = 4  # supersampling factor

LECKERLI = "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf"
QUICKSAND_BOLD = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
NOTO_EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"

# Card look, shared by faces, the card back and the logo's card motif.
CARD_FACE = (255, 252, 244)
CARD_EDGE = (196, 150, 84)
CARD_BACK = (28, 92, 122)
CARD_BACK_DARK = (18, 64, 90)
GOLD = (236, 190, 92)


def save_png(image, path):
    """Save without any metadata so the bytes depend only on the pixels."""
    image.save(path, format="PNG", optimize=True)


def big(size):
    return (size[0] * SS, size[1] * SS)


def shrink(image, size):
    return image.resize(size, Image.LANCZOS)


def font(path, px):
    return ImageFont.truetype(path, px)


def rounded_mask(size, radius):
    """An antialiased rounded-rectangle mask of the final size."""
    m = Image.new("L", big(size), 0)
    ImageDraw.Draw(m).rounded_rectangle([0, 0, size[0] * SS - 1, size[1] * SS - 1],
                                        radius=radius * SS, fill=255)
    return shrink(m, size)


def vertical_gradient(size, top, bottom):
    w, h = size
    t = np.linspace(0.0, 1.0, h)[:, None, None]
    a = np.array(top, dtype=np.float64)[None, None, :]
    b = np.array(bottom, dtype=np.float64)[None, None, :]
    rows = a * (1 - t) + b * t
    arr = np.repeat(rows, w, axis=1)
    return Image.fromarray(np.clip(np.rint(arr), 0, 255).astype(np.uint8), "RGB")


def soft_shadow(size, boxes, radius, blur, opacity):
    """An L mask holding blurred rounded boxes, used to darken what lies below a plate."""
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    for box in boxes:
        d.rounded_rectangle(box, radius=radius, fill=opacity)
    return m.filter(ImageFilter.GaussianBlur(blur))


def darken(image, mask, colour=(0, 0, 0)):
    """Lay colour over image through mask (an L image of the same size)."""
    layer = Image.new("RGB", image.size, colour)
    return Image.composite(layer, image, mask)


def relative_luminance(rgb):
    """WCAG 2 relative luminance of an sRGB colour (0-255 channels); works on arrays too."""
    c = np.asarray(rgb, dtype=np.float64) / 255.0
    lin = np.where(c <= 0.03928, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return lin[..., 0] * 0.2126 + lin[..., 1] * 0.7152 + lin[..., 2] * 0.0722


def contrast_ratio(l1, l2):
    hi = np.maximum(l1, l2)
    lo = np.minimum(l1, l2)
    return (hi + 0.05) / (lo + 0.05)


def outlined_text(draw, xy, text, fnt, fill, outline, width, anchor="la"):
    draw.text(xy, text, font=fnt, fill=fill, anchor=anchor,
              stroke_width=width, stroke_fill=outline)


def star_points(cx, cy, r_out, r_in, points=5, rotation=-90.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = np.radians(rotation + i * 180.0 / points)
        pts.append((cx + r * np.cos(a), cy + r * np.sin(a)))
    return pts
