// The keyboard focus on the board: which cell the arrow keys have reached, and its frame.
#pragma once

#include "game/canvas/FramedMark.h"
#include "game/model/FocusMoves.h"

#include <SDL.h>

// The frame: a light ring along the cell's edge and a dark ring inside it (see FramedMark.h).
// The light one stands out from the dark edges of the card backs next door, the dark one
// from a face, the bare background and the gold line of a card back inside it.
constexpr SDL_Color FOCUS_LIGHT{255, 255, 255, 255};
constexpr SDL_Color FOCUS_DARK{0, 0, 0, 255};

// The focus shows only during a game, from its first arrow key on; a deal takes it away.
bool keyboardFocusShown();
FocusCell keyboardFocusCell();
void clearKeyboardFocus();

// Handles an arrow key on the main screen: shows or moves the focus while the board takes
// presses, redrawing the cell it leaves and the one it reaches. False for any other key.
bool moveKeyboardFocus(SDLKey key);

// Draws the frame when the focus rests on (cellX, cellY), without updating the display.
// Everything that paints a cell calls it afterwards, so the frame outlives flips and fades.
void drawKeyboardFocusOver(int cellX, int cellY);
// The same for the full redraw, on whatever cell the focus rests.
void drawKeyboardFocus();
