"""The game's voice through a real speech-dispatcher, started by the test on a socket of its
own: what the game says reaches the service in the game's language and is spoken to its end
by the synthesizer, whether speech is on from the start (--speak) or switched on with t; a
service killed mid-game turns speech off with one line on standard error while the game plays
on, and t brings speech back once a service is there again.

The service runs with its dummy synthesizer, which plays a recorded message instead of
speaking. Machines that run the tests have no sound card: the synthesizer plays into ALSA's
"null" device, which takes the sound and drops it, so speech-dispatcher's whole path works,
from the game's message to the end of the playback. At log level 5 the service's log holds
every step, and the test reads it there.

The game never starts a service of its own here: it finds the test's one through
SPEECHD_ADDRESS, and where none answers, the command speech-dispatcher's library would start
is `false` (SPEECHD_CMD), in a home and runtime folder of the test's own."""

import os
import re
import shutil
import signal
import socket
import subprocess
import unittest

from pairvane_e2e import GameTestCase, _die_with_parent, max_difference, wait_until
from test_main_screen import volume_view

SERVER = shutil.which("speech-dispatcher")
DUMMY_MODULE = "/usr/lib/speech-dispatcher-modules/sd_dummy"

# Only the dummy synthesizer, playing into ALSA's null device.
CONFIGURATION = """\
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
"""

WENT_AWAY = "pairvane: the speech service went away; speech is off"


class SpeechDispatcher:
    """One speech-dispatcher on the unix socket `socket_path`, with the configuration above
    and its log in `folder`. Its own process group holds it and its synthesizer."""

    def __init__(self, folder, socket_path):
        self.folder = folder
        self.socket_path = socket_path
        config = os.path.join(folder, "config")
        self.log_dir = os.path.join(folder, "log")
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "runtime")
        for path in (config, self.log_dir, home, runtime):
            os.makedirs(path, mode=0o700)
        with open(os.path.join(config, "speechd.conf"), "w", encoding="utf-8") as f:
            f.write(CONFIGURATION)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        self._output = os.path.join(folder, "output")
        with open(self._output, "wb") as out:
            self.process = subprocess.Popen(
                [SERVER, "--run-single", "--log-level", "5", "--log-dir", self.log_dir,
                 "--config-dir", config, "--communication-method", "unix_socket",
                 "--socket-path", socket_path, "--pid-file", os.path.join(runtime, "pid"),
                 "--timeout", "0"],
                env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                start_new_session=True, preexec_fn=_die_with_parent)
        wait_until(self._answers, "speech-dispatcher to take connections")

    def _answers(self):
        if self.process.poll() is not None:
            raise AssertionError("speech-dispatcher ended at start-up:\n" + self.details())
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.connect(self.socket_path)
            return True
        except OSError:
            return False
        finally:
            probe.close()

    def log(self):
        try:
            with open(os.path.join(self.log_dir, "speech-dispatcher.log"), "rb") as f:
                return f.read().decode(errors="replace")
        except FileNotFoundError:
            return ""

    def details(self):
        with open(self._output, "rb") as f:
            output = f.read().decode(errors="replace")
        return f"{output[-3000:]}\n--- log ---\n{self.log()[-6000:]}"

    def languages(self):
        """The languages clients chose for themselves, in order."""
        return re.findall(r"DATA:\|SET SELF LANGUAGE (\S+)", self.log())

    def queued(self):
        """The messages clients sent, in order, as the service queued them."""
        return re.findall(r"Queueing message \|(.*?)\| with priority", self.log(), re.DOTALL)

    def spoken_to_the_end(self, text):
        """Whether the synthesizer got `text` and told the service it began and finished
        playing it."""
        message = re.escape(f"Command sent to output module: |<speak>{text}</speak>|")
        return re.search(message + r".*?\|701 BEGIN.*?\|702 END", self.log(), re.DOTALL) is not None

    def wait_queued(self, text, what):
        wait_until(lambda: text in self.queued(), f"{what} ({text!r}) queued by the service")

    def kill(self):
        """The service dies at once, as a crash or an out-of-memory kill ends it."""
        self.process.kill()
        self.process.wait()

    def stop(self):
        """Ends the service and its synthesizer, wherever they are."""
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()


@unittest.skipUnless(SERVER and os.path.exists(DUMMY_MODULE),
                     "speech-dispatcher with its dummy module is not installed "
                     "(tools/deps.sh installs the test packages)")
