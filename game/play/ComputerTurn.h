// The computer's turns: what it sees, and its timed moves from the game loop.
#pragma once

#include "game/model/ComputerPlayer.h"

#include <cstdint>

// Its first card this long after its turn begins (or goes on after a pause), its second this
// long after the first: slow enough for a child to follow.
constexpr std::uint32_t COMPUTER_MOVE_MS = 600;

// A new deal: the computer of the game's choice starts with nothing in mind and its own
// random source seeded from the calendar second.
void startComputer();
// A card turned face up by anyone.
void noteTurnedCard(int cellX, int cellY);
// What the computer of this deal has in mind; tests and the monkey look at it.
const ComputerMemory& computerMemory();
// Called by the game loop after each event: turns the computer's next card when it is due,
// and says whether it did. The move runs the whole turn of a card, a miss's pause and a
// pair's fade included (whose steps take events), so the state may have changed under the
// caller when it returns, and the loop's own empty poll is no longer the last one.
bool playComputerTurn();
// How long until the computer's next card; NO_COMPUTER_MOVE when none is waiting.
std::uint32_t millisecondsToComputerMove();
constexpr std::uint32_t NO_COMPUTER_MOVE = UINT32_MAX;
