// Pausing a game: the clock stands still and the board hides under a panel until the player
// goes on. Paused time counts for nothing.
#pragma once

#include <SDL.h>

// The p and Pause keys on the main screen during a game: go on when paused; otherwise ask
// for a pause, or take back one asked for that has not started yet.
void switchPause();
// Asks for a pause when the window is minimised during a game (SDL says the application is
// no longer active). Coming back does not go on: the player does.
void pauseWhenHidden(const SDL_ActiveEvent& event);
// Called by the game loop after each event. A pause starts only here, so one asked for
// during a fade starts when the fade is over (a miss's pause holds the key in the queue).
void startAskedPause();
// Shows the board as it was; the clock goes on from the moment it stood at, to the millisecond.
void goOn();
