// Where the program's loops take their events from, and how they sleep when there are none.
// Production polls SDL's queue; a test can feed its own events through the same path, so
// nested loops run as they really do.
#pragma once

#include <SDL.h>

#include <cstdint>

using EventPoll = int (*)(SDL_Event* event);

// Takes at most one event; 0 when none is waiting. Never blocks.
int pollEvent(SDL_Event* event);
void setEventSource(EventPoll poll); // nullptr restores SDL_PollEvent

// How long a loop rests on an empty queue where there is no display connection to sleep on:
// the dummy video driver, a driver other than X11.
constexpr unsigned IDLE_WAIT_MS = 8;
// The longest a loop with nothing due sleeps before it looks again. Every input wakes it at
// once, so this is only a safety net.
constexpr std::uint32_t INPUT_WAIT_MS = 1000;

// Sleeps until the display connection has something to read or `timeoutMs` has passed. A
// loop calls it only when its own last poll found nothing, never on another loop's result:
// a nested loop (a fade, a whole game) may have polled last. An event that is already on its
// way, queued by SDL or read from the connection while drawing, ends the wait at once.
// Without a connection it rests IDLE_WAIT_MS through the wait seam instead.
void waitForInput(std::uint32_t timeoutMs);
