// The computer's memory and its choice of cards, and whole games played out without a screen.
#include "game/model/ComputerPlayer.h"

#include <algorithm>

using CardGrid = Card[MAX_BOARD_SIZE][MAX_BOARD_SIZE];

// Chooses cards from a memory that marks cells as known and holds no faces; those are read from
// the board when cards are compared. Each sighting goes through seeCard, which may or may not keep
// it, and the two choose functions prefer what was kept. Every random draw advances the state
// inside the ComputerMemory passed in, so the same seed and calls give the same results. The
// simulation joins these steps into whole games between two such memories.
ComputerMemory startComputerMemory(int level, std::uint64_t seed)
{
    ComputerMemory memory;
    // A level outside the table takes the nearest end of it.
    memory.rememberPercent = REMEMBER_PERCENT[std::clamp(level, 0, COMPUTER_LEVELS)];
    memory.random = seed;
    return memory;
}

unsigned drawBelow(ComputerMemory& memory, unsigned bound)
{
    // SplitMix64: small, good enough for a card game, and the same on every library.
    std::uint64_t z = (memory.random += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // A bound of 0 gives 0 instead of dividing by zero, though the state has already moved on.
    return bound == 0 ? 0 : static_cast<unsigned>(z % bound);
}

void seeCard(ComputerMemory& memory, BoardCell cell)
{
    if (cell.x < 0 || cell.y < 0 || cell.x >= MAX_BOARD_SIZE || cell.y >= MAX_BOARD_SIZE)
        return;
    // Every sighting is drawn for, so a level's source moves alike whatever it already knows.
    const bool keep = drawBelow(memory, 100) < static_cast<unsigned>(memory.rememberPercent);
    // A failed draw leaves an earlier memory in place. Draws run from 0 to 99, so 100 percent
    // keeps every card and 0 percent none.
    if (keep)
        memory.known[cell.x][cell.y] = true;
}

namespace {

bool onBoard(const CardGrid& cards, int size, int x, int y)
{
    return x < size && y < size && cards[x][y].removed == 0;
}

// A random cell among those on the board that pass `wanted`, or {-1, -1} for none.
template <typename Wanted>
BoardCell pickCell(ComputerMemory& memory, const CardGrid& cards, int size, Wanted wanted)
{
    BoardCell found[MAX_BOARD_SIZE * MAX_BOARD_SIZE];
    unsigned count = 0;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (onBoard(cards, size, x, y) && wanted(x, y))
                found[count++] = BoardCell{x, y};
    if (count == 0)
        return BoardCell{};
    return found[drawBelow(memory, count)];
}

// A known card whose partner is known too, other than `except`.
BoardCell knownPartner(const ComputerMemory& memory, const CardGrid& cards, int size, BoardCell of)
{
    // The cell `of` need not be known itself: its face is read from the board, which suits a first
    // card just turned up.
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (!(BoardCell{x, y} == of) && memory.known[x][y] && onBoard(cards, size, x, y) &&
                cards[x][y].face == cards[of.x][of.y].face)
                return BoardCell{x, y};
    return BoardCell{};
}

} // namespace

BoardCell chooseFirstCard(ComputerMemory& memory, const CardGrid& cards, int size)
{
    // Only one card of a known pair is picked here; chooseSecondCard finds its partner again
    // through the same memory.
    const BoardCell pair = pickCell(memory, cards, size, [&](int x, int y) {
        return memory.known[x][y] && knownPartner(memory, cards, size, BoardCell{x, y}).x >= 0;
    });
    if (pair.x >= 0)
        return pair;
    const BoardCell unseen = pickCell(memory, cards, size, [&](int x, int y) { return !memory.known[x][y]; });
    if (unseen.x >= 0)
        return unseen;
    return pickCell(memory, cards, size, [](int, int) { return true; });
}

BoardCell chooseSecondCard(ComputerMemory& memory, const CardGrid& cards, int size, BoardCell first)
{
    const BoardCell partner = knownPartner(memory, cards, size, first);
    if (partner.x >= 0)
        return partner;
    // The first card is ruled out by its place, since it may still count as unknown when its
    // sighting was not kept.
    const BoardCell unseen = pickCell(memory, cards, size, [&](int x, int y) {
        return !memory.known[x][y] && !(BoardCell{x, y} == first);
    });
    if (unseen.x >= 0)
        return unseen;
    return pickCell(memory, cards, size, [&](int x, int y) { return !(BoardCell{x, y} == first); });
}

namespace {

// A shuffled board of the size's pairs, from the memory's own source.
void shuffleBoard(CardGrid& cards, int size, ComputerMemory& source)
{
    int faces[MAX_BOARD_SIZE * MAX_BOARD_SIZE];
    const int count = size * size;
    // Neighbours share a face: 1, 1, 2, 2 and so on, up to 8, 8 for size 4.
    for (int i = 0; i < count; ++i)
        faces[i] = i / 2 + 1;
    // Swapping from the end down, with i itself among the choices, lets a card also stay where it
    // is.
    for (int i = count - 1; i > 0; --i)
        std::swap(faces[i], faces[drawBelow(source, static_cast<unsigned>(i) + 1)]);
    for (int i = 0; i < count; ++i)
        cards[i % size][i / size] = Card{faces[i], 0, 0, 0};
}

} // namespace

int simulateComputerGame(int level, int playerRememberPercent, int size, std::uint64_t seed, int firstSeat)
{
    CardGrid cards{};
    ComputerMemory seats[2] = {startComputerMemory(0, seed ^ 0x5EA7ULL), startComputerMemory(level, seed)};
    seats[0].rememberPercent = playerRememberPercent;
    // The shuffle has a source of its own, so the board depends on seed and size alone, whatever
    // the two seats remember.
    ComputerMemory shuffler = startComputerMemory(0, ~seed);
    shuffleBoard(cards, size, shuffler);

    int choice = 0;
    // With no row for this level, the search stops on the last one.
    while (choice < PLAYERS_CHOICE_COUNT - 1 && playersChoices[choice].computerLevel != level)
        ++choice;
    Turns turns = startTurns(choice);
    turns.current = firstSeat == 0 ? 0 : 1;
    const int pairs = size * size / 2;
    while (!allPairsFound(turns, pairs)) {
        ComputerMemory& mover = seats[turns.current];
        const BoardCell first = chooseFirstCard(mover, cards, size);
        // Both seats see every turned card, each with its own draw, and before the second choice,
        // so the mover's memory is up to date.
        for (ComputerMemory& seat : seats)
            seeCard(seat, first);
        const BoardCell second = chooseSecondCard(mover, cards, size, first);
        for (ComputerMemory& seat : seats)
            seeCard(seat, second);
        if (cards[first.x][first.y].face == cards[second.x][second.y].face) {
            // Removed cards drop out of later choices through onBoard, even though their cells
            // stay known.
            cards[first.x][first.y].removed = 1;
            cards[second.x][second.y].removed = 1;
            scoreTurnHit(turns);
        } else {
            scoreTurnMiss(turns);
        }
    }
    return winnerOf(turns);
}
