// Playing a game: the board's clicks, turning cards, hits and misses, and the fade of a pair.
#pragma once

int handleBoardClick(int x, int y);
// The board's share of a press once it is known which cell it hit: turns the card of a
// cell, by the person's press or the computer's move, with all that follows (the miss's
// pause, the fade of a pair and the end of the game).
void turnCard(int cellX, int cellY);
void flipCard(int x, int y);
void scoreHit();
void scoreMiss();
void completeGame();
void vanishPair(int x1, int y1, int x2, int y2);
// Draws a found pair's card as its fade has left it so far, over the cell's background; draws
// nothing for a card that is not fading. The full redraw and the focus's repaint call it for
// every removed card, so that events handled during a fade never cut it short.
void drawFadingCard(int x, int y);
// A new deal: the fades still running finish over its cards, which are not theirs to draw.
void forgetFadingPairs();

constexpr unsigned MISS_PAUSE_MS = 500;
constexpr unsigned FADE_STEP_MS = 10;
constexpr int FADE_STEPS = 38; // alpha 0, 5, ... 185
constexpr int FADE_ALPHA_STEP = 5;
