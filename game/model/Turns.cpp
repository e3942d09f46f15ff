// The rules of playing together: turns, scores and the winner.
#include "game/model/Turns.h"

#include <cstdio>
#include <cstring>

// Columns: what the label reads, seats, computer level. Each label fits the 175 pixels of
// the label's press area in the medium font.
// clang-format off
const PlayersChoice playersChoices[PLAYERS_CHOICE_COUNT] = {
    {"1 player",  1, 0},
    {"2 players", 2, 0},
    {"3 players", 3, 0},
    {"4 players", 4, 0},
    {"vs easy",   2, 1},
    {"vs medium", 2, 2},
    {"vs hard",   2, 3},
};
// clang-format on

Turns turns;

namespace {

const char* const seatNames[MAX_PLAYERS] = {"P1", "P2", "P3", "P4"};
const char* const personName = "You";
const char* const computerName = "Computer";

const char* const playerWinsLines[MAX_PLAYERS] = {"Player 1 wins!", "Player 2 wins!", "Player 3 wins!",
                                                  "Player 4 wins!"};
const char* const personWinsLine = "You win!";
const char* const computerWinsLine = "The computer wins!";
const char* const drawLine = "A draw!";
// One seat's share of the pairs line; seats are set apart by two spaces.
const char* const seatPairsFormat = "%s: %d";

bool validChoice(int choice) { return choice >= 0 && choice < PLAYERS_CHOICE_COUNT; }

} // namespace

int stepPlayersChoice(int choice, int step)
{
    const int next = (choice + step) % PLAYERS_CHOICE_COUNT;
    return next < 0 ? next + PLAYERS_CHOICE_COUNT : next;
}

Turns startTurns(int choice)
{
    Turns turns;
    if (!validChoice(choice))
        choice = 0;
    turns.choice = choice;
    turns.players = playersChoices[choice].players;
    turns.computerLevel = playersChoices[choice].computerLevel;
    return turns;
}

bool severalPlayers(const Turns& turns) { return turns.players > 1; }

bool computerHasTurn(const Turns& turns) { return turns.computerLevel > 0 && turns.current == COMPUTER_SEAT; }

void scoreTurnHit(Turns& turns)
{
    turns.pairs[turns.current] += 1;
    turns.tries[turns.current] += 1;
}

void scoreTurnMiss(Turns& turns)
{
    turns.tries[turns.current] += 1;
    turns.current = (turns.current + 1) % turns.players;
}

int totalPairs(const Turns& turns)
{
    int total = 0;
    for (int seat = 0; seat < turns.players; ++seat)
        total += turns.pairs[seat];
    return total;
}

int totalTries(const Turns& turns)
{
    int total = 0;
    for (int seat = 0; seat < turns.players; ++seat)
        total += turns.tries[seat];
    return total;
}

bool allPairsFound(const Turns& turns, int boardPairs) { return totalPairs(turns) >= boardPairs; }

int winnerOf(const Turns& turns)
{
    int best = 0;
    for (int seat = 1; seat < turns.players; ++seat)
        if (turns.pairs[seat] > turns.pairs[best])
            best = seat;
    for (int seat = 0; seat < turns.players; ++seat)
        if (seat != best && turns.pairs[seat] == turns.pairs[best])
            return -1;
    return best;
}

const char* winnerLine(const Turns& turns)
{
    const int winner = winnerOf(turns);
    if (winner < 0)
        return drawLine;
    if (turns.computerLevel > 0)
        return winner == COMPUTER_SEAT ? computerWinsLine : personWinsLine;
    return playerWinsLines[winner];
}

const char* seatName(const Turns& turns, int seat)
{
    if (turns.computerLevel > 0)
        return seat == COMPUTER_SEAT ? computerName : personName;
    return seat >= 0 && seat < MAX_PLAYERS ? seatNames[seat] : "";
}

void pairsLine(const Turns& turns, char* buffer, std::size_t bufferSize)
{
    if (bufferSize == 0)
        return;
    buffer[0] = '\0';
    for (int seat = 0; seat < turns.players; ++seat) {
        const std::size_t used = std::strlen(buffer);
        if (seat > 0 && used + 2 < bufferSize) {
            std::strcat(buffer, "  ");
        }
        const std::size_t at = std::strlen(buffer);
        std::snprintf(buffer + at, bufferSize - at, seatPairsFormat, seatName(turns, seat),
                      turns.pairs[seat]);
    }
}
