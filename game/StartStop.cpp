// Start and Stop: deal a fresh board and, after a Start, run the game loop.
#include "game/StartStop.h"

#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "game/Clock.h"
#include "game/KeyboardFocus.h"
#include "game/MainScreen.h"
#include "game/OwnPictureSets.h"
#include "game/Pause.h"
#include "game/model/Board.h"

namespace {

// How long the game loop may sleep when nothing happens: to the clock's next second, or,
// paused, until input comes. Anything else the loop must do on time adds its deadline here.
std::uint32_t gameLoopWakeDeadline()
{
    if (game.paused)
        return NO_DEADLINE;
    return millisecondsToNextClockSecond();
}

} // namespace

void startStop()
{
    game.running = game.running == 0 ? 1 : 0;
    clearKeyboardFocus(); // every deal, Start or Stop, begins without it
    resetBoard();
    const int pairs = dealBoard(setFaceCount(iconSet));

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

    // A Stop is handled by a nested call from inside this loop; it clears `running`, and the
    // loop ends after that pass (whose tick finds no game to count).
    if (game.running == 1) {
        do {
            const bool tookEvent = handleMainEvent();
            startAskedPause();
            clockTick();
            if (!tookEvent)
                waitForInput(gameLoopWakeDeadline());
        } while (game.running == 1);
    }
}
