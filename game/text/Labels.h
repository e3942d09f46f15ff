// Labels: the colours of the screens' texts, and a text drawn in its place, fitted to the
// room it has.
#pragma once

#include "game/model/Layout.h"

#include <SDL.h>
#include <SDL_ttf.h>

extern const SDL_Color normalColour;
extern const SDL_Color hoverColour;
extern const SDL_Color selectedColour;
SDL_Color colourOf(TextColour colour);

// The rectangle of the label drawLabel drew last.
extern SDL_Rect labelRect;
// UTF-8 text in the font that has its letters; a text wider than `room` (0: any width) is
// drawn smaller, centred on the line it would have filled. The label's box of background is
// restored first, and the label shown at once: the one way labels are drawn in place.
void drawLabel(const char* text, SDL_Color colour, int x, int y, TTF_Font* font, int room = 0);
// UTF-8 text centred in the band `width` wide from `left`, at `y`, fitted to `room`, drawn onto
// the screen without showing it. Returns where it was drawn; false, with a line said, when it
// could not be rendered.
bool drawCentredText(const char* text, TTF_Font* font, SDL_Color colour, int left, int width, int room, int y,
                     SDL_Rect* drawn = nullptr);