class SpeechServiceTest(GameTestCase):
    def setUp(self):
        super().setUp()
        self.socket_path = os.path.join(self.tmp, "speechd.sock")
        self.services = 0
        self.speech_log = os.path.join(self.tmp, "said.txt")
        home = os.path.join(self.tmp, "player")
        runtime = os.path.join(self.tmp, "player-runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        self.game_env = {
            "SPEECHD_ADDRESS": "unix_socket:" + self.socket_path,
            "SPEECHD_CMD": shutil.which("false"),
            "PAIRVANE_SPEECH_LOG": self.speech_log,
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        }

    def start_service(self):
        self.services += 1
        service = SpeechDispatcher(os.path.join(self.tmp, f"service{self.services}"),
                                   self.socket_path)
        self.addCleanup(service.stop)
        return service

    def said(self):
        """The lines of the game's speech log."""
        try:
            with open(self.speech_log, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def wait_said(self, count, what):
        """Waits for the game to have said `count` lines; returns them."""
        return wait_until(lambda: len(self.said()) >= count and self.said(), what)

    def wait_said_starting(self, start, what):
        """Waits for a line of the game's speech log that starts with `start`; returns the
        first."""
        def found():
            return next((line for line in self.said() if line.startswith(start)), None)
        return wait_until(found, f"{what} ({start!r}...) in the speech log")

    def test_what_the_game_says_reaches_the_service_in_its_language_and_is_spoken(self):
        # way, command line, keys before the board key, locale, the service's language,
        # the board key and what it says
        cases = [
            ("--speak", ["--speak"], [], None, "en", "2", "4 by 4"),
            ("t", [], ["t"], "de_DE.UTF-8", "de", "3", "6 mal 6"),
        ]
        for way, args, keys, locale, language, board_key, board_said in cases:
            with self.subTest(way):
                if os.path.exists(self.speech_log):
                    os.remove(self.speech_log)
                service = self.start_service()
                game = self.start_game(language=locale, args=args, extra_env=self.game_env)
                for key in keys:
                    game.key(key)
                speech_on = self.wait_said(1, "speech on")[0]
                service.wait_queued(speech_on, "speech on")
                game.key(board_key)
                self.assertEqual(self.wait_said(2, "the board size")[1], board_said)
                service.wait_queued(board_said, "the board size")
                wait_until(lambda: service.spoken_to_the_end(board_said),
                           f"the synthesizer to play {board_said!r} to its end")
                self.assertEqual(service.queued(), [speech_on, board_said])
                game.key("q")
                self.assertEndsWithStatus1(game)
                self.assertEqual(game.stderr_lines(), [])
                service.stop()
                # The voice of the game's language reads its texts.
                self.assertEqual(service.languages(), [language], "the language the game chose")

    def test_a_service_killed_mid_game_turns_speech_off_and_the_game_plays_on(self):
        service = self.start_service()
        game = self.start_game(args=["--speak"], extra_env=self.game_env)
        self.wait_said(1, "speech on")
        game.key("1")
        game.key("s")
        # The first arrow of a game shows the focus on the top-left card and says it.
        game.key("Down")
        cell = self.wait_said_starting("Row 1, column 1:", "the card under the focus")
        service.wait_queued(cell, "the card under the focus")

        service.kill()
        game.key("Right")
        wait_until(lambda: WENT_AWAY in game.stderr_lines(), "the line about the service")
        # The utterance the service did not take is still in the log, and the last there.
        said_when_it_went = self.said()
        self.assertTrue(said_when_it_went[-1].startswith("Row 1, column 2:"), said_when_it_went)

        # The game answers every key, silent now: the volume icon shows the last one handled.
        for key in ("Left", "c", "Right", "v"):
            game.key(key)
        medium, box = volume_view(game, 1)
        game.wait_shot(lambda shot: max_difference(shot, medium, box) <= 3,
                       "the volume icon at its second level")
        self.assertEqual(self.said(), said_when_it_went, "speech still on")

        # A service again, and t: the game speaks to it, saying where the player is.
        service = self.start_service()
        game.key("t")
        speech_on = self.wait_said(len(said_when_it_went) + 1, "speech on again")[-1]
        self.assertTrue(speech_on.startswith("Speech on. A game is on."), speech_on)
        service.wait_queued(speech_on, "speech on again")

        game.key("q")
        self.assertEndsWithStatus1(game)
        self.assertEqual(game.stderr_lines(), [WENT_AWAY])


if __name__ == "__main__":
    unittest.main()
