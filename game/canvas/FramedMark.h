// The two-tone frame that marks where the player is: the keyboard focus on the board and the
// turn in the players box.
#pragma once

#include <SDL.h>

// Each of the frame's two lines is this wide: a light and a dark one side by side, so that one
// of them stands out from whatever lies beside the frame.
constexpr int FRAME_LINE_WIDTH = 3;
constexpr int FRAME_WIDTH = 2 * FRAME_LINE_WIDTH;

// Draws the frame just inside `outer` on the screen, without updating the display: the outer
// line along the rectangle's edge, the inner line inside it.
void drawFramedMark(const SDL_Rect& outer, SDL_Color outerLine, SDL_Color innerLine);
