// The players box: every seat's pairs beside the clock, and the mark of whose turn it is.
#pragma once

#include <SDL.h>

// The turn frame's light line; its dark line is the colour of the name it frames.
constexpr SDL_Color TURN_FRAME_LIGHT{255, 255, 255, 255};

// Draws the box from the state of `turns` onto the screen, its background restored first,
// without showing it; drawClock calls it in a game of several players and shows both.
void drawPlayersBox();
