"""The installed game started the way a player starts it: through its launcher, from a
working directory that has nothing to do with the game, with nothing of the developer's
own desktop (a GDK_SCALE of 2, say) reaching the launcher unasked."""

import os
import shutil
import subprocess
import tempfile

from pairvane_e2e import Game, GameTestCase

from installed_tree import DATA_DIR, LAUNCHER, install

# Everything the launcher reads or sets: a test names the ones it wants.
LAUNCHER_VARIABLES = ("LD_PRELOAD", "PAIRVANE_SCALE", "GDK_SCALE",
                      "SDL12COMPAT_WINDOW_SCALING", "SDL12COMPAT_SCALE_METHOD",
                      "PAIRVANE_LAUNCHER_DRY_RUN", "PAIRVANE_LAUNCHER_LINKER_TRACE")


def launcher_environment(base, settings=None):
    """base without the launcher's variables, then with settings."""
    env = {name: value for name, value in base.items() if name not in LAUNCHER_VARIABLES}
    env.update(settings or {})
    return env


class InstalledGame(Game):
    """A game started through the installed launcher with the given command line
    arguments and launcher variables."""

    def __init__(self, xserver, prefix, workdir, arguments=(), settings=None):
        super().__init__(xserver, os.path.join(prefix, DATA_DIR), workdir)
        self.launcher = os.path.join(prefix, LAUNCHER)
        self.arguments = list(arguments)
        self.settings = settings

    def launch(self):
        self.x.move_pointer(*self.x.parked_pointer)
        env = launcher_environment(self.x.env(SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy"),
                                   self.settings)
        with open(self._stdout, "wb") as out, open(self._stderr, "wb") as err:
            self.process = subprocess.Popen([self.launcher] + self.arguments, cwd=self.workdir,
                                            env=env, stdin=subprocess.DEVNULL, stdout=out,
                                            stderr=err)
        return self

    # The launcher ends in exec, so once the window is up its process is the game's.

    def sdl_libraries(self):
        """The SDL 1.2 libraries mapped into the running game."""
        with open(f"/proc/{self.process.pid}/maps") as maps:
            return {line.split()[-1] for line in maps if "libSDL-1.2.so" in line}

    def command_line(self):
        with open(f"/proc/{self.process.pid}/cmdline", "rb") as f:
            return [word.decode(errors="replace") for word in f.read().split(b"\0")[:-1]]

    def environment(self):
        with open(f"/proc/{self.process.pid}/environ", "rb") as f:
            pairs = [entry.split(b"=", 1) for entry in f.read().split(b"\0") if b"=" in entry]
        return {name.decode(errors="replace"): value.decode(errors="replace")
                for name, value in pairs}


class InstalledGameTestCase(GameTestCase):
    """One install per test class, into a prefix with a space in it (the launcher must quote
    it); self.prefix is where it went."""
    install_name = "pairvane-installed-"

    @classmethod
    def setUpClass(cls):
        cls.install_tmp = tempfile.mkdtemp(prefix=cls.install_name)
        cls.prefix = install(os.path.join(cls.install_tmp, "games prefix"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.install_tmp, ignore_errors=True)
