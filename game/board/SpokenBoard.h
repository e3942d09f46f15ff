// The board as the game says it: a cell's place and what lies there.
#pragma once

#include <string>

// The name of the card in the cell, face up or down.
std::string cardNameAt(int cellX, int cellY);
// "Row 2, column 3: giraffe." for a card face up, "face down" or "empty" where a pair was found.
std::string spokenCellAt(int cellX, int cellY);
// The pairs not found yet on the board, a pair that is still fading counted as found.
int pairsLeftOnBoard();
