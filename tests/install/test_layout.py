"""The installed layout: a DESTDIR-staged `cmake --install --prefix /usr` puts every part
where Debian's games keep theirs, points the launcher and the desktop entry at the real
prefix rather than the staging directory, and ships metadata that the desktop's own
validators accept and that agrees with the project's version."""

import filecmp
import gzip
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from PIL import Image

from installed_game import launcher_environment
from installed_tree import (BINARY, DATA_DIR, DATA_SUBDIRS, DESKTOP_ENTRY, DOC_DIR,
                            ICON_SIZES, LAUNCHER, MANUAL, METAINFO, build_dir, install,
                            project_version, read_text, relative_files, source_dir)

PREFIX = "/usr"


def desktop_entry_keys(path):
    keys = {}
    for line in read_text(path).splitlines():
        if "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            keys[key] = value
    return keys


# Characters that end or change an unquoted argument of Exec.
EXEC_RESERVED = set(" \t\n\"'\\><~|&;$*?#()`")


def exec_arguments(value):
    """The command line of a desktop entry's Exec value, split as a launcher of menu entries
    does: string escapes first, then arguments at spaces, an argument in double quotes
    whole, with a backslash before a quote, backquote, dollar or backslash in it; then %% is
    a percent sign. A reserved character outside quotes, or a lone %, is an error."""
    value = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(
        m.group(1), m.group(1)), value)
    arguments, i = [], 0
    while i < len(value):
        if value[i] == " ":
            i += 1
            continue
        argument = ""
        if value[i] == '"':
            i += 1
            while True:
                if i == len(value):
                    raise AssertionError(f"unterminated quote in {value!r}")
                if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
                    argument += value[i + 1]
                    i += 2
                elif value[i] == '"':
                    i += 1
                    break
                elif value[i] in '`$\\':
                    raise AssertionError(f"{value[i]!r} unescaped inside quotes in {value!r}")
                else:
                    argument += value[i]
                    i += 1
            if i < len(value) and value[i] != " ":
                raise AssertionError(f"a quoted argument runs on in {value!r}")
        else:
            while i < len(value) and value[i] != " ":
                if value[i] in EXEC_RESERVED:
                    raise AssertionError(f"{value[i]!r} outside quotes in {value!r}")
                argument += value[i]
                i += 1
        if "%" in argument.replace("%%", ""):
            raise AssertionError(f"a field code or a lone % in {value!r}")
        arguments.append(argument.replace("%%", "%"))
    return arguments


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


class StagedInstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="pairvane-install-")
        cls.stage = os.path.join(cls.tmp, "stage")
        cls.root = install(PREFIX, destdir=cls.stage)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def test_each_part_lands_where_debian_games_keep_it(self):
        parts = [
            (LAUNCHER, True),
            (BINARY, True),
            (DATA_DIR + "/pics/background.png", False),
            (DATA_DIR + "/fonts/bluestone.ttf", False),
            (DATA_DIR + "/sounds/tick.ogg", False),
            (DESKTOP_ENTRY, False),
            (METAINFO, False),
            (MANUAL, False),
            (DOC_DIR + "/LICENSE", False),
            (DOC_DIR + "/copyright", False),
            (DOC_DIR + "/changelog.gz", False),
        ] + [(f"share/icons/hicolor/{s}x{s}/apps/pairvane.png", False) for s in ICON_SIZES]
        for relative, executable in parts:
            with self.subTest(relative):
                self.assertTrue(os.path.isfile(self.path(relative)), "missing")
                self.assertEqual(os.access(self.path(relative), os.X_OK), executable,
                                 "executable bit")
        # Nothing strays outside the prefix.
        self.assertEqual(os.listdir(self.stage), [PREFIX.strip("/")])

    def test_data_tree_and_credits_are_installed_whole_and_unchanged(self):
        data = os.path.join(source_dir(), "data")
        for sub in DATA_SUBDIRS:
            with self.subTest(sub):
                shipped = relative_files(os.path.join(data, sub))
                installed = relative_files(self.path(f"{DATA_DIR}/{sub}"))
                self.assertTrue(shipped)
                self.assertEqual(installed, shipped)
                _, mismatch, errors = filecmp.cmpfiles(
                    os.path.join(data, sub), self.path(f"{DATA_DIR}/{sub}"), sorted(shipped),
                    shallow=False)
                self.assertEqual(mismatch + errors, [])
        # The credits and the licence texts they refer to sit beside the game's licence.
        credits = {f for f in relative_files(data) if f.split(os.sep)[0] not in DATA_SUBDIRS}
        self.assertIn("CREDITS.md", credits)
        self.assertLessEqual(credits, relative_files(self.path(DOC_DIR)))
        self.assertTrue(filecmp.cmp(os.path.join(source_dir(), "LICENSE"),
                                    self.path(DOC_DIR + "/LICENSE"), shallow=False))
        # No data directory leaks into the documentation.
        for sub in DATA_SUBDIRS:
            self.assertFalse(os.path.exists(self.path(f"{DOC_DIR}/{sub}")), sub)

    def test_launcher_and_desktop_entry_name_the_prefix_not_the_staging_directory(self):
        launcher = read_text(self.path(LAUNCHER))
        self.assertTrue(launcher.startswith("#!/bin/sh\n"))
        self.assertEqual(subprocess.run(["sh", "-n", self.path(LAUNCHER)]).returncode, 0)
        self.assertRegex(launcher, r'(?m)^cd "%s/%s" \|\| exit 1$'
                         % (re.escape(PREFIX), re.escape(DATA_DIR)))
        self.assertRegex(launcher, r'(?m)^exec "%s/%s" "\$@"$'
                         % (re.escape(PREFIX), re.escape(BINARY)))
        entry = desktop_entry_keys(self.path(DESKTOP_ENTRY))
        self.assertEqual(exec_arguments(entry["Exec"]), [f"{PREFIX}/{LAUNCHER}"])
        # Unquoted where nothing needs quotes: lintian then checks that the package ships it.
        self.assertEqual(entry["Exec"], f"{PREFIX}/{LAUNCHER}")
        self.assertEqual(entry["TryExec"], f"{PREFIX}/{LAUNCHER}")

        # Neither the staging directory nor the build tree may show up in what is installed.
        for relative in sorted(relative_files(self.root)):
            path = self.path(relative)
            if is_elf(path):
                continue
            with open(path, "rb") as f:
                content = f.read()
            if relative.endswith(".gz"):
                content = gzip.decompress(content)
            for leak in (self.stage, build_dir()):
                self.assertNotIn(leak.encode(), content, relative)

    def test_an_install_by_the_tests_leaves_the_build_trees_manifest_alone(self):
        # It lists what a real install wrote, and the README removes the game by it.
        manifest = os.path.join(build_dir(), "install_manifest.txt")

        def content():
            try:
                with open(manifest, "rb") as f:
                    return f.read()
            except FileNotFoundError:
                return None
        before = content()
        install(os.path.join(self.tmp, "another prefix"))
        self.assertEqual(content(), before)

    def test_the_readmes_uninstall_removes_an_install_under_a_path_with_spaces(self):
        with open(os.path.join(source_dir(), "README.md"), encoding="utf-8") as f:
            command = re.search(r"^ {4}sudo (xargs .*install_manifest\.txt)$", f.read(),
                                re.MULTILINE)
        self.assertIsNotNone(command, "the README's uninstall command")
        prefix = install(os.path.join(self.tmp, "a prefix", "with  two spaces"))
        installed = sorted(os.path.join(prefix, name) for name in relative_files(prefix))
        manifest = os.path.join(self.tmp, "install_manifest.txt")
        with open(manifest, "w", encoding="utf-8") as f:
            f.write("\n".join(installed))  # as CMake writes it: no newline at the end
        subprocess.run(["sh", "-c", command.group(1).replace("build/install_manifest.txt",
                                                             "\"$1\""), "sh", manifest],
                       check=True)
        self.assertEqual(relative_files(prefix), set())

    def test_installed_binary_carries_no_run_path(self):
        dynamic = subprocess.run(["readelf", "-d", self.path(BINARY)], check=True,
                                 stdout=subprocess.PIPE).stdout.decode()
        self.assertIn("libSDL-1.2.so.0", dynamic)
        self.assertNotRegex(dynamic, r"\((RPATH|RUNPATH)\)")

    def test_desktop_tools_accept_the_metadata(self):
        with gzip.open(self.path(MANUAL)) as f:
            manual = f.read()
        man_env = dict(os.environ, MANPAGER="cat", PAGER="cat", MANWIDTH="80",
                       LC_ALL="C.UTF-8")
        checks = [
            ("desktop entry", ["desktop-file-validate", self.path(DESKTOP_ENTRY)], None, None),
            ("AppStream", ["appstreamcli", "validate", "--no-net", "--no-color",
                           self.path(METAINFO)], None, None),
            ("groff", ["groff", "-ww", "-man", "-Tutf8"], manual, None),
            ("man", ["man", "--warnings", "-l", self.path(MANUAL)], None, man_env),
        ]
        for name, argv, stdin, env in checks:
            with self.subTest(name):
                result = subprocess.run(argv, input=stdin, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
                report = (result.stdout + result.stderr).decode(errors="replace")
                self.assertEqual(result.returncode, 0, report)
                self.assertEqual(result.stderr.decode(errors="replace"), "")
                if name == "desktop entry":
                    # It exits 0 on warnings and hints too; only silence is a pass.
                    self.assertEqual(report, "")
                if name == "AppStream":
                    self.assertNotRegex(report, r"(?m)^[EW]:")

    def test_metadata_agrees_with_itself_and_the_project_version(self):
        version = project_version()
        component = ElementTree.parse(self.path(METAINFO)).getroot()
        entry = desktop_entry_keys(self.path(DESKTOP_ENTRY))

        self.assertEqual(component.findtext("launchable[@type='desktop-id']"),
                         os.path.basename(DESKTOP_ENTRY))
        self.assertEqual(component.findtext("icon[@type='stock']"), entry["Icon"])
        releases = component.findall("releases/release")
        self.assertEqual(releases[0].get("version"), version, "newest release first")
        self.assertRegex(releases[0].get("date"), r"^\d{4}-\d{2}-\d{2}$")

        with gzip.open(self.path(MANUAL), "rt", encoding="utf-8") as f:
            title = [line for line in f if line.startswith(".TH ")]
        self.assertEqual(len(title), 1)
        self.assertIn(f'"Pairvane {version}"', title[0])
        self.assertIn(f" {releases[0].get('date')} ", title[0])

        with gzip.open(self.path(DOC_DIR + "/changelog.gz"), "rt", encoding="utf-8") as f:
            self.assertTrue(f.readline().startswith(f"pairvane ({version})"))

        for size in ICON_SIZES:
            with self.subTest(icon=size):
                icon = self.path(f"share/icons/hicolor/{size}x{size}/apps/{entry['Icon']}.png")
                with Image.open(icon) as picture:
                    self.assertEqual(picture.size, (size, size))
                    self.assertEqual(picture.mode, "RGBA")


class MenuEntryTest(unittest.TestCase):
    """The menu entry of an install whose prefix holds a space and the other characters that
    a command line in a desktop entry must quote or escape: it still names the launcher."""

    def test_exec_names_the_launcher_under_any_prefix(self):
        with tempfile.TemporaryDirectory(prefix="pairvane-menu-") as tmp:
            for name in ("games prefix", "(games) & 100% #1 ~'s", "100%"):
                with self.subTest(name):
                    prefix = install(os.path.join(tmp, name))
                    path = os.path.join(prefix, DESKTOP_ENTRY)
                    entry = desktop_entry_keys(path)
                    launcher = os.path.join(prefix, LAUNCHER)
                    self.assertEqual(exec_arguments(entry["Exec"]), [launcher])
                    self.assertEqual(entry["TryExec"], launcher)
                    check = subprocess.run(["desktop-file-validate", path],
                                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                    self.assertEqual(check.stdout.decode(errors="replace"), "")
                    self.assertEqual(check.returncode, 0)
                    # What a menu runs starts: the launcher answers in a dry run.
                    started = subprocess.run(
                        exec_arguments(entry["Exec"]), cwd=tmp, stdin=subprocess.DEVNULL,
                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30,
                        env=launcher_environment(os.environ, {"PAIRVANE_LAUNCHER_DRY_RUN": "1"}))
                    self.assertEqual(started.returncode, 0, started.stderr)
                    self.assertEqual(started.stdout.decode().splitlines()[0], "scale=1")


if __name__ == "__main__":
    unittest.main()
