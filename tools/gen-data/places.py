"""Where the game draws on its 800x600 main screen, as far as the pictures care.

Boxes are (x0, y0, x1, y1) with x1/y1 exclusive. Label boxes are the label's
top-left corner plus room for the rendered text, widened to cover the press region.
"""

SCREEN = (800, 600)

# name: (x, y, press region x0, y0, x1, y1 inclusive)
LABELS = {
    "Quit": (112, 475, 113, 476, 211, 514),
    "Start": (105, 425, 106, 426, 224, 464),
    "Small": (100, 160, 101, 161, 214, 194),
    "Medium": (110, 230, 111, 231, 269, 264),
    "Large": (95, 300, 96, 301, 209, 334),
    "Help": (321, 540, 322, 541, 410, 574),
    "Select": (471, 540, 472, 541, 595, 574),
    # Panel buttons sit at the panel's bottom edge.
    "Prev": (327, 445, 328, 446, 400, 480),
    "Close": (480, 445, 481, 446, 570, 480),
    "Next": (651, 445, 652, 446, 740, 480),
}


def label_box(name):
    x, y, _rx0, _ry0, rx1, _ry1 = LABELS[name]
    right = max(x + 160, rx1 + 6)
    if name in ("Prev", "Close", "Next"):
        right = rx1 + 8  # these stay inside the panel
    return (x - 4, y - 2, right, y + 50)


VOLUME_ICON = (140, 40)
VOLUME_BOX = (140, 40, 213, 113)

BOARD = (321, 45, 765, 489)
PANEL = (318, 42, 758, 482)
CONGRATS = (315, 50, 759, 330)
CLOCK = (400, 500, 750, 600)
LOGO_ICON = (0, 520, 120, 600)

# Boxes whose every background pixel must carry all three label colours.
def text_boxes():
    boxes = {name: label_box(name) for name in LABELS}
    boxes["panel"] = PANEL
    boxes["congratulations"] = CONGRATS
    return boxes
