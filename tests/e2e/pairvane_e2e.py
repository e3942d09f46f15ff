"""End-to-end harness: the real Pairvane binary in a private X server.

Each test gets its own Xvfb (a free display picked by the server itself, no TCP), its own
temporary directory and its own copy of a data tree, so test files run in parallel. The
game is driven with xdotool (real pointer motion and button presses, keys sent to its
window) and read back through screenshots of the X server (ImageMagick's `import`, decoded
with PIL). Waits poll the screen for a condition with a generous timeout. Run with
Debian's /usr/bin/python3, which sees python3-pil.

Environment (CTest sets it, see CMakeLists.txt):
    PAIRVANE_BINARY      the built game
    PAIRVANE_DATA_DIR    the real data tree (pics/, fonts/, sounds/)
    PAIRVANE_SEND_CLOSE  the send_close helper, which asks a window to close

API
---
Constants: SCREEN_W/H (1024x768), WINDOW_W/H (800x600), WAIT (the generous timeout of every
wait), NORMAL_COLOUR, HOVER_COLOUR, SELECTED_COLOUR (the game's text colours),
BACKGROUND_STRIP (a box where the main screen shows only its background).
binary_path(), real_data_dir(), send_close_path()   the paths from the environment.
compat_library()                sdl12-compat's libSDL-1.2.so.0 (for LD_PRELOAD), or None;
                                COMPAT_LIBRARY_GLOB is where it is looked for.
library_name(), on_compat()     the SDL 1.2 this run of the suite plays on: "SDL 1.2" (the
                                classic library the game is built against) or "sdl12-compat"
                                (preloaded), from PAIRVANE_E2E_LIBRARY; CMake registers every
                                test file once for each.
library_preload()               what LD_PRELOAD must hold for that library (None for the
                                classic one); fails when sdl12-compat is asked for and missing.
wait_until(condition, what, timeout=WAIT)   poll until condition() is true; return it, or
                                fail naming `what`. Never a fixed sleep.
XServer(size=(SCREEN_W, SCREEN_H))
                                start Xvfb at that size, 24 bits; .display (":N"), .env(),
                                .run(*argv), .screenshot() -> PIL RGB image of the whole
                                screen, .grab(box) -> PIL RGB image of a box of the screen,
                                read straight from the server in milliseconds (for checks
                                that time what the screen shows; a screenshot takes far
                                longer), .pointer(), .move_pointer(x, y) in screen pixels,
                                .parked_pointer (near the bottom-right corner), .stop().
copy_real_tree(dest, missing=(), replace=None) -> dest
                                copy of the real data tree; `missing` relative paths are
                                left out, `replace` maps relative paths to new bytes.
write_fixture_tree(dest) -> dest
                                a data tree of known colours (see `Fixture`): a gradient
                                background, solid pictures, digits of known widths and
                                colours, DejaVuSans as the font, short WAVs under the .ogg
                                names. Use it where a test must predict pixels exactly.
Fixture                         the colours and sizes of that tree, and read_clock(shot)
                                which reads the clock's number off a screenshot.
Game(xserver, data_dir, workdir, audio="dummy", preload=DEFAULT_LIBRARY, language=None,
     args=(), extra_env=None)
                                preload: a library for LD_PRELOAD; by default the run's
                                library (library_preload()), None for the classic one;
                                args: the binary's command line (["--speak"]); extra_env:
                                variables set last (PAIRVANE_SPEECH_LOG, SPEECHD_ADDRESS)
    .start(wait_drawn=True)     park the pointer off the window, start the binary with
                                cwd = data_dir, wait for its window and (by default) for the
                                main screen. SDL queues an event as the window opens, so the
                                game draws its main screen right after loading.
    .launch()                   only start the process (for runs that may end before their
                                window opens); .wait_window() then finds the window.
    .window, .origin, .size     the window id, its top-left corner on the screen and its
                                size (800x600, larger on a scaling SDL)
    .move(x, y) / .click(x, y, button=1) / .press(x, y, button=1) / .release(button=1)
                                pointer actions in window pixels (real input, via XTEST)
    .click_nowait(x, y, button=1) -> the running xdotool process: the click is on its way
                                when it returns, so a test can watch the screen meanwhile
    .wiggle_pointer()           -> the running xdotool process: the pointer moving meanwhile
    .key(name)                  a key sent to the window (xdotool key names: "q", "e", ...)
    .request_close()            the window's close request (WM_DELETE_WINDOW)
    .shot() / .screen_shot()    screenshot of the window / of the whole screen
    .grab(box)                  a box of the window, read in milliseconds (XServer.grab)
    .wait_grab(box, predicate, what, timeout=WAIT)
                                grab the box until predicate(image) holds; returns it. Sees
                                a change within milliseconds, for waits that are timed
    .wait_shot(predicate, what, timeout=WAIT)
                                take screenshots until predicate(shot) holds; returns it
    .wait_main_screen()         until the main screen is shown (the left strip shows the
                                background undimmed); returns the screenshot
    .wait_dimmed()              until a modal screen has dimmed the main screen
    .wait_exit(timeout=WAIT) -> exit status;  .running();  .stop()
    .stdout_lines() / .stderr_lines()
    .background                 the data tree's background picture (PIL RGB)
    .picture(relative)          any picture of the data tree (PIL, as stored)
Image helpers on PIL images and boxes (left, top, right, bottom), right/bottom exclusive:
    crop_equal(a, b, box), max_difference(a, b, box), equal_outside(a, b, box),
    has_colour_near(shot, box, rgb, tol),
    over_background(background, picture, at) (alpha blend), dim(image) (the modal shade).
GameTestCase(unittest.TestCase) one X server and temporary directory per test, of the size
                                in the class attribute screen_size (default 1024x768);
    .real_tree(missing=(), replace=None), .fixture_tree(),
    .new_game(data_dir=None, audio="dummy", preload=DEFAULT_LIBRARY) -> Game not started
                                (default: real tree copy, the run's library);
                                it first ends the test's previous game, one window at a time,
    .start_game(data_dir=None, audio="dummy", preload=DEFAULT_LIBRARY) -> Game showing its
                                main screen,
    .assertEndsWithStatus1(game)
    .start_window_manager()     openbox on the test's display, for the checks that need one
                                (sdl12-compat brings a full-screen window back only under one)
full_screen_and_back(test, game)
                                f, and the picture fills the screen (centred on SDL 1.2,
                                stretched on sdl12-compat); f again, and the window is back as
                                it was. The game must be idle on any screen.
save_main_screen(path)          screenshot of the main screen with the real data, for the
                                README; also `python3 pairvane_e2e.py --main-screen OUT.png`
                                and the CMake target main_screenshot, which writes
                                <build>/pairvane-main-screen.png.
"""

