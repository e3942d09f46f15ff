// The computer without a screen: what it keeps in mind per level, the cards it chooses, and
// whole simulated games in which a level that remembers more wins more often.
#include "game/model/ComputerPlayer.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using CardGrid = Card[MAX_BOARD_SIZE][MAX_BOARD_SIZE];

// A 4 x 4 board: face f on cells (f - 1) and (f + 7) counted column by column.
struct BoardFixture : ::testing::Test {
    CardGrid cards{};
    void SetUp() override
    {
        for (int i = 0; i < 16; ++i)
            cards[i / 4][i % 4] = Card{i % 8 + 1, 0, 0, 0};
    }
    static BoardCell cellOf(int i) { return BoardCell{i / 4, i % 4}; }
};

int keptOutOf(int level, int sightings)
{
    ComputerMemory memory = startComputerMemory(level, 7);
    int kept = 0;
    for (int i = 0; i < sightings; ++i) {
        memory.known[0][0] = false;
        seeCard(memory, BoardCell{0, 0});
        kept += memory.known[0][0] ? 1 : 0;
    }
    return kept;
}

} // namespace

TEST(ComputerMemory, EachLevelKeepsItsShare)
{
    EXPECT_EQ(keptOutOf(3, 1000), 1000) << "the hardest forgets nothing";
    const int easy = keptOutOf(1, 1000);
    const int medium = keptOutOf(2, 1000);
    EXPECT_LT(easy, 350) << "the easiest forgets most";
    EXPECT_GT(easy, 50);
    EXPECT_GT(medium, easy + 150);
    EXPECT_LT(medium, 800);
}

TEST(ComputerMemory, TheSameSeedChoosesTheSame)
{
    CardGrid cards{};
    for (int i = 0; i < 36; ++i)
        cards[i / 6][i % 6] = Card{i % 18 + 1, 0, 0, 0};
    ComputerMemory a = startComputerMemory(2, 42);
    ComputerMemory b = startComputerMemory(2, 42);
    ComputerMemory c = startComputerMemory(2, 43);
    bool differs = false;
    for (int turn = 0; turn < 20; ++turn) {
        const BoardCell fa = chooseFirstCard(a, cards, 6);
        const BoardCell fb = chooseFirstCard(b, cards, 6);
        const BoardCell fc = chooseFirstCard(c, cards, 6);
        EXPECT_TRUE(fa == fb);
        differs = differs || !(fa == fc);
    }
    EXPECT_TRUE(differs) << "another seed, other choices";
}

TEST_F(BoardFixture, TheHardestNeverMissesAKnownPair)
{
    // Every way of having seen both cards of pair 3 (cells 2 and 10), with other cards seen
    // and pairs gone around it: the first card it turns is one of them, the second the other.
    struct Case {
        const char* what;
        std::set<int> seen;
        std::set<int> removed;
    } const cases[] = {
        {"only that pair seen", {2, 10}, {}},
        {"among single cards", {0, 2, 5, 10, 15}, {}},
        {"beside pairs already gone", {2, 10, 3}, {0, 8, 1, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int i : c.removed)
            cards[cellOf(i).x][cellOf(i).y].removed = cards[cellOf(i).x][cellOf(i).y].faceUp = 1;
        for (std::uint64_t seed = 0; seed < 50; ++seed) {
            ComputerMemory memory = startComputerMemory(3, seed);
            for (int i : c.seen)
                seeCard(memory, cellOf(i));
            const BoardCell first = chooseFirstCard(memory, cards, 4);
            const BoardCell second = chooseSecondCard(memory, cards, 4, first);
            EXPECT_EQ(cards[first.x][first.y].face, 3) << "seed " << seed;
            EXPECT_EQ(cards[second.x][second.y].face, 3) << "seed " << seed;
            EXPECT_FALSE(first == second);
        }
    }
}

TEST_F(BoardFixture, AFirstCardWhosePartnerItKnowsIsMatched)
{
    // It turned an unseen card (cell 4, face 5) whose partner (cell 12) it saw before.
    ComputerMemory memory = startComputerMemory(3, 1);
    seeCard(memory, cellOf(12));
    seeCard(memory, cellOf(0));
    const BoardCell second = chooseSecondCard(memory, cards, 4, cellOf(4));
    EXPECT_TRUE(second == cellOf(12));
}

TEST_F(BoardFixture, WithoutAKnownPairItTurnsAnUnseenCardOnTheBoard)
{
    ComputerMemory memory = startComputerMemory(3, 5);
    // Seen: one card of each of pairs 1..6 (cells 0..5); gone: pair 7 (cells 6 and 14).
    for (int i = 0; i < 6; ++i)
        seeCard(memory, cellOf(i));
    cards[cellOf(6).x][cellOf(6).y].removed = cards[cellOf(14).x][cellOf(14).y].removed = 1;
    const std::set<std::pair<int, int>> unseen = {{1, 3}, {2, 0}, {2, 1}, {2, 2},
                                                  {2, 3}, {3, 0}, {3, 1}, {3, 3}};
    for (int turn = 0; turn < 40; ++turn) {
        const BoardCell first = chooseFirstCard(memory, cards, 4);
        EXPECT_TRUE(unseen.count({first.x, first.y})) << first.x << "," << first.y;
    }
    // The second card of a turn that began on a card it did not know: another unseen one,
    // unless the first's partner is known.
    const BoardCell second = chooseSecondCard(memory, cards, 4, cellOf(15));
    EXPECT_TRUE(unseen.count({second.x, second.y}) && !(second == cellOf(15)));
}

TEST_F(BoardFixture, TheLastCardsAreFoundWhenAllIsSeen)
{
    // Only pair 8 (cells 7 and 15) left, never seen: it must still turn those two.
    for (int i = 0; i < 16; ++i)
        if (i != 7 && i != 15)
            cards[cellOf(i).x][cellOf(i).y].removed = 1;
    ComputerMemory memory = startComputerMemory(1, 9);
    const BoardCell first = chooseFirstCard(memory, cards, 4);
    const BoardCell second = chooseSecondCard(memory, cards, 4, first);
    EXPECT_EQ(cards[first.x][first.y].face, 8);
    EXPECT_EQ(cards[second.x][second.y].face, 8);
    EXPECT_FALSE(first == second);
}

TEST(ComputerGames, EachLevelWinsMoreThanTheOneBelow)
{
    // Against one who remembers everything and one who remembers nothing, on the medium
    // board, each starting half the games.
    for (const int player : {100, 0}) {
        SCOPED_TRACE(testing::Message() << "against a player who keeps " << player << "%");
        int wins[COMPUTER_LEVELS + 1] = {};
        for (int level = 1; level <= COMPUTER_LEVELS; ++level)
            for (std::uint64_t game = 0; game < 400; ++game)
                wins[level] +=
                    simulateComputerGame(level, player, 4, game * 7919 + 1, static_cast<int>(game % 2)) == 1;
        EXPECT_LT(wins[1], wins[2]);
        EXPECT_LT(wins[2], wins[3]);
    }
}
