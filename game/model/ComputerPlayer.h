// The computer as a player: what it remembers of the cards it has seen, and which card it
// turns next. Its chance comes from a seeded source of its own, never from rand(), whose
// draws decide the deal and the hit and miss sounds.
#pragma once

#include "game/model/Board.h"
#include "game/model/Turns.h"

#include <cstdint>

// How much of what it sees each level keeps in mind, in percent; the hardest forgets
// nothing. Indexed by level, 0 unused.
constexpr int REMEMBER_PERCENT[COMPUTER_LEVELS + 1] = {0, 20, 55, 100};

struct BoardCell {
    int x = -1, y = -1;
    bool operator==(const BoardCell& other) const { return x == other.x && y == other.y; }
};

struct ComputerMemory {
    int rememberPercent = 0;
    std::uint64_t random = 0;
    bool known[MAX_BOARD_SIZE][MAX_BOARD_SIZE] = {};
};

ComputerMemory startComputerMemory(int level, std::uint64_t seed);
// The next number of its own source, 0..bound-1 (bound at least 1).
unsigned drawBelow(ComputerMemory& memory, unsigned bound);
// A card turned face up, by anyone: kept in mind with the memory's chance. A card once kept
// stays known (the board still says what lies there when it chooses).
void seeCard(ComputerMemory& memory, BoardCell cell);

// The first card of a turn: one of a pair it knows both cards of, else a card it has not
// seen, else any card still on the board.
BoardCell chooseFirstCard(ComputerMemory& memory, const Card (&cards)[MAX_BOARD_SIZE][MAX_BOARD_SIZE],
                          int size);
// The second: the first card's partner when it knows where it lies, else a card it has not
// seen, else any other card still on the board.
BoardCell chooseSecondCard(ComputerMemory& memory, const Card (&cards)[MAX_BOARD_SIZE][MAX_BOARD_SIZE],
                           int size, BoardCell first);

// One whole game on a shuffled board of `size` between the computer at `level` (seat 1) and
// a simulated player who keeps `playerRememberPercent` of what they see (seat 0), turn by
// turn by the game's rules, seat `firstSeat` first. Returns the winning seat, -1 for a draw.
int simulateComputerGame(int level, int playerRememberPercent, int size, std::uint64_t seed, int firstSeat);
