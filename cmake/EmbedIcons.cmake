# Writes the game's icon PNGs into a C++ file, so the window gets its icon without a file
# beside the data tree. Run at build time:
#   cmake -DICON_DIR=<dist/icons> -DSIZES=16,32,48 -DOUTPUT=<file.cpp> -P EmbedIcons.cmake
# Each size comes from ICON_DIR/<n>x<n>/pairvane.png; a missing one fails the build.
string(REPLACE "," ";" SIZES "${SIZES}")
if(NOT ICON_DIR OR NOT SIZES OR NOT OUTPUT)
  message(FATAL_ERROR "EmbedIcons.cmake needs ICON_DIR, SIZES and OUTPUT")
endif()

set(arrays "")
set(rows "")
foreach(size IN LISTS SIZES)
  set(png "${ICON_DIR}/${size}x${size}/pairvane.png")
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "The window icon needs ${png}, which is missing")
  endif()
  file(READ "${png}" hex HEX)
  string(LENGTH "${hex}" digits)
  if(digits EQUAL 0)
    message(FATAL_ERROR "The window icon needs ${png}, which is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line (CMake's expressions have no counted repeat).
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char png${size}[] = {\n    ${bytes}\n};\n")
  string(APPEND rows "    {${size}, png${size}, sizeof png${size}},\n")
endforeach()

list(LENGTH SIZES count)
file(WRITE "${OUTPUT}" "// Made at build time from dist/icons by cmake/EmbedIcons.cmake: change the PNGs, not this.
#include \"engine/WindowIcon.h\"

namespace {
${arrays}} // namespace

const IconArt WINDOW_ICON_ART[] = {
${rows}};
const int WINDOW_ICON_ART_COUNT = ${count};
")
