// A game in words: what the game says as it starts, as cards turn, on the state key and at
// its end.
#pragma once

#include "game/model/SpokenTexts.h"
#include "game/model/Turns.h"

#include <string>

SpokenSeat spokenSeatOf(const Turns& turns, int seat);
// The board, picture set and players chosen: "4 by 4, animals, 2 players."
std::string spokenSetupNow();
// A card just turned: its name, and for the computer's its row and column too.
std::string spokenTurnedCard(int cellX, int cellY, bool byComputer);
// c: the seconds, tries and pairs left and every seat's pairs during a game; the end panel
// again while it shows; else that no game is on, and the setup.
void tellState();
// The end panel's lines, after what was said of the last pair; heard to the end.
void tellEnd(const std::string& lastPair);
