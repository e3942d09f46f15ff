# Debian packages the game needs, shared by the two README commands. Sourced, not run.
PAIRVANE_BUILD_PACKAGES="build-essential cmake pkg-config libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libx11-dev zlib1g-dev libjpeg-dev libexif-dev libpng-dev libtiff-dev libwebp-dev"
PAIRVANE_TEST_PACKAGES="googletest libgtest-dev libbenchmark-dev fonts-dejavu-core xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick python3 python3-pil valgrind desktop-file-utils appstream groff-base man-db lintian file dpkg-dev libsdl1.2-compat clang-format openbox"

# Installs whichever of the given packages are missing, with sudo only when not root.
pairvane_install() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
