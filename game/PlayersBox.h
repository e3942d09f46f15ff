// The players box: every seat's pairs beside the clock, and the mark of whose turn it is.
#pragma once

// Draws the box from the state of `turns` onto the screen, its background restored first,
// without showing it; drawClock calls it in a game of several players and shows both.
void drawPlayersBox();
