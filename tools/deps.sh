# Debian packages the game needs, shared by the two README commands. Sourced, not run.
# The game loads speech-dispatcher's library at run time: the build needs only its header
# (libspeechd-dev). The speech tests run a real service: speech-dispatcher, whose dummy
# synthesizer plays into ALSA's null device on machines without a sound card, and the
# library the game loads (libspeechd2).
PAIRVANE_BUILD_PACKAGES="build-essential cmake pkg-config gettext libfreetype-dev libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libx11-dev zlib1g-dev libjpeg-dev libexif-dev libpng-dev libtiff-dev libwebp-dev libspeechd-dev"
PAIRVANE_TEST_PACKAGES="googletest libgtest-dev libbenchmark-dev fonts-dejavu-core xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick python3 python3-pil valgrind desktop-file-utils appstream groff-base man-db lintian file dpkg-dev libsdl1.2-compat clang-format openbox locales speech-dispatcher libspeechd2"
# The languages the tests play the game in need their locales generated.
PAIRVANE_TEST_LOCALES="de_DE.UTF-8 ru_RU.UTF-8"

# Installs whichever of the given packages are missing, with sudo only when not root.
pairvane_install() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if [ ${#missing[@]} -ne 0 ]; then
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi
    case " $* " in
        *" locales "*) pairvane_generate_locales $sudo ;;
    esac
}

# Generates whichever of the test locales the C library does not have yet.
pairvane_generate_locales() {
    local sudo=${1-} wanted=() name
    for name in $PAIRVANE_TEST_LOCALES; do
        locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}" || wanted+=("$name")
    done
    [ ${#wanted[@]} -eq 0 ] && return 0
    for name in "${wanted[@]}"; do
        $sudo sed -i "s/^# *\($name UTF-8\)/\1/" /etc/locale.gen
    done
    $sudo locale-gen
}
