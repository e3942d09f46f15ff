// Start and Stop: deal a fresh board and, after a Start, run the game loop.
#include "game/screens/StartStop.h"

#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "game/board/FadingCards.h"
#include "game/board/KeyboardFocus.h"
#include "game/model/Board.h"
#include "game/model/Turns.h"
#include "game/play/Clock.h"
#include "game/play/ComputerTurn.h"
#include "game/play/Pause.h"
#include "game/play/SpokenPlay.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/sets/PictureSets.h"
#include "game/text/Speech.h"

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

// The faces the deal draws from. A player's set may have faces to make first: the window is
// answered and the input kept meanwhile.
int dealtFaceCount(bool shown)
{
    if (!dealMakesFaces())
        return dealFaceCount(shown);
    BusyInput busy;
    return dealFaceCount(shown, [](int, int) { answerWhileBusy(); });
}

} // namespace

void startStop()
{
    game.running = game.running == 0 ? 1 : 0;
    clearKeyboardFocus(); // every deal, Start or Stop, begins without it
    resetBoard();
    forgetFadingPairs();
    const int pairs = dealBoard(dealtFaceCount(game.running == 1));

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
    if (game.running == 1)
        speak(spokenGameStart(spokenSetupNow(), severalPlayers(turns), spokenSeatOf(turns, turns.current)));
    else
        speak(spokenGameStopped());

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