import ctypes
import glob
import io
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image, ImageChops

SCREEN_W, SCREEN_H = 1024, 768
WINDOW_W, WINDOW_H = 800, 600

# Generous: the machine may be busy with a parallel build and other tests.
WAIT = 20.0
POLL = 0.05
MAX_POLL = 0.4

# Off the window, so starting the game does not put the pointer over a control: the
# pointer waits this far from the screen's bottom-right corner.
PARKED_FROM_CORNER = 10

# Left of every label and above the size buttons: on the main screen only the background
# shows here, so it tells a drawn main screen from a blank or dimmed one.
BACKGROUND_STRIP = (0, 0, 90, 150)

# The modal screens blend black over the main screen at this alpha.
SHADE_ALPHA = 130

NORMAL_COLOUR = (160, 0, 0)
HOVER_COLOUR = (183, 13, 165)
SELECTED_COLOUR = (90, 10, 0)


def _env_path(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f"{name} is not set; run the e2e tests through ctest")
    return value


def binary_path():
    return _env_path("PAIRVANE_BINARY")


def real_data_dir():
    return _env_path("PAIRVANE_DATA_DIR")


def send_close_path():
    return _env_path("PAIRVANE_SEND_CLOSE")


COMPAT_LIBRARY_GLOB = "/usr/lib/*/sdl12-compat/libSDL-1.2.so.0"


