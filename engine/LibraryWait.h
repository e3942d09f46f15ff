// Sleeping through the library's own blocking wait, where the game has no X connection of
// its own to sleep on (SDL 2 on a Wayland display, under sdl12-compat).
#pragma once

#include <cstdint>

// Whether the library has a wait of its own that sleeps: not the classic SDL 1.2, whose
// SDL_WaitEvent only polls every 10 ms and takes the event away, nor SDL 2 on a video driver
// that cannot wait (dummy).
bool libraryCanWait();
// Sleeps until an event is on its way or `timeoutMs` has passed (NO_DEADLINE: until an
// event), leaving the event for the next poll. Only where libraryCanWait().
void waitThroughLibrary(std::uint32_t timeoutMs);

// PAIRVANE_NO_X_WAIT=1 makes the loops sleep as they do without an X connection although
// they have one, so that the tests can run that path under a plain X server.
bool xWaitSwitchedOff();
