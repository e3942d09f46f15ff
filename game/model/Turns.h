// Playing together: the choice of players, whose turn it is, the scores and who won.
// Pure rules; the game keeps one Turns record for the game on the board.
#pragma once

#include <cstddef>

constexpr int MAX_PLAYERS = 4;

// One row a choice of the players label, in the order the label steps through them.
struct PlayersChoice {
    const char* label; // what the label reads
    int players;       // seats at the board, the computer's included
    int computerLevel; // 0: no computer; 1..COMPUTER_LEVELS: the computer plays the second seat
};
constexpr int PLAYERS_CHOICE_COUNT = 7;
constexpr int COMPUTER_LEVELS = 3;
extern const PlayersChoice playersChoices[PLAYERS_CHOICE_COUNT];
// The choice `step` rows on from `choice`, round from the last back to the first and the
// other way.
int stepPlayersChoice(int choice, int step);

// The computer always takes the second seat; the person starts.
constexpr int COMPUTER_SEAT = 1;

struct Turns {
    int choice = 0; // the row of playersChoices the game was started with
    int players = 1;
    int computerLevel = 0;
    int current = 0; // whose turn it is
    int pairs[MAX_PLAYERS] = {};
    int tries[MAX_PLAYERS] = {};
};

// The game on the board, or the last one while its end panel shows.
extern Turns turns;

Turns startTurns(int choice);
bool severalPlayers(const Turns& turns);
bool computerHasTurn(const Turns& turns);
// A pair found: it scores for the player, who goes again.
void scoreTurnHit(Turns& turns);
// Two different cards: the turn passes to the next seat.
void scoreTurnMiss(Turns& turns);
int totalPairs(const Turns& turns);
int totalTries(const Turns& turns);
// The game is over when every pair of the board has been scored.
bool allPairsFound(const Turns& turns, int boardPairs);
// The seat with the most pairs, or -1 when two or more share the most.
int winnerOf(const Turns& turns);

// The texts a game of several players shows, each in one place.
// The end panel's first line: who won, or a draw.
const char* winnerLine(const Turns& turns);
// The name of a seat, as the clock box and the end panel's pairs line show it.
const char* seatName(const Turns& turns, int seat);
// The end panel's seventh line: every seat's pairs, "P1: 3  P2: 2", into `buffer`.
void pairsLine(const Turns& turns, char* buffer, std::size_t bufferSize);
