# The game's languages: gettext catalogs in po/ (LINGUAS names them, POTFILES names the
# sources their texts come from). Each catalog is checked and compiled at build into
# <build>/locale, where the binary of a build tree looks first, and installed to
# <prefix>/share/locale/LL/LC_MESSAGES/pairvane.mo. The menu entry and the AppStream
# metadata take their translations from the same catalogs.
#
#   cmake --build build --target pairvane-pot        po/pairvane.pot from the sources
#   cmake --build build --target pairvane-update-po  the template, then every po/LL.po merged
#                                                    with it (new texts come in untranslated)

find_program(PAIRVANE_MSGFMT msgfmt REQUIRED)
find_program(PAIRVANE_XGETTEXT xgettext)
find_program(PAIRVANE_MSGMERGE msgmerge)

set(PAIRVANE_PO_DIR "${PROJECT_SOURCE_DIR}/po")
set(PAIRVANE_CATALOG_DIR "${PROJECT_BINARY_DIR}/locale")
set(PAIRVANE_POT "${PAIRVANE_PO_DIR}/pairvane.pot")
# The markers of game/model/Texts.h; the shell's own `gettext` is xgettext's default.
set(PAIRVANE_XGETTEXT_OPTIONS
  --from-code=UTF-8 --add-comments=TRANSLATORS --add-location=file --keyword=_ --keyword=N_ --keyword=P_:1,2
  --keyword=C_:1c,2 --keyword=NC_:1c,2 --keyword=PC_:1c,2,3
  --package-name=pairvane --package-version=${PROJECT_VERSION}
  --msgid-bugs-address=https://github.com/pairvane/pairvane/issues
  --directory=${PROJECT_SOURCE_DIR} --files-from=${PAIRVANE_PO_DIR}/POTFILES)

# The same options for the tests, which regenerate the template to compare it.
string(REPLACE ";" "\n" options_text "${PAIRVANE_XGETTEXT_OPTIONS}")
file(WRITE "${PROJECT_BINARY_DIR}/xgettext-options.txt" "${options_text}\n")

file(STRINGS "${PAIRVANE_PO_DIR}/LINGUAS" linguas_lines REGEX "^[^#]")
string(REGEX REPLACE "[ \t]+" ";" PAIRVANE_LINGUAS "${linguas_lines}")
list(REMOVE_ITEM PAIRVANE_LINGUAS "")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PAIRVANE_PO_DIR}/LINGUAS")

set(catalogs)
set(po_files)
foreach(lang ${PAIRVANE_LINGUAS})
  set(po "${PAIRVANE_PO_DIR}/${lang}.po")
  set(mo "${PAIRVANE_CATALOG_DIR}/${lang}/LC_MESSAGES/pairvane.mo")
  add_custom_command(OUTPUT "${mo}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PAIRVANE_CATALOG_DIR}/${lang}/LC_MESSAGES"
    COMMAND "${PAIRVANE_MSGFMT}" --check -o "${mo}" "${po}"
    DEPENDS "${po}"
    VERBATIM)
  install(FILES "${mo}" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES")
  list(APPEND catalogs "${mo}")
  list(APPEND po_files "${po}")
endforeach()

# msgfmt reads po/LINGUAS and every catalog it names.
add_custom_command(OUTPUT "${PAIRVANE_DESKTOP_TEMPLATE}"
  COMMAND "${PAIRVANE_MSGFMT}" --desktop -d "${PAIRVANE_PO_DIR}"
          --template "${PAIRVANE_DIST_DIR}/pairvane.desktop.in" -o "${PAIRVANE_DESKTOP_TEMPLATE}"
  DEPENDS "${PAIRVANE_DIST_DIR}/pairvane.desktop.in" ${po_files} "${PAIRVANE_PO_DIR}/LINGUAS"
  VERBATIM)
add_custom_command(OUTPUT "${PAIRVANE_METAINFO}"
  COMMAND "${PAIRVANE_MSGFMT}" --xml -d "${PAIRVANE_PO_DIR}"
          --template "${PAIRVANE_DIST_DIR}/io.github.pairvane.Pairvane.metainfo.xml" -o "${PAIRVANE_METAINFO}"
  DEPENDS "${PAIRVANE_DIST_DIR}/io.github.pairvane.Pairvane.metainfo.xml" ${po_files}
          "${PAIRVANE_PO_DIR}/LINGUAS"
  VERBATIM)
add_custom_target(pairvane_catalogs ALL DEPENDS ${catalogs} "${PAIRVANE_DESKTOP_TEMPLATE}" "${PAIRVANE_METAINFO}")
# A build of the game alone (tools/run-game) still brings its languages.
add_dependencies(pairvane pairvane_catalogs)

# Where the installed binary finds the catalogs: relative to itself when both folders are
# under the prefix, so a moved install still speaks; else the absolute folder.
if(IS_ABSOLUTE "${PAIRVANE_INSTALL_GAMELIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_LOCALEDIR}")
  set(localedir_from_binary "${CMAKE_INSTALL_FULL_LOCALEDIR}")
else()
  file(RELATIVE_PATH localedir_from_binary "/prefix/${PAIRVANE_INSTALL_GAMELIBDIR}"
       "/prefix/${CMAKE_INSTALL_LOCALEDIR}")
endif()
set_property(SOURCE game/text/Language.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  PAIRVANE_LOCALEDIR="${CMAKE_INSTALL_FULL_LOCALEDIR}"
  PAIRVANE_LOCALEDIR_FROM_BINARY="${localedir_from_binary}")

if(PAIRVANE_XGETTEXT AND PAIRVANE_MSGMERGE)
  add_custom_target(pairvane-pot
    COMMAND "${PAIRVANE_XGETTEXT}" ${PAIRVANE_XGETTEXT_OPTIONS} -o "${PAIRVANE_POT}"
    COMMENT "Writing po/pairvane.pot from the sources"
    VERBATIM)
  set(merges)
  foreach(po ${po_files})
    list(APPEND merges COMMAND "${PAIRVANE_MSGMERGE}" --quiet --update --backup=none --previous "${po}" "${PAIRVANE_POT}")
  endforeach()
  add_custom_target(pairvane-update-po ${merges}
    COMMENT "Merging po/pairvane.pot into every catalog"
    VERBATIM)
  add_dependencies(pairvane-update-po pairvane-pot)
endif()
