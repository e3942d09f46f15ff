// Start and Stop: deal a fresh board and, after a Start, run the game loop.
#include "game/StartStop.h"

#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "game/Clock.h"
#include "game/KeyboardFocus.h"
#include "game/MainScreen.h"
#include "game/OwnPictureSets.h"
#include "game/model/Board.h"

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

    // A Stop is handled by a nested call from inside this loop; it clears `running`, and the
    // loop ends after one more tick.
    if (game.running == 1) {
        do {
            const bool tookEvent = handleMainEvent();
            clockTick();
            if (!tookEvent)
                waitForInput(millisecondsToNextSecond());
        } while (game.running == 1);
    }
}
