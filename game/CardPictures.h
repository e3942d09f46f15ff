// The pictures and colours the board and the screens draw with, and drawing one card.
#pragma once

#include "game/model/Board.h"
#include "game/model/Layout.h"

#include <SDL.h>
#include <SDL_ttf.h>

// Index 0 is the cover, shared by all sets; 1..30 are the faces.
using IconSet = SDL_Surface * [FACES_PER_SET + 1];

extern IconSet iconSets[ICON_SET_COUNT];
extern SDL_Surface* digitPictures[10];

extern const SDL_Color normalColour;
extern const SDL_Color hoverColour;
extern const SDL_Color selectedColour;

extern TTF_Font* largeFont;
extern TTF_Font* mediumFont;
extern TTF_Font* smallFont;
extern SDL_Surface* shadeSurface;

SDL_Color colourOf(TextColour colour);
TTF_Font* fontOf(FontSize size);

// Picture 0 is the cover, 1.. the faces of the chosen set; `side` picks which of a pair's two
// pictures a card shows (both are the same in the built-in sets).
void drawCard(int cellX, int cellY, int picture, int side = 0);

// Screen rectangle of a cell of the current board.
SDL_Rect cellRect(int cellX, int cellY);
// Copies a cell's square of the background onto the screen, wiping the card that was there.
void restoreCell(SDL_Rect cell);
// Copies a region of the background, edges included, onto the screen, wiping what was drawn
// there; returns its rectangle for the update that shows it.
SDL_Rect restoreRegion(const Region& region);
// Shows a rectangle of the screen on the display.
void updateRect(const SDL_Rect& rect);
