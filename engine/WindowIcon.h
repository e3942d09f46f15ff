// The window's icon: the game's icon art, compiled into the program, for the classic icon
// hint and for the sized icons X11 panels and window switchers read.
#pragma once

// One size of the icon as its PNG bytes. The table is generated at build time from
// dist/icons (cmake/EmbedIcons.cmake), smallest size first.
struct IconArt {
    int size;
    const unsigned char* png;
    unsigned long length;
};
extern const IconArt WINDOW_ICON_ART[];
extern const int WINDOW_ICON_ART_COUNT;

// Called by engineInit between the caption and the video mode, since SDL takes its icon
// only before the window opens. On classic SDL 1.2 the window manager's window exists
// already, and it gets every size of the icon too, before it is mapped.
void setWindowIcon();

// Called by engineInit right after the video mode: gives the open X11 window every size of
// the icon unless it carries sized icons already (from setWindowIcon). Under sdl12-compat
// it does nothing: SDL 2 makes them from the icon call itself.
void completeWindowIcon();
