"""The game's folders and the one way their includes run.

Each folder of game/ has one concern, and the folders stand in layers: a file includes what
lies beside it, in a folder lower in LAYERS, in game/model/ or in engine/. The rules library
(game/model/) and the engine include nothing of the game's folders. The only includes that
run back up are the game's own re-entry, listed in RE_ENTRY with the reason; a new one fails
here, and is to be broken by passing a function in, or is added there with its reason.
"""

import os
import re
import unittest

SOURCE_DIR = os.environ.get("PAIRVANE_SOURCE_DIR",
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The game's folders, from the top down.
LAYERS = [
    "game/start",
    "game/screens",
    "game/play",
    "game/board",
    "game/records",
    "game/sets",
    "game/pictures",
    "game/pictures/formats",
    "game/text",
    "game/canvas",
]
# Below every layer, and including none of them.
BASE = ["game/model", "engine"]

# header: why it may be included from below
RE_ENTRY = {
    "game/screens/MainScreen.h":
        "the main screen's event step is re-entered from the game loop and a pair's fade, and "
        "its full redraw is called by the logo, a found pair and the pause",
    "game/start/Entry.h": "quitGame, the one way out, is called from every screen",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    return os.path.dirname(path)


def rank(folder):
    """A folder's place from the top; the base below all layers; None for no folder of ours."""
    if folder in LAYERS:
        return LAYERS.index(folder)
    if folder in BASE:
        return len(LAYERS)
    return None


def source_files():
    for top in ("game", "engine"):
        for root, _, names in os.walk(os.path.join(SOURCE_DIR, top)):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    full = os.path.join(root, name)
                    yield os.path.relpath(full, SOURCE_DIR).replace(os.sep, "/")


def includes_of(path):
    with open(os.path.join(SOURCE_DIR, path), encoding="utf-8") as f:
        return INCLUDE.findall(f.read())


def layer_faults(files):
    """Every include that breaks the layers, as 'file -> header: why' lines. `files` maps a
    path to the includes it makes."""
    faults = []
    for path, includes in files.items():
        own = rank(folder_of(path))
        if own is None:
            faults.append(f"{path}: lies in no folder of the layers")
            continue
        for header in includes:
            target = rank(folder_of(header))
            if target is None:
                faults.append(f"{path} -> {header}: not in any folder of the layers")
            elif header in RE_ENTRY:
                continue
            elif own == len(LAYERS) and target < len(LAYERS):
                faults.append(f"{path} -> {header}: the rules and the engine include no game folder")
            elif target < own:
                faults.append(f"{path} -> {header}: includes a folder above its own")
    return faults


class LayerRules(unittest.TestCase):
    """The checker itself, on small made-up trees: each fault it is there to catch."""

    def test_faults_and_allowed_includes(self):
        cases = [
            # includes of one file, whether it breaks the layers
            ("game/play/Play.cpp", ["game/board/BoardCells.h", "game/model/Board.h"], False),
            ("game/play/Play.cpp", ["game/play/Clock.h", "engine/Sound.h"], False),
            ("game/play/Play.cpp", ["game/screens/MainScreen.h"], False),  # the re-entry
            ("game/sets/PictureSets.cpp", ["game/screens/ModalScreens.h"], True),
            ("game/pictures/formats/PngDecoding.cpp", ["game/pictures/FaceCache.h"], True),
            ("game/model/Board.cpp", ["game/text/Labels.h"], True),
            ("engine/Sound.cpp", ["game/play/Play.h"], True),
            ("game/Stray.cpp", ["game/model/Board.h"], True),
            ("game/play/Play.cpp", ["game/Stray.h"], True),
        ]
        for path, includes, broken in cases:
            with self.subTest(path=path, includes=includes):
                self.assertEqual(bool(layer_faults({path: includes})), broken, layer_faults({path: includes}))


class TheTree(unittest.TestCase):
    def test_every_folder_has_a_place(self):
        folders = {folder_of(path) for path in source_files()}
        self.assertEqual(sorted(folders - set(LAYERS) - set(BASE)), [],
                         "a folder of sources that is not among the layers")
        self.assertEqual(sorted(set(LAYERS) - folders), [], "a layer with no sources left")

    def test_includes_run_down(self):
        faults = layer_faults({path: includes_of(path) for path in source_files()})
        self.assertFalse(faults, "\n" + "\n".join(faults))

    def test_no_loose_files_beside_the_folders(self):
        loose = sorted(name for name in os.listdir(os.path.join(SOURCE_DIR, "game"))
                       if os.path.isfile(os.path.join(SOURCE_DIR, "game", name)))
        self.assertEqual(loose, [])


if __name__ == "__main__":
    unittest.main()
