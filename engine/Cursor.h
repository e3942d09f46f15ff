// Two-colour mouse cursors kept as XPM-like text images.
#pragma once

#include <SDL.h>

// Entry 0 to 3 describe the image for a reader, 4 to 35 are the 32 pixel rows of 32
// characters, 36 is the hot spot "x,y". Only the top-left 16 x 16 pixels become the cursor.
using CursorImage = const char* const[37];

constexpr int CURSOR_SIDE = 16;
constexpr int CURSOR_BYTES = CURSOR_SIDE * CURSOR_SIDE / 8;
constexpr int CURSOR_FIRST_ROW = 4;
constexpr int CURSOR_HOT_SPOT_ENTRY = 36;

extern const CursorImage arrowCursorImage;
extern const CursorImage handCursorImage;

SDL_Cursor* buildCursor(const CursorImage image);
SDL_Cursor* getHandCursor();
SDL_Cursor* getArrowCursor();
