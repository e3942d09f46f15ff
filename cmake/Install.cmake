# Installation and the Debian package.
#
# The layout follows Debian's games: a small launcher in <prefix>/games, the binary in
# <prefix>/lib/games/pairvane and the data tree in <prefix>/share/games/pairvane. The game
# opens its data by paths relative to the working directory, so the launcher changes there
# before it starts the binary.

include(GNUInstallDirs)

set(PAIRVANE_INSTALL_GAMESDIR "games"
    CACHE STRING "Directory of the launcher, relative to the prefix or absolute")
set(PAIRVANE_INSTALL_GAMELIBDIR "lib/games/pairvane"
    CACHE STRING "Directory of the game binary, relative to the prefix or absolute")
set(PAIRVANE_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATAROOTDIR}/games/pairvane"
    CACHE STRING "Directory of the game's pictures, font and sounds, relative to the prefix or absolute")
set(PAIRVANE_INSTALL_ICONSDIR "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor"
    CACHE STRING "Icon theme directory, relative to the prefix or absolute")

set(PAIRVANE_DIST_DIR "${PROJECT_SOURCE_DIR}/dist")
set(PAIRVANE_DIST_BINARY_DIR "${PROJECT_BINARY_DIR}/dist")
file(MAKE_DIRECTORY "${PAIRVANE_DIST_BINARY_DIR}")
# The menu entry and the AppStream metadata with their translations merged in from the
# catalogs (cmake/Translations.cmake makes them).
set(PAIRVANE_DESKTOP_TEMPLATE "${PAIRVANE_DIST_BINARY_DIR}/pairvane.desktop.in")
set(PAIRVANE_METAINFO "${PAIRVANE_DIST_BINARY_DIR}/io.github.pairvane.Pairvane.metainfo.xml")

# The launcher and the desktop entry name absolute paths, and those depend on the prefix of
# the install itself (`cmake --install --prefix` may differ from the configured one), so
# they are written at install time. DESTDIR is not part of them: it only stages the files.
# Each prefix gets its own scratch directory, so parallel installs of one build into
# different places cannot hand each other their launchers.
file(CONFIGURE OUTPUT "${PAIRVANE_DIST_BINARY_DIR}/InstallLaunchers.cmake" @ONLY CONTENT [=[
function(pairvane_full_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(path "${dir}")
  else()
    set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  # The launcher quotes these paths for the shell; refuse what its quotes cannot hold.
  if(path MATCHES "[\"$`\\]")
    message(FATAL_ERROR "Pairvane cannot be installed under a path with quotes, dollars or backslashes: ${path}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
pairvane_full_path(PAIRVANE_DATA_PATH "@PAIRVANE_INSTALL_GAMEDATADIR@")
pairvane_full_path(PAIRVANE_BINARY_PATH "@PAIRVANE_INSTALL_GAMELIBDIR@/pairvane")
pairvane_full_path(PAIRVANE_GAMES_PATH "@PAIRVANE_INSTALL_GAMESDIR@")
pairvane_full_path(PAIRVANE_APPLICATIONS_PATH "@CMAKE_INSTALL_DATAROOTDIR@/applications")
pairvane_full_path(PAIRVANE_LOCALE_PATH "@CMAKE_INSTALL_LOCALEDIR@")
set(PAIRVANE_LAUNCHER_PATH "${PAIRVANE_GAMES_PATH}/pairvane")
# The menu entry's Exec is a command line, not a path: a percent sign is doubled, as a lone
# one starts a field code, and a launcher path with a space, a parenthesis or another of the
# characters a command line reserves goes in double quotes, so that it stays one argument.
# Within the quotes only a quote, a dollar, a backquote and a backslash would need a
# backslash of their own, and the paths cannot hold them. A plain path stays unquoted, where
# lintian still checks that the package ships it.
string(REPLACE "%" "%%" PAIRVANE_LAUNCHER_EXEC "${PAIRVANE_LAUNCHER_PATH}")
if(PAIRVANE_LAUNCHER_EXEC MATCHES "[ \t\n'<>~|&;*?#()]")
  set(PAIRVANE_LAUNCHER_EXEC "\"${PAIRVANE_LAUNCHER_EXEC}\"")
endif()

string(MD5 scratch "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(scratch "@PAIRVANE_DIST_BINARY_DIR@/install-${scratch}")
configure_file("@PAIRVANE_DIST_DIR@/pairvane.sh.in" "${scratch}/pairvane" @ONLY)
configure_file("@PAIRVANE_DESKTOP_TEMPLATE@" "${scratch}/pairvane.desktop" @ONLY)
file(INSTALL DESTINATION "${PAIRVANE_GAMES_PATH}" TYPE PROGRAM FILES "${scratch}/pairvane")
file(INSTALL DESTINATION "${PAIRVANE_APPLICATIONS_PATH}" TYPE FILE
     FILES "${scratch}/pairvane.desktop")
file(REMOVE_RECURSE "${scratch}")
]=])

# Debian wants manual pages and the changelog compressed, without a time stamp inside.
find_program(PAIRVANE_GZIP gzip)
function(pairvane_gzip source name out)
  set(plain "${PAIRVANE_DIST_BINARY_DIR}/${name}")
  if(PAIRVANE_GZIP)
    add_custom_command(OUTPUT "${plain}.gz"
      COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${plain}"
      COMMAND "${PAIRVANE_GZIP}" -9nf "${plain}"
      DEPENDS "${source}"
      VERBATIM)
    set(${out} "${plain}.gz" PARENT_SCOPE)
  else()
    configure_file("${source}" "${plain}" COPYONLY)
    set(${out} "${plain}" PARENT_SCOPE)
  endif()
endfunction()
pairvane_gzip("${PAIRVANE_DIST_DIR}/pairvane.6" pairvane.6 PAIRVANE_MANPAGE)
pairvane_gzip("${PAIRVANE_DIST_DIR}/debian/changelog" changelog PAIRVANE_CHANGELOG)
add_custom_target(pairvane_dist ALL DEPENDS "${PAIRVANE_MANPAGE}" "${PAIRVANE_CHANGELOG}")

install(SCRIPT "${PAIRVANE_DIST_BINARY_DIR}/InstallLaunchers.cmake")
install(TARGETS pairvane RUNTIME DESTINATION "${PAIRVANE_INSTALL_GAMELIBDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/pics" "${PROJECT_SOURCE_DIR}/data/fonts"
                  "${PROJECT_SOURCE_DIR}/data/sounds"
        DESTINATION "${PAIRVANE_INSTALL_GAMEDATADIR}")

install(FILES "${PAIRVANE_METAINFO}"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES "${PAIRVANE_DIST_DIR}/icons/${size}x${size}/pairvane.png"
          DESTINATION "${PAIRVANE_INSTALL_ICONSDIR}/${size}x${size}/apps")
endforeach()
install(FILES "${PAIRVANE_MANPAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# Documentation: the licence, the Debian copyright summary, the changelog, and the data
# tree's credits with the full licence texts they point to.
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PAIRVANE_DIST_DIR}/debian/copyright"
              "${PAIRVANE_CHANGELOG}"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}"
        PATTERN pics EXCLUDE
        PATTERN fonts EXCLUDE
        PATTERN sounds EXCLUDE)

# cpack -G DEB
set(CPACK_PACKAGE_NAME pairvane)
set(CPACK_PACKAGE_VENDOR "The Pairvane developers")
set(CPACK_PACKAGE_CONTACT "The Pairvane developers <pairvane@users.noreply.github.com>"
    CACHE STRING "Maintainer of the package")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory game of finding pairs")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/pairvane/pairvane")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# Install through DESTDIR so the install-time prefix is the real one (/usr), which the
