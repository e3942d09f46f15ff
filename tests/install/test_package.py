"""The Debian package: built by dist/build-deb in a tree of its own, it must satisfy
lintian, depend on the runtime (not -dev) SDL 1.2 libraries, install its files under /usr
in Debian's layout with a launcher that names the real paths, and resolve against the
archive as `apt-get install ./pairvane_*.deb` would."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from installed_tree import (BINARY, DATA_DIR, DOC_DIR, LAUNCHER, MANUAL, project_version,
                            source_dir)

RUNTIME_LIBRARIES = ("libsdl1.2debian", "libsdl-image1.2", "libsdl-mixer1.2", "libsdl-ttf2.0-0",
                     "libx11-6", "libjpeg62-turbo", "libexif12")


def run(argv, **kwargs):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **kwargs)


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="pairvane-deb-")
        build = os.path.join(cls.tmp, "build")
        result = run([os.path.join(source_dir(), "dist", "build-deb"), build])
        if result.returncode != 0:
            raise AssertionError("dist/build-deb failed:\n" + result.stdout.decode(errors="replace"))
        packages = [f for f in os.listdir(build) if f.endswith(".deb")]
        if len(packages) != 1:
            raise AssertionError(f"expected one package in {build}, found {packages}")
        cls.deb = os.path.join(build, packages[0])
        cls.unpacked = os.path.join(cls.tmp, "unpacked")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.unpacked], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name], check=True).stdout.decode().strip()

    def test_lintian_finds_no_error_or_warning(self):
        result = run(["lintian", "--fail-on", "error,warning", "--no-tag-display-limit",
                      self.deb])
        report = result.stdout.decode(errors="replace")
        self.assertEqual(result.returncode, 0, report)
        self.assertNotRegex(report, r"(?m)^[EW]: ")

    def test_control_names_the_game_and_its_runtime_libraries(self):
        self.assertEqual(os.path.basename(self.deb),
                         f"pairvane_{project_version()}_{self.field('Architecture')}.deb")
        self.assertEqual(self.field("Package"), "pairvane")
        self.assertEqual(self.field("Version"), project_version())
        self.assertEqual(self.field("Section"), "games")
        depends = {re.sub(r"\s*\(.*\)", "", d).strip()
                   for d in self.field("Depends").split(",")}
        for library in RUNTIME_LIBRARIES:
            with self.subTest(library):
                self.assertIn(library, depends)
        self.assertFalse([d for d in depends if d.endswith("-dev")], depends)
        # The launcher's scaled window needs sdl12-compat, speech needs speech-dispatcher and
        # its library (loaded at run time, so no dependency finds it); the game runs without.
        self.assertEqual(self.field("Recommends"), "libsdl1.2-compat, speech-dispatcher, libspeechd2")

    def test_files_sit_under_usr_with_the_launcher_naming_real_paths(self):
        self.assertEqual(os.listdir(self.unpacked), ["usr"])
        usr = os.path.join(self.unpacked, "usr")
        for relative in (LAUNCHER, BINARY, DATA_DIR + "/pics/background.png", MANUAL,
                         DOC_DIR + "/copyright", DOC_DIR + "/changelog.gz"):
            with self.subTest(relative):
                self.assertTrue(os.path.isfile(os.path.join(usr, relative)))
        with open(os.path.join(usr, LAUNCHER), encoding="utf-8") as f:
            launcher = f.read()
        self.assertIn(f'cd "/usr/{DATA_DIR}"', launcher)
        self.assertIn(f'exec "/usr/{BINARY}"', launcher)
        # Stripped: no debugging sections left in the packaged binary.
        sections = run(["readelf", "-S", os.path.join(usr, BINARY)], check=True).stdout
        self.assertNotIn(b".debug_", sections)

    def test_apt_resolves_the_package_against_the_archive(self):
        # A dry run: apt works out what a clean machine would have to fetch.
        result = run(["apt-get", "install", "--simulate", "--no-install-recommends",
                      self.deb], env=dict(os.environ, LC_ALL="C"))
        report = result.stdout.decode(errors="replace")
        self.assertEqual(result.returncode, 0, report)
        # Where this very version is installed already, apt has nothing to do.
        self.assertRegex(report, r"(?m)^(Inst pairvane |pairvane is already the newest)")


if __name__ == "__main__":
    unittest.main()