def compat_library():
    found = sorted(glob.glob(COMPAT_LIBRARY_GLOB))
    return found[0] if found else None


CLASSIC = "SDL 1.2"
COMPAT = "sdl12-compat"


def library_name():
    name = os.environ.get("PAIRVANE_E2E_LIBRARY", CLASSIC)
    if name not in (CLASSIC, COMPAT):
        raise RuntimeError(f"PAIRVANE_E2E_LIBRARY is {name!r}, not {CLASSIC!r} or {COMPAT!r}")
    return name


def on_compat():
    return library_name() == COMPAT


def library_preload():
    if not on_compat():
        return None
    found = compat_library()
    if found is None:
        raise RuntimeError("libsdl1.2-compat is not installed "
                           f"(nothing matches {COMPAT_LIBRARY_GLOB})")
    return found


# Stands for "the library of this run" where a game's preload is not given.
DEFAULT_LIBRARY = object()


def _die_with_parent():
    """Runs in a child before exec: a killed test run takes its X server and game along
    instead of leaving them behind."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


PR_SET_PDEATHSIG = 1


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as reading the pixels needs.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


_Z_PIXMAP = 2
_ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
_xlib = None


def _load_xlib():
    global _xlib
    if _xlib is None:
        lib = ctypes.CDLL("libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XGetImage.restype = ctypes.POINTER(_XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        _xlib = lib
    return _xlib


def wait_until(condition, what, timeout=WAIT):
    """Polls condition() until it returns something true and returns that. The pause
    between polls grows, so a long wait leaves the processor to the game."""
    deadline = time.monotonic() + timeout
    pause = POLL
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(pause)
        pause = min(pause * 1.5, MAX_POLL)


# ---------------------------------------------------------------------------------------
# The X server


class XServer:
    def __init__(self, size=(SCREEN_W, SCREEN_H)):
        self.size = size
        self.parked_pointer = (size[0] - PARKED_FROM_CORNER, size[1] - PARKED_FROM_CORNER)
        self._connection = None  # for grab(), opened on first use
        self.log = tempfile.TemporaryFile()
        ready_read, ready_write = os.pipe()
        try:
            # -displayfd: the server takes the first free display itself (its lock file makes
            # that safe between parallel tests) and writes the number once it accepts clients.
            # -noreset: without it the server resets when the game disconnects, and the reset
            # puts the pointer back in the middle of the screen.
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(ready_write), "-nolisten", "tcp", "-noreset",
                 "-screen", "0", f"{size[0]}x{size[1]}x24"],
                pass_fds=(ready_write,), stdout=self.log, stderr=self.log,
                stdin=subprocess.DEVNULL, preexec_fn=_die_with_parent)
            os.close(ready_write)
            ready_write = None
            number = b""
            deadline = time.monotonic() + WAIT
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    self.stop()
                    raise RuntimeError("Xvfb did not start: " + self._log_text())
                readable, _, _ = select.select([ready_read], [], [], left)
                if readable:
                    chunk = os.read(ready_read, 16)
                    if not chunk:
                        self.stop()
                        raise RuntimeError("Xvfb did not start: " + self._log_text())
                    number += chunk
        finally:
            os.close(ready_read)
            if ready_write is not None:
                os.close(ready_write)
        self.display = ":" + number.decode().strip()

    def grab(self, box):
        """The box (left, top, right, bottom) of the screen as a PIL RGB image, read
        through one Xlib connection kept open: a few milliseconds, where a screenshot
        through `import` starts a process and takes a tenth of a second or more."""
        xlib = _load_xlib()
        if self._connection is None:
            self._connection = xlib.XOpenDisplay(self.display.encode())
            if not self._connection:
                raise RuntimeError(f"cannot open display {self.display}")
        left, top, right, bottom = box
        image = xlib.XGetImage(self._connection, xlib.XDefaultRootWindow(self._connection),
                               left, top, right - left, bottom - top, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise RuntimeError(f"XGetImage failed for {box}")
        try:
            found = image.contents
            if found.bits_per_pixel != 32 or found.byte_order != 0:
                raise RuntimeError(f"unexpected image layout: {found.bits_per_pixel} bits, "
                                   f"byte order {found.byte_order}")
            data = ctypes.string_at(found.data, found.bytes_per_line * found.height)
            return Image.frombuffer("RGB", (found.width, found.height), data, "raw", "BGRX",
                                    found.bytes_per_line, 1)
        finally:
            xlib.XDestroyImage(image)

    def _log_text(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def env(self, **extra):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("XAUTHORITY", None)
        env.update(extra)
        return env

    def run(self, *argv, check=True):
        """Runs an X client on this display and returns its standard output."""
        result = subprocess.run(list(argv), env=self.env(), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=WAIT)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed ({result.returncode}): "
                               + result.stderr.decode(errors="replace"))
        return result.stdout.decode(errors="replace")

    def screenshot(self):
        # 8-bit PPM: three times quicker than PNG, which matters in polling loops (a 16-bit
        # one would go through PIL's slow decoder).
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env(),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=WAIT, check=True).stdout
        return Image.open(io.BytesIO(data)).convert("RGB")

    def pointer(self):
        found = dict(word.split(":") for word in
                     self.run("xdotool", "getmouselocation").split() if ":" in word)
        return int(found["x"]), int(found["y"])

    def move_pointer(self, x, y):
        # Not `mousemove --sync`: that waits for a motion and hangs when the pointer is
        # already there.
        self.run("xdotool", "mousemove", str(x), str(y))
        wait_until(lambda: self.pointer() == (x, y), f"the pointer at {x}, {y}")

    def stop(self):
        # Closed first: Xlib ends the whole process when its server goes away under it.
        if self._connection:
            _load_xlib().XCloseDisplay(self._connection)
            self._connection = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


# ---------------------------------------------------------------------------------------
# Data trees


def copy_real_tree(dest, missing=(), replace=None):
    shutil.copytree(real_data_dir(), dest)
    for relative in missing:
        os.remove(os.path.join(dest, relative))
    for relative, content in (replace or {}).items():
        with open(os.path.join(dest, relative), "wb") as out:
            out.write(content)
    return dest


class Fixture:
    """The known pictures of write_fixture_tree, as functions of their pixels."""

    PICTURE_SIDE = 80  # faces and cover: only their top-left 74 x 74 show on a card
    ZERO_WIDTH = 40
    ONE_WIDTH = 20
    DIGIT_HEIGHT = 60
    BIG_LOGO_SIZE = (401, 301)
    ICON_SIZE = (120, 80)
    VOLUME_SIZES = ((60, 50), (50, 40), (40, 30))  # high, medium, low
    VOLUME_FILES = ("pics/sound_high.png", "pics/sound_medium.png", "pics/sound_low.png")
    DIGIT_NAMES = ("zero", "one", "two", "three", "four", "five", "six", "seven", "eight",
                   "nine")
    FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    SOUNDS = ("flip-piece", "hit", "hit2", "hit3", "miss", "miss2", "miss3", "tick",
              "cheering", "click", "click2")

    @staticmethod
    def background_pixel(x, y):
        return (x % 256, y % 256, 100 + (x // 256) * 40 + (y // 256) * 10)

    COVER = (10, 20, 30)
    OUTSIDE_CARD = (255, 0, 255)
    BIG_LOGO = (0, 128, 255)
    ICON = (255, 255, 0)
    VOLUME = ((220, 30, 30), (30, 220, 30), (30, 30, 220))

    @staticmethod
    def face_colour(set_index, face):
        return (40 + 60 * set_index, 8 * face, 250 - 8 * face)

    @staticmethod
    def digit_colour(digit):
        return (20 * digit, 200, 5)

    @classmethod
    def read_clock(cls, shot):
        """The number the clock shows on a main-screen screenshot of a fixture game, or
        None for an empty clock. Digits are read from the units leftwards, one zero-wide
        slot each, ending at x 750, as the game places them."""
        digits = []
        slot = 750
        while True:
            slot -= cls.ZERO_WIDTH
            # The one is narrow and drawn at slot + ONE_WIDTH - 10; slot + 15 lies on
            # every digit.
            pixel = shot.getpixel((slot + 15, 500 + cls.DIGIT_HEIGHT // 2))
            # Blending an opaque picture may be off by one; the digits lie 20 apart.
            found = [d for d in range(10)
                     if all(abs(a - b) <= 3 for a, b in zip(cls.digit_colour(d), pixel))]
            if not found:
                break
            digits.append(found[0])
        if not digits:
            return None
        return int("".join(str(d) for d in reversed(digits)))


def _solid(size, colour, alpha=False):
    if alpha:
        return Image.new("RGBA", size, colour + (255,))
    return Image.new("RGB", size, colour)


def _card_picture(colour):
    picture = _solid((Fixture.PICTURE_SIDE, Fixture.PICTURE_SIDE), Fixture.OUTSIDE_CARD)
    picture.paste(colour, (0, 0, 74, 74))
    return picture


def _write_wav(path, milliseconds, frequency):
    rate = 22050
    samples = rate * milliseconds // 1000
    frames = bytearray()
    for i in range(samples):
        frames += struct.pack("<h", 3000 if (i * frequency * 2 // rate) % 2 else -3000)
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt "
    header += struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(frames))
    with open(path, "wb") as out:
        out.write(header + bytes(frames))


def write_fixture_tree(dest):
    for sub in ("pics/set1", "pics/set2", "pics/set3", "fonts", "sounds"):
        os.makedirs(os.path.join(dest, sub), exist_ok=True)

    def save(relative, picture):
        picture.save(os.path.join(dest, relative))

    background = Image.new("RGB", (WINDOW_W, WINDOW_H))
    background.putdata([Fixture.background_pixel(x, y)
                        for y in range(WINDOW_H) for x in range(WINDOW_W)])
    save("pics/background.png", background)
    for level, relative in enumerate(Fixture.VOLUME_FILES):
        save(relative, _solid(Fixture.VOLUME_SIZES[level], Fixture.VOLUME[level], alpha=True))
    save("pics/rizirazavuz.png", _solid(Fixture.BIG_LOGO_SIZE, Fixture.BIG_LOGO))
    save("pics/bk_icon.png", _solid(Fixture.ICON_SIZE, Fixture.ICON, alpha=True))
    for digit, name in enumerate(Fixture.DIGIT_NAMES):
        width = Fixture.ONE_WIDTH if digit == 1 else Fixture.ZERO_WIDTH
        save(f"pics/{name}.png", _solid((width, Fixture.DIGIT_HEIGHT),
                                        Fixture.digit_colour(digit), alpha=True))
    save("pics/cover.png", _card_picture(Fixture.COVER))
    for k in range(3):
        for n in range(1, 31):
            save(f"pics/set{k + 1}/{n}.png", _card_picture(Fixture.face_colour(k, n)))
    shutil.copyfile(Fixture.FONT, os.path.join(dest, "fonts/bluestone.ttf"))
    for i, name in enumerate(Fixture.SOUNDS):
        _write_wav(os.path.join(dest, f"sounds/{name}.ogg"), 300, 340 + 40 * i)
    return dest


# ---------------------------------------------------------------------------------------
# Image helpers. Boxes are (left, top, right, bottom), right and bottom exclusive.


def max_difference(a, b, box=None):
    if box is not None:
        a, b = a.crop(box), b.crop(box)
    return max(high for _, high in ImageChops.difference(a, b).getextrema())


def crop_equal(a, b, box=None):
    return max_difference(a, b, box) == 0


def equal_outside(a, b, box):
    """Whether a and b (whole windows) agree everywhere except inside box."""
    left, top, right, bottom = box
    around = [(0, 0, WINDOW_W, top), (0, bottom, WINDOW_W, WINDOW_H),
              (0, top, left, bottom), (right, top, WINDOW_W, bottom)]
    return all(crop_equal(a, b, part) for part in around)


def has_colour_near(shot, box, colour, tolerance=8):
    """Whether some pixel in box lies within tolerance of colour on every channel."""
    area = shot.crop(box)
    masks = []
    for channel, value in zip(area.split(), colour):
        low, high = value - tolerance, value + tolerance
        masks.append(channel.point(lambda v, lo=low, hi=high: 255 if lo <= v <= hi else 0))
    both = ImageChops.multiply(ImageChops.multiply(masks[0], masks[1]), masks[2])
    return both.getbbox() is not None


def mean_difference(a, b):
    """The mean difference of two images of one size over all pixels and channels."""
    histogram = ImageChops.difference(a, b).histogram()
    return sum(i % 256 * count for i, count in enumerate(histogram)) / max(1, sum(histogram))


def over_background(background, picture, at):
    """The background with picture alpha-blended onto it at `at` (x, y)."""
    result = background.convert("RGBA")
    result.alpha_composite(picture.convert("RGBA"), dest=at)
    return result.convert("RGB")


def dim(image):
    """image as the modal screens' shade leaves it: black blended at SHADE_ALPHA of 255."""
    keep = 255 - SHADE_ALPHA
    return image.point(lambda v: (v * keep + 127) // 255)


# ---------------------------------------------------------------------------------------
# The game


class Game:
    def __init__(self, xserver, data_dir, workdir, audio="dummy", preload=DEFAULT_LIBRARY,
                 language=None, args=(), extra_env=None):
        self.x = xserver
        self.language = language
        self.args = list(args)
        self.extra_env = dict(extra_env or {})
        self.data_dir = data_dir
        self.workdir = workdir
        self.audio = audio
        self.preload = library_preload() if preload is DEFAULT_LIBRARY else preload
        self.process = None
        self.window = None
        self.origin = (0, 0)
        self.size = (WINDOW_W, WINDOW_H)
        self.background = self.picture("pics/background.png").convert("RGB")
        self._stdout = os.path.join(workdir, "game.stdout")
        self._stderr = os.path.join(workdir, "game.stderr")
        self.cache_home = os.path.join(workdir, "cache")

    def picture(self, relative):
        with Image.open(os.path.join(self.data_dir, relative)) as picture:
            picture.load()
            return picture.copy()

    # -- life cycle

    def launch(self):
        """Starts the binary and returns at once; start() also waits for it."""
        self.x.move_pointer(*self.x.parked_pointer)
        env = self.x.env(SDL_VIDEODRIVER="x11")
        if self.audio is None:
            env.pop("SDL_AUDIODRIVER", None)
        else:
            env["SDL_AUDIODRIVER"] = self.audio
        if self.preload:
            env["LD_PRELOAD"] = self.preload
        # The game speaks the language of its environment: English unless a test names a
        # locale, whatever the machine running the tests is set to.
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        env["LANG"] = self.language or "C"
        # The card faces this game makes are kept in its own folder, so every game starts cold.
        env["XDG_CACHE_HOME"] = self.cache_home
        env.update(self.extra_env)
        with open(self._stdout, "wb") as out, open(self._stderr, "wb") as err:
            self.process = subprocess.Popen([binary_path()] + self.args, cwd=self.data_dir, env=env,
                                            stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                            preexec_fn=_die_with_parent)
        return self

    def start(self, wait_drawn=True):
        self.launch()
        self.wait_window()
        if wait_drawn:
            self.wait_main_screen()
        return self

    def wait_window(self):
        """Waits for the game's top-level window to show (found by its class, so a wrong
        title still finds it) and reads its place and size on the screen. SDL creates the
        window small and unmapped at start-up and sizes it when it sets the video mode,
        so only a window on the screen has its real size."""
        def find():
            if self.process.poll() is not None:
                raise AssertionError("the game ended before it opened its window: "
                                     + self.stderr_text())
            found = self.x.run("xdotool", "search", "--onlyvisible", "--class", "^pairvane$",
                               check=False)
            return found.split()[0] if found.split() else None
        self.window = int(wait_until(find, "the game's window"))
        # xwininfo, not xdotool: under a window manager xdotool reports a framed window's
        # place off by its frame.
        info = self.x.run("xwininfo", "-id", str(self.window))
        found = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", info,
                                re.MULTILINE))
        self.origin = (int(found["Absolute upper-left X"]), int(found["Absolute upper-left Y"]))
        self.size = (int(found["Width"]), int(found["Height"]))
        return self.window

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, timeout=WAIT):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the game still runs {timeout:.0f} s later") from None

    def stop(self):
        if self.running():
            self.process.kill()
            self.process.wait()

    def stdout_text(self):
        with open(self._stdout, "rb") as f:
            return f.read().decode(errors="replace")

    def stderr_text(self):
        with open(self._stderr, "rb") as f:
            return f.read().decode(errors="replace")

    def stdout_lines(self):
        return self.stdout_text().splitlines()

    def stderr_lines(self):
        return self.stderr_text().splitlines()

    # -- input

    def move(self, x, y):
        self.x.move_pointer(self.origin[0] + x, self.origin[1] + y)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.x.run("xdotool", "click", str(button))

    def click_nowait(self, x, y, button=1):
        self.move(x, y)
        return subprocess.Popen(["xdotool", "click", str(button)], env=self.x.env(),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wiggle_pointer(self, moves=40, every=0.015):
        """Moves the pointer back and forth by a pixel where it is, a move every `every`
        seconds, in the background; returns the running xdotool process."""
        argv = ["xdotool"]
        for k in range(moves):
            step = 1 if k % 2 == 0 else -1
            argv += ["mousemove_relative", "--", str(step), "0", "sleep", str(every)]
        return subprocess.Popen(argv, env=self.x.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def press(self, x, y, button=1):
        self.move(x, y)
        self.x.run("xdotool", "mousedown", str(button))

    def release(self, button=1):
        self.x.run("xdotool", "mouseup", str(button))

    def key(self, name):
        # Without a window manager nothing gives the window the keyboard focus, so keys
        # go to it directly. Once a test has given it the focus (xdotool windowfocus), type
        # into it instead: xdotool then sends `key --window` through the keyboard too, and
        # on a busy machine it now and then delivered a release without its press.
        self._send("xdotool", "key", "--window", str(self.window), name)

    def request_close(self):
        self._send(send_close_path(), str(self.window))

    def _send(self, *argv):
        # Sending to the window fails once the game has gone: say so rather than how.
        if not self.running():
            raise AssertionError(f"the game has ended (status {self.process.returncode}) "
                                 "before " + " ".join(argv[1:]) + "; stderr: "
                                 + self.stderr_text())
        failure = None
        try:
            self.x.run(*argv)
        except RuntimeError as error:
            failure = error
        if failure is not None:
            # A key press can end the game before xdotool sends the release to a window
            # that is gone by then; that is the game answering, not a failure.
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                raise failure from None

    # -- output

    def screen_shot(self):
        return self.x.screenshot()

    def grab(self, box):
        left, top = self.origin
        return self.x.grab((box[0] + left, box[1] + top, box[2] + left, box[3] + top))

    def wait_grab(self, box, predicate, what, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while True:
            if not self.running():
                raise AssertionError(f"the game ended while waiting for {what}: "
                                     + self.stderr_text())
            image = self.grab(box)
            if predicate(image):
                return image
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}")
            # A grab takes about a millisecond; leave the game the processor in between.
            time.sleep(0.005)

    def shot(self):
        left, top = self.origin
        width, height = self.size
        return self.x.screenshot().crop((left, top, left + width, top + height))

    def wait_shot(self, predicate, what, timeout=WAIT, whole_screen=False):
        last = [None]

        def attempt():
            if not self.running():
                raise AssertionError(f"the game ended while waiting for {what}: "
                                     + self.stderr_text())
            last[0] = self.screen_shot() if whole_screen else self.shot()
            return predicate(last[0])
        wait_until(attempt, what, timeout)
        return last[0]

    def main_screen_shown(self, shot):
        return crop_equal(shot, self.background, BACKGROUND_STRIP)

    def dimmed_shown(self, shot):
        return max_difference(shot, dim(self.background), BACKGROUND_STRIP) <= 2

    def wait_main_screen(self, timeout=WAIT):
        return self.wait_shot(self.main_screen_shown, "the main screen", timeout)

    def wait_dimmed(self, timeout=WAIT):
        return self.wait_shot(self.dimmed_shown, "the dimmed main screen", timeout)


# ---------------------------------------------------------------------------------------
# unittest base


class GameTestCase(unittest.TestCase):
    """One X server and one temporary directory per test; games started through
    start_game are killed at the end of the test if they still run."""

    screen_size = (SCREEN_W, SCREEN_H)

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="pairvane-e2e-")
        self.addCleanup(shutil.rmtree, self.tmp, True)
        self.x = XServer(self.screen_size)
        self.addCleanup(self.x.stop)
        self._trees = 0
        self._game = None

    def _new_dir(self, name):
        self._trees += 1
        return os.path.join(self.tmp, f"{name}{self._trees}")

    def real_tree(self, missing=(), replace=None):
        return copy_real_tree(self._new_dir("data"), missing, replace)

    def fixture_tree(self):
        return write_fixture_tree(self._new_dir("fixture"))

    def new_game(self, data_dir=None, audio="dummy", preload=DEFAULT_LIBRARY, language=None,
                 args=(), extra_env=None):
        """A game on data_dir (default: a fresh copy of the real tree), not started yet.
        A game this test started before is ended first: one window at a time, so a
        failed subtest does not leave its game in the way of the next."""
        if self._game is not None:
            self._game.stop()
        workdir = self._new_dir("run")
        os.makedirs(workdir)
        self._game = Game(self.x, data_dir or self.real_tree(), workdir, audio, preload, language,
                          args, extra_env)
        self.addCleanup(self._game.stop)
        return self._game

    def start_game(self, data_dir=None, audio="dummy", preload=DEFAULT_LIBRARY, language=None,
                   args=(), extra_env=None):
        """A game started and showing its main screen, in English or in `language` (a
        locale such as "de_DE.UTF-8")."""
        return self.new_game(data_dir, audio, preload, language, args, extra_env).start()

    def assertEndsWithStatus1(self, game):
        self.assertEqual(game.wait_exit(), 1, "exit status; stderr: " + game.stderr_text())

    def start_window_manager(self):
        manager = subprocess.Popen(["openbox"], env=self.x.env(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   preexec_fn=_die_with_parent)

        def stop():
            manager.terminate()
            manager.wait()
        self.addCleanup(stop)
        # A window manager announces itself on the root window once it manages the screen.
        wait_until(lambda: manager.poll() is not None or "window id" in self.x.run(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False), "the window manager")
        if manager.poll() is not None:
            raise AssertionError("openbox did not start")


def full_screen_and_back(test, game):
    windowed = game.shot()
    screen_w, screen_h = game.x.size
    game.key("f")
    if on_compat():
        # SDL 2 stretches the picture over the whole screen, smoothing it on the way.
        def full(screen):
            return mean_difference(screen.resize(windowed.size), windowed) <= 4
    else:
        # With no other mode to switch to, the picture sits centred on the screen.
        left, top = (screen_w - WINDOW_W) // 2, (screen_h - WINDOW_H) // 2

        def full(screen):
            return crop_equal(screen.crop((left, top, left + WINDOW_W, top + WINDOW_H)), windowed)
    game.wait_shot(full, "the picture over the whole screen", whole_screen=True)
    game.key("f")
    game.wait_shot(lambda shot: crop_equal(shot, windowed), "the window back as it was")


# ---------------------------------------------------------------------------------------
# The README picture


def save_main_screen(path):
    """Starts the game on the real data in a private X server and saves its main screen,
    as a player first sees it, to path (PNG)."""
    with tempfile.TemporaryDirectory(prefix="pairvane-shot-") as tmp:
        x = XServer()
        try:
            game = Game(x, copy_real_tree(os.path.join(tmp, "data")), tmp)
            try:
                game.start().shot().save(path)
            finally:
                game.stop()
        finally:
            x.stop()
    return path


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--main-screen":
        print(save_main_screen(sys.argv[2]))
    else:
        sys.exit(f"usage: {sys.argv[0]} --main-screen OUT.png")
