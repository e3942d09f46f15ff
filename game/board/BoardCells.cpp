// The board's cells on the screen, and a card drawn into one.
#include "game/board/BoardCells.h"

#include "engine/BrovikEngine.h"
#include "game/model/Board.h"
#include "game/model/Layout.h"
#include "game/sets/PictureSets.h"

// Maps board cells to 74-pixel squares on the screen, counted from the current board's origin, and
// copies card pictures into them; showing the result on the display is left to the caller.
SDL_Rect cellRect(int cellX, int cellY)
{
    // At origin (395, 119), cell (1, 2) starts at (469, 267).
    return SDL_Rect{static_cast<Sint16>(boardOriginX + CELL_SIZE * cellX),
                    static_cast<Sint16>(boardOriginY + CELL_SIZE * cellY), CELL_SIZE, CELL_SIZE};
}

void drawCard(int cellX, int cellY, int picture, int side)
{
    SDL_Surface* face = cardPicture(iconSet, picture, side);
    if (!face)
        return;
    SDL_Rect source{0, 0, CELL_SIZE, CELL_SIZE};
    SDL_Rect place = cellRect(cellX, cellY);
    if (SDL_BlitSurface(face, &source, screen, &place) < 0)
        reportError("A blit failed.");
}
