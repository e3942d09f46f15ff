// Pausing and going on.
#include "game/play/Pause.h"

#include "engine/Platform.h"
#include "game/model/Board.h"
#include "game/play/Clock.h"
#include "game/screens/MainScreen.h"
#include "game/text/Speech.h"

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
    // The count is brought up to the moment of pausing, so going on shows what was played.
    clockTick();
    game.paused = 1;
    game.pauseBegan = calendarMilliseconds();
    // At once, not at the next event: the player may be gone for long.
    drawMainScreen();
    speak(spokenPaused());
}

void goOn()
{
    game.paused = 0;
    // Not clamped: a calendar set back during the pause takes the pause's length with it, so
    // the count goes on from where it stood.
    game.pausedMilliseconds += calendarMilliseconds() - game.pauseBegan;
    drawMainScreen();
    speak(spokenGoingOn());
}
