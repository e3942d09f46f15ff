// The board's cells on the screen: where a cell lies, and a card of the chosen picture set
// drawn into it.
#pragma once

#include <SDL.h>

// Picture 0 is the cover, 1.. the faces of the chosen set; `side` picks which of a pair's two
// pictures a card shows (both are the same in the built-in sets).
void drawCard(int cellX, int cellY, int picture, int side = 0);
// Screen rectangle of a cell of the current board.
SDL_Rect cellRect(int cellX, int cellY);
