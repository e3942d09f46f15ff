// Start and Stop: deal a fresh board and, after a Start, run the game loop.
#include "game/StartStop.h"

#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "game/Clock.h"
#include "game/ComputerTurn.h"
#include "game/KeyboardFocus.h"
#include "game/MainScreen.h"
#include "game/OwnPictureSets.h"
#include "game/Pause.h"
#include "game/Play.h"
#include "game/model/Board.h"
#include "game/model/Turns.h"

#include <algorithm>

namespace {

// How long the game loop may sleep when nothing happens: to the clock's next second or the
// computer's next card, whichever comes first, or, paused, until input comes. Anything else
// the loop must do on time adds its deadline here.
std::uint32_t gameLoopWakeDeadline()
{
    if (game.paused)
        return NO_DEADLINE;
    return std::min(millisecondsToNextClockSecond(), millisecondsToComputerMove());
}

} // namespace

void startStop()
{
    game.running = game.running == 0 ? 1 : 0;
    clearKeyboardFocus(); // every deal, Start or Stop, begins without it
    resetBoard();
    forgetFadingPairs();
    const int pairs = dealBoard(dealFaceCount(game.running == 1));

    game.oneCardUp = 0;
    game.misses = 0;
    game.pairsLeft = pairs;
    game.hits = 0;
    game.elapsedSeconds = 0;
    game.startTime = calendarSeconds();
    game.congratsShown = 0;
    game.paused = 0;
    game.pauseAsked = 0;
    game.pausedMilliseconds = 0;
    turns = startTurns(game.playersChoice);
    startComputer();

    // A Stop is handled by a nested call from inside this loop; it clears `running`, and the
    // loop ends after that pass (whose tick finds no game to count).
    if (game.running == 1) {
        do {
            const bool tookEvent = handleMainEvent();
            startAskedPause();
            const bool moved = playComputerTurn();
            clockTick();
            if (!tookEvent && !moved)
                waitForInput(gameLoopWakeDeadline());
        } while (game.running == 1);
    }
}
