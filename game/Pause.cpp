// Pausing and going on.
#include "game/Pause.h"

#include "engine/Platform.h"
#include "game/MainScreen.h"
#include "game/model/Board.h"

void switchPause()
{
    if (game.running == 0)
        return;
    if (game.paused)
        goOn();
    else
        game.pauseAsked = game.pauseAsked ? 0 : 1;
}

void pauseWhenHidden(const SDL_ActiveEvent& event)
{
    if (game.running != 0 && !game.paused && event.gain == 0 && (event.state & SDL_APPACTIVE))
        game.pauseAsked = 1;
}

void startAskedPause()
{
    if (!game.pauseAsked)
        return;
    game.pauseAsked = 0;
    if (game.running == 0 || game.paused)
        return;
    game.paused = 1;
    // At once, not at the next event: the player may be gone for long.
    drawMainScreen();
}

void goOn()
{
    game.paused = 0;
    game.startTime = calendarSeconds() - game.elapsedSeconds;
    drawMainScreen();
}
