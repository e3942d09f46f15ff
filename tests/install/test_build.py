"""The build itself: the window's icon is compiled in from dist/icons, so a missing icon PNG
must stop the build (configure and make both), never reach the game at run time. Runs on a
copy of the source tree, configured without tests or benchmarks."""

import os
import shutil
import subprocess
import tempfile
import unittest

from installed_tree import source_dir

# The sizes the window's icon is made of (cmake/WindowIcon.cmake).
WINDOW_ICON_SIZES = (16, 32, 48)


def run(argv):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


class MissingIconTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="pairvane-build-")
        self.addCleanup(shutil.rmtree, self.tmp, True)
        self.source = os.path.join(self.tmp, "source")
        # What a fresh clone has: no build trees, no git data.
        shutil.copytree(source_dir(), self.source,
                        ignore=shutil.ignore_patterns(".git", "build*"))
        self.build = os.path.join(self.tmp, "build")

    def icon(self, size):
        return os.path.join(self.source, "dist", "icons", f"{size}x{size}", "pairvane.png")

    def configure(self):
        return run(["cmake", "-S", self.source, "-B", self.build, "-DPAIRVANE_TESTS=OFF",
                    "-DPAIRVANE_BENCHMARKS=OFF"])

    def test_configure_fails_naming_the_missing_icon(self):
        os.remove(self.icon(32))
        result = self.configure()
        output = result.stdout.decode(errors="replace")
        self.assertNotEqual(result.returncode, 0, output)
        self.assertIn("32x32/pairvane.png", output)

    def build_icon_art(self):
        return run(["cmake", "--build", self.build, "--target", "pairvane_icon_art"])

    def test_build_fails_when_an_icon_goes_missing_from_a_built_tree(self):
        result = self.configure()
        self.assertEqual(result.returncode, 0, result.stdout.decode(errors="replace"))
        # Built once, so what fails below is the missing PNG, not the step itself.
        result = self.build_icon_art()
        self.assertEqual(result.returncode, 0, result.stdout.decode(errors="replace"))
        for size in WINDOW_ICON_SIZES:
            with self.subTest(size=size):
                kept = self.icon(size) + ".kept"
                os.rename(self.icon(size), kept)
                try:
                    result = self.build_icon_art()
                finally:
                    os.rename(kept, self.icon(size))
                output = result.stdout.decode(errors="replace")
                self.assertNotEqual(result.returncode, 0, output)
                self.assertIn(f"{size}x{size}/pairvane.png", output)

if __name__ == "__main__":
    unittest.main()
