// The keyboard focus's moves: the first arrow key only shows it, later ones move it one
// cell and stop at the edges of boards of every size.
#include "game/model/FocusMoves.h"

#include <gtest/gtest.h>

namespace {

struct Move {
    bool shown;
    FocusCell from;
    FocusStep step;
    int size;
    FocusCell to;
};

// clang-format off
const Move moves[] = {
    // shown  from     step              size  to
    // The first arrow key shows the focus on the top-left cell, whichever way it points.
    {false,  {0, 0},  FocusStep::Right,  4,    {0, 0}},
    {false,  {0, 0},  FocusStep::Down,   6,    {0, 0}},
    {false,  {3, 2},  FocusStep::Left,   4,    {0, 0}}, // a position left from the last game
    // One cell each way.
    {true,   {1, 1},  FocusStep::Right,  4,    {2, 1}},
    {true,   {1, 1},  FocusStep::Left,   4,    {0, 1}},
    {true,   {1, 1},  FocusStep::Down,   4,    {1, 2}},
    {true,   {1, 1},  FocusStep::Up,     4,    {1, 0}},
    // The edges hold it, on every board size, without wrapping.
    {true,   {0, 0},  FocusStep::Left,   2,    {0, 0}},
    {true,   {0, 0},  FocusStep::Up,     2,    {0, 0}},
    {true,   {1, 1},  FocusStep::Right,  2,    {1, 1}},
    {true,   {1, 1},  FocusStep::Down,   2,    {1, 1}},
    {true,   {3, 0},  FocusStep::Right,  4,    {3, 0}},
    {true,   {0, 3},  FocusStep::Down,   4,    {0, 3}},
    {true,   {5, 5},  FocusStep::Right,  6,    {5, 5}},
    {true,   {5, 5},  FocusStep::Down,   6,    {5, 5}},
    {true,   {4, 5},  FocusStep::Right,  6,    {5, 5}},
};
// clang-format on

TEST(FocusMoves, FirstKeyShowsTheTopLeftCellLaterKeysMoveOneCellAndStopAtTheEdge)
{
    for (const Move& m : moves) {
        const FocusCell to = stepFocus(m.shown, m.from, m.step, m.size);
        EXPECT_TRUE(to == m.to) << "shown " << m.shown << " from (" << m.from.x << "," << m.from.y
                                << ") step " << static_cast<int>(m.step) << " on " << m.size << ": got ("
                                << to.x << "," << to.y << ")";
    }
}

// Every card can be reached: a walk back and forth row by row visits every cell.
TEST(FocusMoves, ABackAndForthWalkReachesEveryCell)
{
    for (int size : {2, 4, 6}) {
        FocusCell at = stepFocus(false, {0, 0}, FocusStep::Down, size);
        bool seen[6][6] = {};
        for (int row = 0; row < size; ++row) {
            for (int i = 0; i < size; ++i) {
                seen[at.x][at.y] = true;
                at = stepFocus(true, at, row % 2 == 0 ? FocusStep::Right : FocusStep::Left, size);
            }
            at = stepFocus(true, at, FocusStep::Down, size);
        }
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                EXPECT_TRUE(seen[x][y]) << "size " << size << " cell " << x << "," << y;
        EXPECT_TRUE(at == (FocusCell{0, size - 1})) << "the walk ends at the bottom-left, size " << size;
    }
}

} // namespace
