// The rules of playing together: turns, scores and the winner.
#include "game/model/Turns.h"

#include "game/model/Texts.h"

#include <cstdio>
#include <cstring>

// Columns: what the label reads, seats, computer level. Each English label fits the 175
// pixels of the label's press area in the medium font; a longer translation is drawn smaller.
// clang-format off
const PlayersChoice playersChoices[PLAYERS_CHOICE_COUNT] = {
    {N_("1 player"),  1, 0},
    {N_("2 players"), 2, 0},
    {N_("3 players"), 3, 0},
    {N_("4 players"), 4, 0},
    {N_("vs easy"),   2, 1},
    {N_("vs medium"), 2, 2},
    {N_("vs hard"),   2, 3},
};
// clang-format on

Turns turns;

namespace {

// TRANSLATORS: the seats' short names in the players box and the end panel's pairs line
// ("P1: 3  P2: 2"); two or three letters at most.
const char* const seatNames[MAX_PLAYERS] = {N_("P1"), N_("P2"), N_("P3"), N_("P4")};
const char* const personName = N_("You");
const char* const computerName = N_("Computer");

const char* const playerWinsLines[MAX_PLAYERS] = {N_("Player 1 wins!"), N_("Player 2 wins!"),
                                                  N_("Player 3 wins!"), N_("Player 4 wins!")};
const char* const personWinsLine = N_("You win!");
const char* const computerWinsLine = N_("The computer wins!");
const char* const drawLine = N_("A draw!");
// One seat's share of the pairs line; seats are set apart by two spaces.
// TRANSLATORS: a seat's name and its pairs, as in "P1: 3".
const char* const seatPairsFormat = N_("%s: %d");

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
        return _(drawLine);
    if (turns.computerLevel > 0)
        return _(winner == COMPUTER_SEAT ? computerWinsLine : personWinsLine);
    return _(playerWinsLines[winner]);
}

const char* seatName(const Turns& turns, int seat)
{
    if (turns.computerLevel > 0)
        return _(seat == COMPUTER_SEAT ? computerName : personName);
    return seat >= 0 && seat < MAX_PLAYERS ? _(seatNames[seat]) : "";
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
        std::snprintf(buffer + at, bufferSize - at, _(seatPairsFormat), seatName(turns, seat),
                      turns.pairs[seat]);
    }
}
