"""The installed launcher's choices, made without starting the game: in a dry run it prints
the scale, the SDL 1.2 the game would run on, the variables it would set and the arguments
the game would get. The test stands in for the dynamic linker with made-up lists of the
game's libraries, whose SDL files are small stand-ins: the sdl12-compat one names the
window-scaling variable, as the real library does. And `--help` is one screen of text."""

import gettext
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from installed_game import launcher_environment
from installed_tree import (BINARY, DATA_DIR, LAUNCHER, build_dir, install, project_version,
                            source_dir)

CLASSIC = b"\x7fELF Simple DirectMedia Layer 1.2.15\n"
COMPAT = b"\x7fELF sdl12-compat 1.2.60 SDL12COMPAT_WINDOW_SCALING\n"

NO_COMPAT = ("pairvane: a window at scale {} needs sdl12-compat (Debian package "
             "libsdl1.2-compat); starting at scale 1")


def bad_scale(origin, value):
    return (f"pairvane: {origin} takes a whole number from 1 to 4, not '{value}'; "
            "starting at scale 1")


def loaded_library(name):
    """The path of a real library this very process has loaded."""
    with open("/proc/self/maps") as maps:
        for line in maps:
            path = line.split()[-1]
            if os.path.basename(path).startswith(name):
                return path
    raise AssertionError(f"{name} is not loaded")


def trace_line(name, path):
    return f"\t{name} => {path} (0x00007f0000001000)"


class LauncherChoiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="pairvane-launcher-")
        cls.prefix = install(os.path.join(cls.tmp, "launcher prefix"))
        libs = os.path.join(cls.tmp, "libs")
        cls.libs = libs
        files = {
            "multiarch/libSDL-1.2.so.0": CLASSIC,            # classic, compat beside it
            "multiarch/sdl12-compat/libSDL-1.2.so.0": COMPAT,
            "alone/libSDL-1.2.so.0": CLASSIC,                # classic, nothing beside it
            "compat-only/libSDL-1.2.so.0": COMPAT,           # a system with only sdl12-compat
            "local/libSDL-1.2.so.0": CLASSIC,                # a classic SDL of one's own
            "a space/libSDL-1.2.so.0": CLASSIC,              # compat where LD_PRELOAD breaks
            "a space/sdl12-compat/libSDL-1.2.so.0": COMPAT,
        }
        for relative, content in files.items():
            os.makedirs(os.path.dirname(os.path.join(libs, relative)), exist_ok=True)
            with open(os.path.join(libs, relative), "wb") as f:
                f.write(content)

        def sdl(directory):
            return trace_line("libSDL-1.2.so.0", f"{libs}/{directory}/libSDL-1.2.so.0")

        def libc(directory):
            return trace_line("libc.so.6", f"{libs}/{directory}/libc.so.6")
        cls.traces = {
            "classic+compat": [sdl("multiarch"), libc("multiarch")],
            "classic": [sdl("alone"), libc("alone")],
            "compat": [sdl("compat-only"), libc("compat-only")],
            "preloaded": [f"\t{libs}/multiarch/sdl12-compat/libSDL-1.2.so.0 (0x00007f0000002000)",
                          libc("multiarch")],
            "own classic": [sdl("local"), libc("multiarch")],
            "space": [sdl("a space"), libc("a space")],
            "no SDL": ["\tlibSDL-1.2.so.0 => not found", libc("multiarch")],
            "nothing": [],
        }

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def launch(self, arguments, settings, trace=None, launcher=None):
        env = launcher_environment(os.environ, settings)
        env.pop("DISPLAY", None)  # a game started by mistake fails instead of showing up
        if trace is not None:
            trace_file = os.path.join(self.tmp, "trace")
            with open(trace_file, "w", encoding="utf-8") as f:
                f.write("".join(line + "\n" for line in self.traces[trace]))
            env["PAIRVANE_LAUNCHER_DRY_RUN"] = "1"
            env["PAIRVANE_LAUNCHER_LINKER_TRACE"] = trace_file
        launcher = launcher or [os.path.join(self.prefix, LAUNCHER)]
        return subprocess.run(launcher + arguments, cwd=self.tmp,
                              env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30)

    def chosen(self, scale, library=None, preload=None, arguments=(), started=None):
        """What a dry run prints: library and preload are paths below the stand-in tree;
        started is the directory and the binary, the installed ones unless given."""
        lines = [f"scale={scale}", "library=" + (f"{self.libs}/{library}" if library else "")]
        if preload:
            lines.append(f"LD_PRELOAD={self.libs}/{preload}")
        if scale != 1:
            lines += [f"SDL12COMPAT_WINDOW_SCALING={scale}", "SDL12COMPAT_SCALE_METHOD=nearest"]
        directory, binary = started or (f"{self.prefix}/{DATA_DIR}", f"{self.prefix}/{BINARY}")
        lines += [f"directory={directory}", f"binary={binary}"]
        return lines + [f"argument={a}" for a in arguments]

    def test_dry_run_prints_the_scale_and_library_chosen(self):
        beside = "multiarch/sdl12-compat/libSDL-1.2.so.0"
        injected = os.path.join(self.tmp, "injected")
        c = self.chosen
        cases = [
            # name, arguments, launcher variables, linker's answer, printed, on stderr
            # -- where the scale comes from: option, then PAIRVANE_SCALE, then GDK_SCALE
            ("nothing", [], {}, "classic+compat", c(1), []),
            ("option", ["--scale", "2"], {}, "classic+compat", c(2, beside, beside), []),
            ("option with =", ["--scale=3"], {}, "classic+compat", c(3, beside, beside), []),
            ("option over both variables", ["--scale", "3"],
             {"PAIRVANE_SCALE": "2", "GDK_SCALE": "4"}, "classic+compat",
             c(3, beside, beside), []),
            ("last option wins", ["--scale", "4", "--scale", "2"], {}, "classic+compat",
             c(2, beside, beside), []),
            ("PAIRVANE_SCALE over GDK_SCALE", [], {"PAIRVANE_SCALE": "2", "GDK_SCALE": "4"},
             "classic+compat", c(2, beside, beside), []),
            ("empty PAIRVANE_SCALE is unset", [], {"PAIRVANE_SCALE": "", "GDK_SCALE": "2"},
             "classic+compat", c(2, beside, beside), []),
            ("GDK_SCALE", [], {"GDK_SCALE": "2"}, "classic+compat", c(2, beside, beside), []),
            # -- --speak goes on to the game, with or without a scale
            ("speak", ["--speak"], {}, "classic+compat", c(1, arguments=["--speak"]), []),
            ("speak with a scale", ["--scale", "2", "--speak"], {}, "classic+compat",
             c(2, beside, beside, arguments=["--speak"]), []),
            ("GDK_SCALE beyond 4", [], {"GDK_SCALE": "6"}, "classic+compat",
             c(4, beside, beside), []),
            ("GDK_SCALE not an integer", [], {"GDK_SCALE": "1.5"}, "classic+compat", c(1), []),
            ("GDK_SCALE 0", [], {"GDK_SCALE": "0"}, "classic+compat", c(1), []),
            # -- wrong values: one line, scale 1, whatever else is set
            ("option 0", ["--scale", "0"], {}, "classic+compat", c(1),
             [bad_scale("--scale", "0")]),
            ("option 5 over a good variable", ["--scale", "5"], {"PAIRVANE_SCALE": "2"},
             "classic+compat", c(1), [bad_scale("--scale", "5")]),
            ("option without a value", ["--scale"], {}, "classic+compat", c(1),
             [bad_scale("--scale", "")]),
            ("option followed by an option", ["--scale", "--list-sets"], {}, "classic+compat",
             c(1, arguments=["--list-sets"]), [bad_scale("--scale", "")]),
            ("option 2.0", ["--scale=2.0"], {}, "classic+compat", c(1),
             [bad_scale("--scale", "2.0")]),
            ("option -1", ["--scale", "-1"], {}, "classic+compat", c(1),
             [bad_scale("--scale", "-1")]),
            ("PAIRVANE_SCALE x", [], {"PAIRVANE_SCALE": "x", "GDK_SCALE": "2"},
             "classic+compat", c(1), [bad_scale("PAIRVANE_SCALE", "x")]),
            ("PAIRVANE_SCALE over two lines", [], {"PAIRVANE_SCALE": "2\n3"},
             "classic+compat", c(1), [bad_scale("PAIRVANE_SCALE", "2?3")]),
            ("PAIRVANE_SCALE with a command in it", [],
             {"PAIRVANE_SCALE": f"2$(touch {injected})`touch {injected}`"}, "classic+compat",
             c(1), [bad_scale("PAIRVANE_SCALE", f"2$(touch {injected})`touch {injected}`")]),
            # -- which SDL 1.2 scales the window
            ("already sdl12-compat", ["--scale", "2"], {}, "compat",
             c(2, "compat-only/libSDL-1.2.so.0"), []),
            ("sdl12-compat preloaded", ["--scale", "2"], {}, "preloaded", c(2, beside), []),
            ("classic without sdl12-compat", ["--scale", "2"], {}, "classic", c(1),
             [NO_COMPAT.format(2)]),
            ("own classic SDL, sdl12-compat in the system's directory", ["--scale", "3"], {},
             "own classic", c(3, beside, beside), []),
            ("sdl12-compat on a path LD_PRELOAD cannot hold", ["--scale", "2"], {}, "space",
             c(1), [NO_COMPAT.format(2)]),
            ("SDL 1.2 missing, sdl12-compat stands in", ["--scale", "2"], {}, "no SDL",
             c(2, beside, beside), []),
            ("no answer from the linker", ["--scale", "2"], {}, "nothing", c(1),
             [NO_COMPAT.format(2)]),
            # -- the game gets the options it knows itself, and not the launcher's own
            ("the game's options pass", ["--version", "--scale", "2"], {}, "classic+compat",
             c(2, beside, beside, ["--version"]), []),
        ]
        for name, arguments, settings, trace, printed, stderr in cases:
            with self.subTest(name):
                result = self.launch(arguments, settings, trace)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout.decode().splitlines(), printed)
                self.assertEqual(result.stderr.decode().splitlines(), stderr)
                self.assertFalse(os.path.exists(injected), "a value ran as a command")

    def test_checkout_launcher_starts_the_build_in_the_sources_data(self):
        # The README has it run by hand, as the installed one is.
        checkout = [os.path.join(build_dir(), "dist", "pairvane-checkout")]
        self.assertTrue(os.access(checkout[0], os.X_OK), "the checkout launcher is not executable")
        started = (os.path.join(source_dir(), "data"), os.path.join(build_dir(), "pairvane"))
        beside = "multiarch/sdl12-compat/libSDL-1.2.so.0"
        cases = [(["--scale", "2", "--records"],
                  self.chosen(2, beside, beside, ["--records"], started)),
                 (["--list-sets"], self.chosen(1, arguments=["--list-sets"], started=started))]
        for arguments, printed in cases:
            with self.subTest(" ".join(arguments)):
                result = self.launch(arguments, {}, "classic+compat", launcher=checkout)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout.decode().splitlines(), printed)
                self.assertEqual(result.stderr, b"")

    def test_own_ld_preload_stays_after_sdl12_compat(self):
        own = loaded_library("libc.so")
        result = self.launch(["--scale", "2"], {"LD_PRELOAD": own}, "classic+compat")
        beside = f"{self.libs}/multiarch/sdl12-compat/libSDL-1.2.so.0"
        self.assertIn(f"LD_PRELOAD={beside} {own}", result.stdout.decode().splitlines())
        self.assertEqual(result.stderr, b"")

    def test_records_need_no_display_and_no_scale(self):
        # Through the real game: no window, so neither a wrong scale nor a missing
        # sdl12-compat is worth a word.
        state = os.path.join(self.tmp, "state")
        os.makedirs(os.path.join(state, "pairvane"), exist_ok=True)
        with open(os.path.join(state, "pairvane", "records"), "w", encoding="utf-8") as f:
            f.write("4x4 37 12 food\n")
        for settings in ({"PAIRVANE_SCALE": "9"}, {"GDK_SCALE": "2"}):
            with self.subTest(settings):
                result = self.launch(["--records"], dict(settings, XDG_STATE_HOME=state))
                self.assertEqual(result.stderr, b"")
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stdout.decode().splitlines(),
                                 ["Board   Seconds      Tries  Pictures",
                                  "4x4          37         12  food"])

    def test_what_it_does_not_know_is_refused_before_the_game_starts(self):
        # Not a dry run: a game started by mistake would say so on standard output.
        cases = [
            # arguments, the first line on standard error
            (["-x"], "pairvane: unknown option '-x'"),
            (["--fullscreen", "--scale", "2"], "pairvane: unknown option '--fullscreen'"),
            (["--scale", "2", "-s", "2"], "pairvane: unknown option '-s'"),
            (["--help", "--bogus"], "pairvane: unknown option '--bogus'"),
            (["--bogus", "--help"], "pairvane: unknown option '--bogus'"),
            (["--help", "--records"], "pairvane: takes one option at a time; unexpected '--records'"),
            (["--version", "-h"], "pairvane: takes one option at a time; unexpected '-h'"),
            (["--records", "extra"], "pairvane: unexpected argument 'extra'"),
            ([""], "pairvane: unexpected argument ''"),
            (["a b\nc"], "pairvane: unexpected argument 'a b?c'"),
        ]
        for arguments, first in cases:
            with self.subTest(" ".join(arguments)):
                result = self.launch(arguments, {"PAIRVANE_SCALE": "9"})
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, b"")
                lines = result.stderr.decode().splitlines()
                self.assertEqual(lines[0], first)
                self.assertEqual(lines[1], "Usage: pairvane [--scale N] [--speak]")
                self.assertNotIn("scale 1", result.stderr.decode(), "a scale was chosen first")

    def test_launcher_and_game_refuse_the_same_command_lines(self):
        binary = os.path.join(self.prefix, BINARY)
        for arguments in (["--help", "--bogus"], ["--bogus", "--help"], ["--help", "--records"],
                          ["-h", "--help"], ["--records", "--version"], ["--list-sets", "x"]):
            with self.subTest(" ".join(arguments)):
                for command in (self.launch(arguments, {}),
                                self.launch(arguments, {}, launcher=[binary])):
                    self.assertEqual(command.returncode, 2, command.stderr)
                    self.assertEqual(command.stdout, b"")
                    self.assertTrue(command.stderr.startswith(b"pairvane: "), command.stderr)

    def test_version_names_the_game(self):
        for arguments in (["--version"], ["--scale", "2", "--version"]):
            with self.subTest(" ".join(arguments)):
                result = self.launch(arguments, {})
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, b"")
                self.assertEqual(result.stdout.decode(), f"Pairvane {project_version()}\n")

    def test_help_is_one_screen_on_the_bigger_window_and_the_data(self):
        for arguments in (["--help"], ["-h"], ["--scale", "2", "--help"], ["--scale", "--help"],
                          ["--scale", "-h"]):
            with self.subTest(" ".join(arguments)):
                result = self.launch(arguments, {})
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, b"")
                data = os.path.join(self.prefix, DATA_DIR)
                lines = result.stdout.decode().splitlines()
                self.assertLessEqual(len(lines), 24)
                # The data directory is as long as the prefix makes it: a line of its own.
                self.assertIn("  " + data, lines)
                self.assertLessEqual(max(len(line) for line in lines if data not in line), 80)
                text = "\n".join(lines)
                for needed in ("--scale N", "--speak", "PAIRVANE_SCALE", "GDK_SCALE", "libsdl1.2-compat",
                               "--records", "--list-sets", "--version", "pairvane/records",
                               "pairvane/sets/NAME/"):
                    self.assertIn(needed, text)

    def test_installed_catalogs_speak_the_players_language_in_help_and_records(self):
        # The installed game and its launcher find the installed catalogs, not the build's.
        state = os.path.join(self.tmp, "language-state")
        os.makedirs(os.path.join(state, "pairvane"), exist_ok=True)
        with open(os.path.join(state, "pairvane", "records"), "w", encoding="utf-8") as f:
            f.write("4x4 37 12 food\n")
        data = os.path.join(self.prefix, DATA_DIR)
        build_locale = os.path.join(build_dir(), "locale")
        with open(os.path.join(source_dir(), "po", "LINGUAS"), encoding="utf-8") as f:
            languages = [w for line in f if not line.startswith("#") for w in line.split()]
        for language in languages:
            with self.subTest(language):
                catalog = os.path.join(self.prefix, "share/locale", language, "LC_MESSAGES",
                                       "pairvane.mo")
                self.assertTrue(os.path.isfile(catalog), "not installed")
                t = gettext.translation("pairvane", os.path.join(self.prefix, "share/locale"),
                                        [language])
                # LANGUAGE chooses the language under any locale but C.
                settings = {"LANGUAGE": language, "LC_ALL": "C.UTF-8", "XDG_STATE_HOME": state}
                moved = build_locale + ".moved"
                os.rename(build_locale, moved)
                try:
                    shown = self.launch(["--help"], settings)
                    records = self.launch(["--records"], settings)
                finally:
                    os.rename(moved, build_locale)
                self.assertEqual(shown.returncode, 0, shown.stderr)
                lines = shown.stdout.decode().splitlines()
                self.assertEqual(lines[0], t.gettext(
                    "Usage: pairvane [--scale N] [--speak]\n"
                    "       pairvane --records | --list-sets | --version | --help").splitlines()[0])
                # Still one screen, whatever the language.
                self.assertLessEqual(len(lines), 24)
                self.assertLessEqual(max(len(line) for line in lines if data not in line), 80)
                self.assertIn("  " + data, lines)
                self.assertEqual(records.returncode, 0, records.stderr)
                table = records.stdout.decode().splitlines()
                self.assertEqual(table[0].split(), [t.gettext(w) for w in
                                                    ("Board", "Seconds", "Tries", "Pictures")])
                self.assertEqual(table[1].split(), ["4x4", "37", "12", t.gettext("food")])

    def test_a_hostile_catalog_neither_reaches_the_terminal_nor_is_reached_by_a_path(self):
        # yy: every text of the template wrapped in control characters, installed as the
        # catalog of a language; xx: the same texts honestly translated, left outside, and
        # one step above the catalog folder, where a LANGUAGE of ".." would reach.
        hostile = os.path.join(self.tmp, "hostile")
        subprocess.run(["/usr/bin/python3", os.path.join(source_dir(), "tests", "language",
                                                          "hostile_catalogs.py"),
                        os.path.join(source_dir(), "po", "pairvane.pot"), hostile], check=True)
        installed = os.path.join(self.prefix, "share/locale/yy/LC_MESSAGES")
        outside = os.path.join(hostile, "xx", "LC_MESSAGES")
        above = os.path.join(self.prefix, "share/LC_MESSAGES")
        for folder, language in ((installed, "yy"), (outside, "xx"), (above, "xx")):
            os.makedirs(folder, exist_ok=True)
            subprocess.run(["msgfmt", "-o", os.path.join(folder, "pairvane.mo"),
                            os.path.join(hostile, language + ".po")], check=True)
        climbing = "../" * 40 + os.path.join(hostile, "xx").lstrip("/")
        state = os.path.join(self.tmp, "hostile-state")
        os.makedirs(os.path.join(state, "pairvane"), exist_ok=True)
        with open(os.path.join(state, "pairvane", "records"), "w", encoding="utf-8") as f:
            f.write("4x4 37 12 food\n")
        build_locale = os.path.join(build_dir(), "locale")
        moved = build_locale + ".moved"
        os.rename(build_locale, moved)
        try:
            for arguments in (["--help"], ["--records"], ["--bogus"]):
                english = self.launch(arguments, {"LC_ALL": "C.UTF-8", "XDG_STATE_HOME": state})
                for language in ("yy", climbing + ":yy", climbing, "..:yy"):
                    with self.subTest(arguments=arguments, language=language[-12:]):
                        result = self.launch(arguments, {"LANGUAGE": language, "LC_ALL": "C.UTF-8",
                                                         "XDG_STATE_HOME": state})
                        self.assertEqual(result.returncode, english.returncode, result.stderr)
                        shown = result.stdout + result.stderr
                        self.assertIsNone(re.search(rb"[\x00-\x08\x0b-\x1f\x7f]|\xc2[\x80-\x9f]",
                                                    shown), shown)
                        self.assertNotIn(b"[xx]", shown)
                        # The game's own texts are English; the launcher's usage shows the
                        # catalog's text without its control characters.
                        if arguments == ["--records"] or language == climbing:
                            self.assertEqual(result.stdout, english.stdout)
                            self.assertEqual(result.stderr, english.stderr)
                        else:
                            self.assertIn(b"[yy] Usage: pairvane [--scale N] [--speak]", shown)
        finally:
            os.rename(moved, build_locale)
            shutil.rmtree(os.path.dirname(installed), ignore_errors=True)
            shutil.rmtree(above, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
