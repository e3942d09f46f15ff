// The main screen: its full redraw, single labels, and its event handling.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

extern SDL_Rect labelRect;
extern SDL_Rect panelLineRect;

void drawLabel(const char* text, SDL_Color colour, int x, int y, TTF_Font* font);
void drawMainScreen();
// Takes at most one event and acts on it; false when none was waiting. Its callers (the main
// loop, the game loop, the fade of a found pair) sleep on that, not on a later poll.
bool handleMainEvent();
