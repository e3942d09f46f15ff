// Playing a game: the board's clicks, turning cards, hits and misses, and the fade of a pair.
#pragma once

#include <string>
#include <vector>

int handleBoardClick(int x, int y);
// Whoever is to know of every card turned face up, by the person or the computer: the
// computer hands in its memory at each deal (startComputer), and turns cards itself through
// turnCard. None until the first deal.
using CardSeen = void (*)(int cellX, int cellY);
void tellTurnedCards(CardSeen seen);
// The board's share of a press once it is known which cell it hit: turns the card of a
// cell, by the person's press or the computer's move, with all that follows (the miss's
// pause, the fade of a pair and the end of the game).
void turnCard(int cellX, int cellY);
void flipCard(int x, int y);
void scoreHit();
void scoreMiss();
// The congratulations panel's seventh line, set when a game is completed; empty for none.
extern std::string congratsBestLine;
void completeGame();
// The end panel's lines as it shows them: a game of several players names its winner in
// place of the congratulations.
std::vector<std::string> endPanelLines();
void vanishPair(int x1, int y1, int x2, int y2);

constexpr unsigned MISS_PAUSE_MS = 500;
