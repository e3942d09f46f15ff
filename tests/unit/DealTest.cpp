// Dealing a board: distinct faces laid twice each on the used cells, decided entirely by the
// calendar second that seeds the generator.
#include "engine/Platform.h"
#include "game/model/Board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

std::time_t dealSecond = 1'700'000'000;
std::time_t pinnedDealSecond() { return dealSecond; }

using Faces = std::array<std::array<int, MAX_BOARD_SIZE>, MAX_BOARD_SIZE>; // [x][y]

Faces facesOnBoard()
{
    Faces faces{};
    for (int x = 0; x < MAX_BOARD_SIZE; ++x)
        for (int y = 0; y < MAX_BOARD_SIZE; ++y)
            faces[x][y] = board[x][y].face;
    return faces;
}

// The dealing rules read plainly from the generator: draw faces until enough distinct ones
// are found, then lay that list down twice over, each face on the next free cell a pair of
// draws names. `following` is the generator's next value after the deal, which shows that
// no draw was added or left out along the way.
struct ExpectedDeal {
    Faces faces{};
    int following = 0;
};

ExpectedDeal expectedDeal(unsigned seed, int size)
{
    std::srand(seed);
    std::vector<int> chosen;
    while (static_cast<int>(chosen.size()) < size * size / 2) {
        const int face = 1 + std::rand() % 30;
        if (std::find(chosen.begin(), chosen.end(), face) == chosen.end())
            chosen.push_back(face);
    }
    std::vector<int> toLay = chosen;
    toLay.insert(toLay.end(), chosen.begin(), chosen.end());

    ExpectedDeal deal;
    std::size_t laid = 0;
    while (laid < toLay.size()) {
        const int column = std::rand() / 9 % size;
        const int row = std::rand() / 9 % size;
        if (deal.faces[column][row] == 0)
            deal.faces[column][row] = toLay[laid++];
    }
    deal.following = std::rand();
    return deal;
}

class Deal : public ::testing::Test {
protected:
    void SetUp() override
    {
        dealSecond = 1'700'000'000;
        setCalendarSource(pinnedDealSecond);
        std::memset(board, 0, sizeof board);
        game = GameState{};
        setBoardSize(4);
    }
    void TearDown() override { setCalendarSource(nullptr); }

    // What a Start does to the board: reseed from the calendar, clear, deal.
    static int dealAt(std::time_t second, int size)
    {
        dealSecond = second;
        setBoardSize(size);
        return dealBoard();
    }
};

