// The event source and the idle rest of the polling loops.
#include "engine/EventSource.h"

#include "engine/Platform.h"

namespace {
EventPoll currentPoll = SDL_PollEvent;
bool lastPollFoundNothing = false;
} // namespace

int pollEvent(SDL_Event* event)
{
    const int taken = currentPoll(event);
    lastPollFoundNothing = taken == 0;
    return taken;
}

void setEventSource(EventPoll poll) { currentPoll = poll ? poll : SDL_PollEvent; }

void idleWhenQueueEmpty()
{
    if (lastPollFoundNothing)
        waitMilliseconds(IDLE_WAIT_MS);
}
