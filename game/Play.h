// Playing a game: the board's clicks, turning cards, hits and misses, and the fade of a pair.
#pragma once

int handleBoardClick(int x, int y);
void flipCard(int x, int y);
void scoreHit();
void scoreMiss();
void completeGame();
void vanishPair(int x1, int y1, int x2, int y2);

constexpr unsigned MISS_PAUSE_MS = 500;
constexpr unsigned FADE_STEP_MS = 10;
constexpr int FADE_STEPS = 38; // alpha 0, 5, ... 185
constexpr int FADE_ALPHA_STEP = 5;
