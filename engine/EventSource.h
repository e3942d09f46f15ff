// Where the program's loops take their events from. Production polls SDL's queue; a test
// can feed its own events through the same path, so nested loops run as they really do.
#pragma once

#include <SDL.h>

using EventPoll = int (*)(SDL_Event* event);

// Takes at most one event; 0 when none is waiting. Never blocks.
int pollEvent(SDL_Event* event);
void setEventSource(EventPoll poll); // nullptr restores SDL_PollEvent

// How long a loop rests when it found the queue empty.
constexpr unsigned IDLE_WAIT_MS = 8;

// Gives the processor back for a moment if the last poll found nothing, so an idle game
// does not keep a core busy. A waiting event is never delayed by it.
void idleWhenQueueEmpty();
