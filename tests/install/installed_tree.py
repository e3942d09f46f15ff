"""Helpers shared by the install tests: installing the build into a temporary place and
reading what landed there.

Environment (CTest sets it, see CMakeLists.txt):
    PAIRVANE_BUILD_DIR   the configured and built tree to install from
    PAIRVANE_SOURCE_DIR  the source tree (data/, dist/, LICENSE)
"""

import os
import re
import subprocess

# Where Debian's games keep their parts, relative to the prefix.
LAUNCHER = "games/pairvane"
BINARY = "lib/games/pairvane/pairvane"
DATA_DIR = "share/games/pairvane"
DESKTOP_ENTRY = "share/applications/pairvane.desktop"
METAINFO = "share/metainfo/io.github.pairvane.Pairvane.metainfo.xml"
MANUAL = "share/man/man6/pairvane.6.gz"
DOC_DIR = "share/doc/pairvane"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
# The game's own data: these subdirectories of data/ are what it opens at run time.
DATA_SUBDIRS = ("pics", "fonts", "sounds")


def env_path(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f"{name} is not set; run the install tests through ctest")
    return value


def build_dir():
    return env_path("PAIRVANE_BUILD_DIR")


def source_dir():
    return env_path("PAIRVANE_SOURCE_DIR")


def install(prefix, destdir=None):
    """`cmake --install` of the build into prefix, staged under destdir when given;
    returns the directory the prefix's files really sit in."""
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir:
        env["DESTDIR"] = destdir
    # Every file of the game is in CMake's default component. Naming it keeps the install
    # from writing build/install_manifest.txt, the list of a real install that the README
    # removes by.
    result = subprocess.run(["cmake", "--install", build_dir(), "--prefix", prefix,
                             "--component", "Unspecified"],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0:
        raise AssertionError("cmake --install failed:\n" + result.stdout.decode(errors="replace"))
    return destdir + prefix if destdir else prefix


def project_version():
    with open(os.path.join(build_dir(), "CMakeCache.txt"), encoding="utf-8") as cache:
        found = re.search(r"^CMAKE_PROJECT_VERSION:\w+=(.+)$", cache.read(), re.MULTILINE)
    if not found:
        raise AssertionError("the build tree's cache names no project version")
    return found.group(1)


def relative_files(top):
    """Every file below top, as paths relative to it."""
    found = set()
    for root, _, files in os.walk(top):
        for name in files:
            found.add(os.path.relpath(os.path.join(root, name), top))
    return found


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()
