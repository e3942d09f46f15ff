// The main screen: its full redraw and its event handling.
#pragma once

#include <SDL.h>

// Where the last line of a panel over the board was drawn.
extern SDL_Rect panelLineRect;

// The full redraw, shown at once. Besides the screens, it is called from below them: by the
// logo's toggle (engine/Logo.cpp), after a found pair (play/Play.cpp) and when a pause starts
// or ends (play/Pause.cpp).
void drawMainScreen();
// Takes at most one event and acts on it, after a pending full redraw; returns at once, with
// false, when the queue is empty, and its callers sleep on that answer, not on a later poll.
// It is re-entered: mainLoop calls it, and so do the game loop inside startStop and every
// step of a pair's fade in vanishPair (play/Play.cpp). A Start handled here returns only when
// that game is over, so a call from a fade step can play a whole game before the fade goes
// on, and a Stop from inside the game loop ends the loop that called it. When a call returns,
// any global (the game record, the board and its size, the picture set, the volume) may have
// changed under its caller.
bool handleMainEvent();
