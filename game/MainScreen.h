// The main screen: its full redraw, single labels, and its event handling.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

extern SDL_Rect labelRect;
extern SDL_Rect panelLineRect;
// The congratulations panel's seventh line, set when a game is completed; empty for none.
extern std::string congratsBestLine;

// UTF-8 text in the font that has its letters; a text wider than `room` (0: any width) is
// drawn smaller, centred on the line it would have filled.
void drawLabel(const char* text, SDL_Color colour, int x, int y, TTF_Font* font, int room = 0);
void drawMainScreen();
// Takes at most one event and acts on it, after a pending full redraw; returns at once, with
// false, when the queue is empty, and its callers sleep on that answer, not on a later poll.
// It is re-entered: mainLoop calls it, and so do the game loop inside startStop and every
// step of a pair's fade in vanishPair. A Start handled here returns only when that game is
// over, so a call from a fade step can play a whole game before the fade goes on, and a Stop
// from inside the game loop ends the loop that called it. When a call returns, any global
// (the game record, the board and its size, the picture set, the volume) may have changed
// under its caller.
bool handleMainEvent();
