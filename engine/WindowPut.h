// Putting a part of the screen straight into the game's X window, past the library.
//
// SDL 2 under sdl12-compat waits for the X server's answer at every update it shows, so the
// clock's second would cost the main thread a second wake-up. The few pixels of the second
// can go to the window without that wait; the library is handed them with its next update
// (see updateScreenPartUnwaited), before it shows anything from its own copy of the screen.
#pragma once

#include <SDL.h>

// Puts the part of the screen into the window and sends it to the server without waiting.
// False, with nothing sent, where that would not show exactly what the library would: the
// classic library (which has an asynchronous update of its own), no X window, a window of
// another size than the screen (scaled or full screen), or pixels the window's visual does
// not hold as they are. The first put after forgetWindowPutCheck asks the server about the
// window once.
bool putStraightIntoWindow(Sint32 x, Sint32 y, Uint32 w, Uint32 h);
// The window may have changed: after every SDL_SetVideoMode, and when it is uncovered or
// resized (see pollEvent). The next put looks at it again.
void forgetWindowPutCheck();
