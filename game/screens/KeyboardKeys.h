// Keys that stand for presses: on the main screen and on the two modal screens, a key that
// names a button or a card does exactly what a press in its middle does.
#pragma once

#include <SDL.h>

// The main-screen point that `key` presses (1-3 the board sizes and l the logo icon while
// no game runs; Space and Return the focused card during a game). False when the key
// stands for no press at the moment.
bool findMainKeyPress(SDLKey key, int* x, int* y);

// Turns a key that stands for a button of the help screen into a press in the middle of
// that button, so the screen's own press handling does the rest; any other event is left
// as it is: Right, Page Down and Space Next, Left and Page Up Prev, Return and Escape Close.
// The selection screen reads its keys itself, as they may turn its pages.
void pressForHelpKey(SDL_Event* event);
