// The computer's turns, timed from the game loop.
#include "game/play/ComputerTurn.h"

#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "game/model/ComputerPlayer.h"
#include "game/play/Play.h"

#include <algorithm>

namespace {

ComputerMemory memory;
// When its next card turns, on the wall clock; NO_MOVE while it waits for nothing.
constexpr std::int64_t NO_MOVE = -1;
std::int64_t nextMoveAt = NO_MOVE;

bool computerMayMove()
{
    return game.running == 1 && !game.paused && !game.pauseAsked && computerHasTurn(turns);
}

} // namespace

void startComputer()
{
    memory = startComputerMemory(turns.computerLevel, static_cast<std::uint64_t>(calendarSeconds()));
    nextMoveAt = NO_MOVE;
    // From the first deal on, the computer sees every card turned, whoever turns it.
    tellTurnedCards(noteTurnedCard);
}

void noteTurnedCard(int cellX, int cellY)
{
    if (turns.computerLevel > 0)
        seeCard(memory, BoardCell{cellX, cellY});
}

const ComputerMemory& computerMemory() { return memory; }

bool playComputerTurn()
{
    if (!computerMayMove()) {
        // A pause, a Stop or the person's turn: the next move is timed afresh.
        nextMoveAt = NO_MOVE;
        return false;
    }
    const std::int64_t now = wallClockMilliseconds();
    // A wall clock set back would hold the computer: a move further off than a whole wait
    // is timed afresh. So is one long overdue: the loop was held (a help or selection screen
    // was open), and the player should see the computer's card come, not find it there.
    if (nextMoveAt == NO_MOVE || nextMoveAt - now > COMPUTER_MOVE_MS || now - nextMoveAt > COMPUTER_MOVE_MS) {
        nextMoveAt = now + COMPUTER_MOVE_MS;
        return false;
    }
    if (now < nextMoveAt)
        return false;
    nextMoveAt = NO_MOVE;
    const BoardCell cell = game.oneCardUp ? chooseSecondCard(memory, board, boardSize,
                                                             BoardCell{game.firstCardX, game.firstCardY})
                                          : chooseFirstCard(memory, board, boardSize);
    if (cell.x < 0)
        return false;
    turnCard(cell.x, cell.y);
    return true;
}

std::uint32_t millisecondsToComputerMove()
{
    if (nextMoveAt == NO_MOVE)
        return NO_COMPUTER_MOVE;
    const std::int64_t left = nextMoveAt - wallClockMilliseconds();
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(left, 0, COMPUTER_MOVE_MS));
}
