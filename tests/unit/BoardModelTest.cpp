// The board model without SDL: mapping points to cells, board sizes, resets.
#include "engine/Platform.h"
#include "game/model/Board.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the global board state through the calls that change it. The fixture pins the calendar
// source to the second returned here, empties the cards and the game state, then sets a 4 x 4
// board. Later size changes and resets therefore start from known values. Teardown removes the
// pinned source again.
std::time_t fixedSecond() { return 1'234'567; }

class BoardModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The source must be pinned before setBoardSize below, which resets the board and so seeds
        // the generator from the calendar.
        setCalendarSource(fixedSecond);
        std::memset(board, 0, sizeof board);
        game = GameState{};
        setBoardSize(4);
    }
    void TearDown() override { setCalendarSource(nullptr); }
};

struct CellCase {
    int offset;
    int expected; // -1: outside the square
};

TEST_F(BoardModel, PixelToCellMapsOffsetsOnBothAxes)
{
    // Cells are 74 pixels wide: 73 / 74 gives 0, 74 / 74 gives 1 and 443 / 74 gives 5.
    const CellCase cases[] = {{-1, -1}, {0, 0}, {73, 0}, {74, 1}, {443, 5}, {444, 6}, {445, -1}};
    for (const auto& c : cases) {
        for (int axis = 0; axis < 2; ++axis) {
            int cellX = 99, cellY = 99;
            // The axis not under test stays at offset 10, inside cell 0, so a failure points to
            // one axis.
            const int x = boardOriginX + (axis == 0 ? c.offset : 10);
            const int y = boardOriginY + (axis == 1 ? c.offset : 10);
            const int result = pixelToCell(x, y, &cellX, &cellY);
            SCOPED_TRACE(testing::Message() << "offset " << c.offset << " axis " << axis);
            if (c.expected < 0) {
                EXPECT_EQ(result, -1);
                EXPECT_EQ(cellX, 99) << "outputs stay untouched";
                EXPECT_EQ(cellY, 99);
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(axis == 0 ? cellX : cellY, c.expected);
                EXPECT_EQ(axis == 0 ? cellY : cellX, 0);
            }
        }
    }
}

TEST_F(BoardModel, PixelToCellIgnoresTheBoardSize)
{
    // 300 pixels right of a 4 x 4 board's origin: inside the square, beside the board.
    int cellX = -1, cellY = -1;
    // 300 / 74 gives 4, though a 4 x 4 board has columns 0 to 3: a result of 0 alone does not
    // prove that the cell is on the board.
    ASSERT_EQ(pixelToCell(boardOriginX + 300, boardOriginY, &cellX, &cellY), 0);
    EXPECT_EQ(cellX, 4);
    EXPECT_EQ(cellY, 0);
}

TEST_F(BoardModel, SetBoardSizeCentresEveryBoard)
{
    // Each origin lies 37 pixels, half a cell, per unit of size before the point (543, 267): for
    // size 4, 543 - 148 = 395 and 267 - 148 = 119.
    struct {
        int size, x, y;
    } const cases[] = {{2, 469, 193}, {4, 395, 119}, {6, 321, 45}};
    for (const auto& c : cases) {
        // Both flags start at the opposite of the expected value, so the checks pass only if
        // setBoardSize writes them.
        redrawPending = 0;
        game.congratsShown = 1;
        setBoardSize(c.size);
        EXPECT_EQ(boardSize, c.size);
        EXPECT_EQ(boardOriginX, c.x);
        EXPECT_EQ(boardOriginY, c.y);
        EXPECT_EQ(redrawPending, 1);
        EXPECT_EQ(game.congratsShown, 0);
    }
}

TEST_F(BoardModel, ResetClearsOnlyTheUsedCorner)
{
    for (auto& column : board)
        for (auto& card : column)
            card = Card{7, 1, 1};
    setBoardSize(2);
    for (int x = 0; x < MAX_BOARD_SIZE; ++x)
        for (int y = 0; y < MAX_BOARD_SIZE; ++y) {
            const bool used = x < 2 && y < 2;
            EXPECT_EQ(board[x][y].face, used ? 0 : 7) << x << "," << y;
            EXPECT_EQ(board[x][y].faceUp, used ? 0 : 1) << x << "," << y;
            EXPECT_EQ(board[x][y].removed, used ? 0 : 1) << x << "," << y;
        }
}

TEST_F(BoardModel, ResetsInTheSameSecondRepeatTheDraws)
{
    resetBoard();
    const int first = std::rand();
    resetBoard();
    EXPECT_EQ(std::rand(), first);
}

} // namespace