# launcher and the desktop entry write into themselves.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A square board of face-down cards, 2 x 2, 4 x 4 or 6 x 6, is dealt from one
of three sets of pictures. Turn two cards at a time with the mouse: equal
pictures are a hit and the pair fades away, different ones turn back after
half a second. A clock counts the seconds and every turned pair counts as a
try.
.
The game has sound effects with three volume levels, hot keys and a
full-screen mode.")
# dpkg-shlibdeps names the runtime libraries the binary really links: SDL 1.2 with its
# image and TrueType companions, Xlib (for the window's icon), libjpeg, libexif, libpng,
# libtiff and libwebp (for the pictures of own picture sets), and the C and C++ runtimes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The mixer the game loads itself once its first frame shows, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl-mixer1.2 (>= 1.2.12)")
# sdl12-compat is what the launcher runs the game on for a scaled window (--scale); speech-dispatcher and its library, loaded when the
# player asks for speech. The game runs without any of them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl1.2-compat, speech-dispatcher, libspeechd2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack strips with plain `strip`; Debian also drops the .comment and .note sections.
file(CONFIGURE OUTPUT "${PAIRVANE_DIST_BINARY_DIR}/TidyPackage.cmake" @ONLY CONTENT [=[
set(binary "@PAIRVANE_INSTALL_GAMELIBDIR@/pairvane")
if(NOT IS_ABSOLUTE "${binary}")
  set(binary "${CPACK_INSTALL_PREFIX}/${binary}")
endif()
execute_process(
  COMMAND "@CMAKE_STRIP@" --remove-section=.comment --remove-section=.note
          "${CPACK_TEMPORARY_DIRECTORY}${binary}"
  COMMAND_ERROR_IS_FATAL ANY)
]=])
if(CMAKE_STRIP)
  set(CPACK_PRE_BUILD_SCRIPTS "${PAIRVANE_DIST_BINARY_DIR}/TidyPackage.cmake")
endif()
include(CPack)