TEST_F(Deal, EveryFaceLiesOnExactlyTwoUsedCells)
{
    const struct {
        int size;
        int pairs;
    } sizes[] = {{2, 2}, {4, 8}, {6, 18}};
    for (const auto& s : sizes) {
        for (std::time_t second : {std::time_t{0}, std::time_t{1'234'567}, std::time_t{1'700'000'003}}) {
            SCOPED_TRACE(testing::Message() << "size " << s.size << " second " << second);
            EXPECT_EQ(dealAt(second, s.size), s.pairs);

            std::map<int, int> cellsPerFace;
            for (int x = 0; x < s.size; ++x)
                for (int y = 0; y < s.size; ++y) {
                    const Card& card = board[x][y];
                    EXPECT_GE(card.face, 1) << x << "," << y;
                    EXPECT_LE(card.face, 30) << x << "," << y;
                    EXPECT_EQ(card.faceUp, 0) << "dealt face down";
                    EXPECT_EQ(card.removed, 0);
                    ++cellsPerFace[card.face];
                }
            EXPECT_EQ(static_cast<int>(cellsPerFace.size()), s.pairs) << "the faces are distinct";
            for (const auto& [face, cells] : cellsPerFace)
                EXPECT_EQ(cells, 2) << "face " << face;
        }
    }
}

// The boards one second deals, as the player sees them: row by row from the top. Written out
// whole, so a change to the deal fails here even if it is made the same way in the reading
// of the rules above. They hold for the GNU C library's generator.
TEST_F(Deal, OneSecondDealsTheseBoards)
{
    const struct {
        int size;
        std::vector<std::vector<int>> rows;
    } cases[] = {
        // clang-format off
        {2, {{ 4,  5},
             { 5,  4}}},
        {4, {{ 6, 24,  1,  5},
             {15, 25,  3, 25},
             { 4, 15,  1,  3},
             { 5,  4, 24,  6}}},
        {6, {{13,  3, 28, 21, 25, 25},
             { 3, 23, 24,  9, 24,  5},
             { 5,  8, 11, 17,  6, 17},
             {15,  4, 11,  8,  1,  2},
             { 4,  2, 16,  6,  1, 13},
             {15, 28, 21,  9, 16, 23}}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        dealAt(1'700'000'000, c.size);
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x)
                EXPECT_EQ(board[x][y].face, c.rows[y][x]) << "column " << x << ", row " << y;
    }
}

TEST_F(Deal, FollowsTheGeneratorDrawForDraw)
{
    // On the larger boards faces repeat and cells turn out taken many times over, so the
    // boards agree only if rejected face draws and dropped placements take their calls too.
    for (unsigned seed : {1u, 42u, 1'000'000u, 1'700'000'000u, 2'147'483'647u}) {
        for (int size : {2, 4, 6}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " size " << size);
            const ExpectedDeal expected = expectedDeal(seed, size);
            dealAt(static_cast<std::time_t>(seed), size);
            Faces dealt = facesOnBoard();
            for (int x = 0; x < MAX_BOARD_SIZE; ++x)
                for (int y = 0; y < MAX_BOARD_SIZE; ++y)
                    if (x >= size || y >= size)
                        dealt[x][y] = 0; // left over from a larger deal; not part of this one
            EXPECT_EQ(dealt, expected.faces);
            EXPECT_EQ(std::rand(), expected.following) << "the deal took a different number of draws";
        }
    }
}

TEST_F(Deal, TheSecondOfTheDealDecidesTheBoard)
{
    for (int size : {2, 4, 6}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        dealAt(1'700'000'000, size);
        const Faces first = facesOnBoard();
        dealAt(1'700'000'000, size);
        EXPECT_EQ(facesOnBoard(), first) << "the same second deals the same board";

        std::set<Faces> boards;
        for (std::time_t second = 1'700'000'000; second < 1'700'000'005; ++second) {
            dealAt(second, size);
            boards.insert(facesOnBoard());
        }
        // A 2 x 2 board has few arrangements, so only the larger boards must all differ.
        if (size == 2)
            EXPECT_GT(boards.size(), 1u);
        else
            EXPECT_EQ(boards.size(), 5u);
    }
}

TEST_F(Deal, CellsBeyondASmallerBoardKeepTheirStaleCards)
{
    dealAt(1'700'000'000, 6);
    board[5][5].faceUp = 1;
    board[5][5].removed = 1;
    board[0][3].faceUp = 1;
    Card before[MAX_BOARD_SIZE][MAX_BOARD_SIZE];
    std::memcpy(before, board, sizeof board);

    dealAt(1'700'000'001, 2);
    for (int x = 0; x < MAX_BOARD_SIZE; ++x)
        for (int y = 0; y < MAX_BOARD_SIZE; ++y) {
            if (x < 2 && y < 2)
                continue;
            EXPECT_EQ(board[x][y].face, before[x][y].face) << x << "," << y;
            EXPECT_EQ(board[x][y].faceUp, before[x][y].faceUp) << x << "," << y;
            EXPECT_EQ(board[x][y].removed, before[x][y].removed) << x << "," << y;
        }
}

// An own set draws from all its pairs; each pair's two cards show its two sides.
TEST_F(Deal, OwnSetsDrawFromAllTheirPairsAndLayBothSidesOfEach)
{
    std::set<int> drawn;
    for (std::time_t second = 0; second < 60; ++second) {
        dealSecond = second;
        setBoardSize(6);
        ASSERT_EQ(dealBoard(200), 18);
        std::map<int, std::vector<int>> sides;
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 6; ++y) {
                ASSERT_GE(board[x][y].face, 1);
                ASSERT_LE(board[x][y].face, 200);
                sides[board[x][y].face].push_back(board[x][y].side);
                drawn.insert(board[x][y].face);
            }
        ASSERT_EQ(sides.size(), 18u);
        for (auto& [face, both] : sides) {
            std::sort(both.begin(), both.end());
            EXPECT_EQ(both, (std::vector<int>{0, 1})) << "face " << face;
        }
    }
    EXPECT_GT(*drawn.rbegin(), 180) << "faces far beyond 30 are drawn too";
}

TEST_F(Deal, ASmallerSetTakesOverADealtBoardPairByPair)
{
    dealAt(1'700'000'000, 6);
    Card before[MAX_BOARD_SIZE][MAX_BOARD_SIZE];
    std::memcpy(before, board, sizeof board);
    fitBoardFaces(18);
    std::map<int, int> newFor;
    std::set<int> faces;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) {
            const int old = before[x][y].face;
            const int now = board[x][y].face;
            EXPECT_LE(now, 18);
            if (old <= 18) {
                EXPECT_EQ(now, old) << "a face the set has stays";
            }
            // Both cards of a pair move together, and no two pairs meet.
            if (newFor.count(old)) {
                EXPECT_EQ(newFor[old], now);
            }
            newFor[old] = now;
            faces.insert(now);
            EXPECT_EQ(board[x][y].side, before[x][y].side);
        }
    EXPECT_EQ(faces.size(), 18u);

    std::memcpy(before, board, sizeof board);
    fitBoardFaces(30);
    EXPECT_EQ(std::memcmp(before, board, sizeof board), 0) << "a board within the set stays as it is";
}

} // namespace
