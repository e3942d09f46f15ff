// Cases the monkey found, kept as small scripted games.
#include "engine/Platform.h"
#include "game/board/FadingCards.h"
#include "game/model/Board.h"
#include "support/Expected.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The two pairs of a 2 x 2 deal made in the pinned second; every Start in that second deals
// the same board.
std::pair<std::pair<Cell, Cell>, std::pair<Cell, Cell>> foreseeSmallDeal()
{
    setBoardSize(2);
    dealBoard();
    std::vector<Cell> byFace[FACES_PER_SET + 1];
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            byFace[board[x][y].face].push_back(Cell{x, y});
    resetBoard();
    std::vector<std::pair<Cell, Cell>> pairs;
    for (const auto& cells : byFace)
        if (cells.size() == 2)
            pairs.emplace_back(cells[0], cells[1]);
    return {pairs.at(0), pairs.at(1)};
}

void appendIdle(std::vector<ScriptStep>& steps, int count)
{
    for (int i = 0; i < count; ++i)
        steps.push_back(keyEvent(SDLK_a, false));
}

long fadePauses() { return std::count(recordedWaits.begin(), recordedWaits.end(), expected::FADE_STEP_MS); }

class OutlivedFade : public GameTest {};

// A pair found, then Stop and Start while it fades: the new game runs inside the fade and is
// played to its end there. When the old pair's fade ends, the count it lowers belongs to the
// finished game and must not go below zero.
TEST_F(OutlivedFade, AFinishedGameKeepsItsPairCountAtZero)
{
    const auto [a, b] = foreseeSmallDeal();
    std::vector<ScriptStep> steps{keyEvent(SDLK_s), pressCell(a.first), pressCell(a.second)};
    steps.push_back(keyEvent(SDLK_s)); // fade step 1: Stop
    steps.push_back(keyEvent(SDLK_s)); // fade step 2: Start, a game loop inside the fade
    steps.push_back(pressCell(a.first));
    steps.push_back(pressCell(a.second));
    appendIdle(steps, expected::FADE_STEPS);
    steps.push_back(pressCell(b.first));
    steps.push_back(pressCell(b.second));
    appendIdle(steps, expected::FADE_STEPS);
    steps.push_back(ScriptStep([] {
        EXPECT_EQ(game.running, 0);
        EXPECT_EQ(game.congratsShown, 1);
        EXPECT_EQ(game.pairsLeft, 0);
        EXPECT_EQ(fadePauses(), 2 + 2 * expected::FADE_STEPS) << "the first pair is still fading";
    }));
    appendIdle(steps, expected::FADE_STEPS - 2 + 5);
    runScript(std::move(steps));

    EXPECT_EQ(fadePauses(), 3 * expected::FADE_STEPS) << "every fade ran to its end";
    EXPECT_EQ(game.pairsLeft, 0);
    EXPECT_EQ(game.running, 0);
    EXPECT_EQ(game.congratsShown, 1);
}

} // namespace
