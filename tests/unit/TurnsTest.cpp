// Playing together without a screen: the players label's choices, turns passing on a miss
// and staying on a hit, the scores, winners and draws, and the end panel's texts.
#include "game/model/Turns.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One scripted turn outcome. The tests write a game as a list of these and let play run it through
// the scoring calls, so expected seats, pairs and tries can be worked out by hand with no board or
// cards.
enum Move { Hit, Miss };

// Replays the moves in order from a fresh game. A move names no seat: it counts for whoever has
// the turn, so in a two-player game {Miss, Hit} gives the pair to seat 1. The choice is an index
// into playersChoices, so 0 is one person alone and 4 to 6 are against the computer.
Turns play(int choice, std::initializer_list<Move> moves)
{
    Turns turns = startTurns(choice);
    for (Move move : moves)
        move == Hit ? scoreTurnHit(turns) : scoreTurnMiss(turns);
    return turns;
}

} // namespace

TEST(PlayersChoice, StepsRoundBothWays)
{
    // The seven choices, 0 to 6, form a ring: 6 stepped by 1 gives 0, and 0 stepped by -1 gives 6.
    // Adding a choice moves the wrapping point and changes these rows.
    struct Case {
        int from, step, to;
    } const cases[] = {
        {0, 1, 1}, {3, 1, 4}, {6, 1, 0}, {0, -1, 6}, {4, -1, 3}, {6, -1, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepPlayersChoice(c.from, c.step), c.to) << c.from << " stepped by " << c.step;
}

TEST(PlayersChoice, RowsSeatsAndComputer)
{
    // One row per choice, in the same order as playersChoices, because the loop below uses one
    // index for both.
    struct Case {
        const char* label;
        int players, level;
    } const cases[] = {
        {"1 player", 1, 0}, {"2 players", 2, 0}, {"3 players", 3, 0}, {"4 players", 4, 0},
        {"vs easy", 2, 1},  {"vs medium", 2, 2}, {"vs hard", 2, 3},
    };
    for (int i = 0; i < PLAYERS_CHOICE_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(playersChoices[i].label, cases[i].label);
        const Turns turns = startTurns(i);
        EXPECT_EQ(turns.players, cases[i].players);
        EXPECT_EQ(turns.computerLevel, cases[i].level);
        EXPECT_EQ(turns.current, 0) << "the first seat starts";
        // A game against the computer counts as several players too, since its level comes with
        // two seats.
        EXPECT_EQ(severalPlayers(turns), cases[i].players > 1);
    }
    EXPECT_EQ(startTurns(99).players, 1) << "an unknown choice plays alone";
}

TEST(Turns, PassOnAMissStayOnAHit)
{
    // Pairs and tries are listed by seat, and seats left out of the braces are zero. In the
    // last-seat row, seat 0 misses, seat 1 hits then misses, seat 2 misses and seat 3 hits twice,
    // giving tries 1, 2, 1, 2.
    struct Case {
        const char* what;
        int choice;
        std::initializer_list<Move> moves;
        int current;
        int pairs[MAX_PLAYERS];
        int tries[MAX_PLAYERS];
    } const cases[] = {
        {"alone, a miss keeps the turn", 0, {Miss, Miss, Hit}, 0, {1}, {3}},
        {"two: a hit goes again", 1, {Hit, Hit}, 0, {2, 0}, {2, 0}},
        {"two: a miss passes", 1, {Miss}, 1, {0, 0}, {1, 0}},
        {"two: back to the first", 1, {Miss, Hit, Miss}, 0, {0, 1}, {1, 2}},
        {"three: round the table", 2, {Miss, Miss, Miss, Hit}, 0, {1, 0, 0}, {2, 1, 1}},
        {"four: the last seat", 3, {Miss, Hit, Miss, Miss, Hit, Hit}, 3, {0, 1, 0, 2}, {1, 2, 1, 2}},
        {"the computer's seat after the person's miss", 6, {Miss, Hit}, 1, {0, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Turns turns = play(c.choice, c.moves);
        EXPECT_EQ(turns.current, c.current);
        // Runs over all MAX_PLAYERS seats, not just those in play, so a score landing on an unused
        // seat fails as well.
        for (int seat = 0; seat < MAX_PLAYERS; ++seat) {
            EXPECT_EQ(turns.pairs[seat], c.pairs[seat]) << "pairs of seat " << seat;
            EXPECT_EQ(turns.tries[seat], c.tries[seat]) << "tries of seat " << seat;
        }
        // A hit and a miss each cost one try, so the tries of all seats add up to the script's
        // length.
        EXPECT_EQ(totalTries(turns), static_cast<int>(c.moves.size()));
    }
}

TEST(Turns, TheComputerHasTheSecondSeatOnly)
{
    EXPECT_FALSE(computerHasTurn(play(5, {})));
    EXPECT_TRUE(computerHasTurn(play(5, {Miss})));
    EXPECT_TRUE(computerHasTurn(play(5, {Miss, Hit})));
    EXPECT_FALSE(computerHasTurn(play(5, {Miss, Miss})));
    // Seat 1 has the turn here as well, but choice 1 has computer level 0, so the seat number
    // alone must not decide it.
    EXPECT_FALSE(computerHasTurn(play(1, {Miss}))) << "a second person is no computer";
}

TEST(Turns, TheGameEndsOnTheLastPair)
{
    // Pairs are summed over the seats: {Hit, Miss, Hit} gives one to each player, which finishes a
    // board of 2. Misses never bring the end nearer.
    struct Case {
        int boardPairs;
        std::initializer_list<Move> moves;
        bool over;
    } const cases[] = {
        {2, {Hit}, false},
        {2, {Hit, Miss, Hit}, true},
        {2, {Miss, Miss, Miss}, false},
        {8, {Hit, Hit}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(allPairsFound(play(1, c.moves), c.boardPairs), c.over)
            << c.moves.size() << " moves on " << c.boardPairs << " pairs";
}

TEST(Turns, WinnersAndDraws)
{
    // A winner needs strictly more pairs than every other seat; -1 stands for a shared top score,
    // even at zero. With three players, {Hit, Miss, Miss, Hit, Miss} ends 1, 0, 1 and is a draw.
    struct Case {
        const char* what;
        int choice;
        std::initializer_list<Move> moves;
        int winner;
        const char* line;
    } const cases[] = {
        {"two, first ahead", 1, {Hit, Hit, Miss, Hit}, 0, "Player 1 wins!"},
        {"two, second ahead", 1, {Miss, Hit, Hit}, 1, "Player 2 wins!"},
        {"two, level", 1, {Hit, Miss, Hit}, -1, "A draw!"},
        {"three, the last seat alone on top", 2, {Hit, Miss, Hit, Miss, Hit, Hit}, 2, "Player 3 wins!"},
        {"three, two share the most", 2, {Hit, Miss, Miss, Hit, Miss}, -1, "A draw!"},
        {"four, the fourth", 3, {Miss, Miss, Miss, Hit}, 3, "Player 4 wins!"},
        {"four, all level at none", 3, {Miss, Miss, Miss, Miss}, -1, "A draw!"},
        {"four, one ahead of three level", 3, {Hit, Miss, Miss, Miss, Miss, Hit, Hit}, 0, "Player 1 wins!"},
        {"the person beats the computer", 6, {Hit, Hit, Miss, Hit}, 0, "You win!"},
        {"the computer beats the person", 4, {Miss, Hit, Hit}, 1, "The computer wins!"},
        {"the person and the computer level", 5, {Hit, Miss, Hit}, -1, "A draw!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Turns turns = play(c.choice, c.moves);
        EXPECT_EQ(winnerOf(turns), c.winner);
        // The wording follows the kind of game as well as the seat: the same moves give "Player 2
        // wins!" for choice 1 and "The computer wins!" for choice 4.
        EXPECT_STREQ(winnerLine(turns), c.line);
    }
}

TEST(Turns, PairsLineNamesEverySeat)
{
    // Seats with no pairs are still listed, and two spaces separate the entries.
    struct Case {
        int choice;
        std::initializer_list<Move> moves;
        const char* line;
    } const cases[] = {
        {1, {Hit, Miss, Hit, Hit}, "P1: 1  P2: 2"},
        {3, {Miss, Miss, Hit, Hit, Miss, Hit}, "P1: 0  P2: 0  P3: 2  P4: 1"},
        {6, {Hit, Miss, Hit}, "You: 1  Computer: 1"},
    };
    for (const auto& c : cases) {
        char buffer[64];
        pairsLine(play(c.choice, c.moves), buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.line);
    }
    // A short buffer is cut off, never overrun.
    char tiny[8];
    pairsLine(play(3, {}), tiny, sizeof tiny);
    // Eight bytes hold seven characters and the terminator, so the text stops after the two spaces
    // that follow the first seat's score.
    EXPECT_STREQ(tiny, "P1: 0  ");
}
