# The window's icon, compiled into the game from the same PNGs as the menu icons, so the data
# tree stays what the game reads and nothing can go missing at run time. A missing PNG stops
# the configure here and the build in the generating step.
#
# Sets PAIRVANE_WINDOW_ICON_ART (the generated source) and the target pairvane_icon_art.

# The sizes panels and window switchers ask for; 48 also goes to the classic icon hint.
set(PAIRVANE_WINDOW_ICON_SIZES 16 24 32 48 64)

set(pairvane_icon_pngs "")
foreach(size IN LISTS PAIRVANE_WINDOW_ICON_SIZES)
  set(png "${PROJECT_SOURCE_DIR}/dist/icons/${size}x${size}/pairvane.png")
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "The window icon needs ${png}, which is missing")
  endif()
  list(APPEND pairvane_icon_pngs "${png}")
endforeach()

set(PAIRVANE_WINDOW_ICON_ART "${PROJECT_BINARY_DIR}/generated/WindowIconArt.cpp")
string(REPLACE ";" "," pairvane_icon_size_list "${PAIRVANE_WINDOW_ICON_SIZES}")
add_custom_command(
  OUTPUT "${PAIRVANE_WINDOW_ICON_ART}"
  COMMAND "${CMAKE_COMMAND}" "-DICON_DIR=${PROJECT_SOURCE_DIR}/dist/icons"
          "-DSIZES=${pairvane_icon_size_list}" "-DOUTPUT=${PAIRVANE_WINDOW_ICON_ART}"
          -P "${PROJECT_SOURCE_DIR}/cmake/EmbedIcons.cmake"
  DEPENDS ${pairvane_icon_pngs} "${PROJECT_SOURCE_DIR}/cmake/EmbedIcons.cmake"
  COMMENT "Compiling the window icon into the game"
  VERBATIM)
# One target owns the step, so parallel builds never run it twice.
add_custom_target(pairvane_icon_art DEPENDS "${PAIRVANE_WINDOW_ICON_ART}")
