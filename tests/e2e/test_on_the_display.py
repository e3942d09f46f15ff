"""Runs the engine's in-process X11 tests (OnTheDisplayTest.cpp) on a real display, each
case in a process of its own with the run's SDL library: one of them destroys the game's
window under it, and a case that ends the process must not take the others along."""

import os
import re
import subprocess
import unittest

from pairvane_e2e import WAIT, GameTestCase, library_preload

CASES = ("OnTheDisplay.ASleepTakesInputThatDrawingAlreadyReadOffTheConnection",
         "OnTheDisplay.AnXErrorInTheWindowIconsCallsCostsOnlyTheIcon",
         "OnTheDisplay.TheClocksSecondShowsAndStaysThroughTheNextUpdate",
         "OnTheDisplay.NothingGoesPastTheLibraryWhereTheWindowIsNotTheScreen")


class OnTheDisplayTest(GameTestCase):
    def test_each_case_passes_in_its_own_process(self):
        program = os.environ["PAIRVANE_ON_THE_DISPLAY_TESTS"]
        for case in CASES:
            with self.subTest(case):
                env = self.x.env()
                preload = library_preload()
                if preload:
                    env["LD_PRELOAD"] = preload
                result = subprocess.run([program, f"--gtest_filter={case}"], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL, timeout=WAIT)
                output = result.stdout.decode(errors="replace")
                self.assertEqual(result.returncode, 0, output)
                self.assertRegex(output, r"\[\s+(OK|SKIPPED)\s+\] " + re.escape(case), output)


if __name__ == "__main__":
    unittest.main()
