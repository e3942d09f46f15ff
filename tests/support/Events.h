// SDL events as the player's hardware would send them, for scripts and tests.
#pragma once

#include <SDL.h>

SDL_Event motionEvent(int x, int y);
SDL_Event pressEvent(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
SDL_Event releaseEvent(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
SDL_Event keyEvent(SDLKey key, bool down = true);
SDL_Event quitEvent();

// A cell of the board: its column and row, from the top left.
struct Cell {
    int x, y;
};

// A press in the middle of a cell of the board where it lies now (boardOriginX and
// boardOriginY at the time of the call).
SDL_Event pressCell(Cell cell, Uint8 button = SDL_BUTTON_LEFT);
