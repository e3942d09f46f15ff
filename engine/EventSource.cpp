// The event source, and the sleep of the loops on the display connection.
#include "engine/EventSource.h"

#include "engine/BrovikEngine.h"
#include "engine/LibraryWait.h"
#include "engine/Platform.h"
#include "engine/Sound.h"

#include <SDL_syswm.h>
#include <algorithm>
#include <climits>
#include <poll.h>

namespace {

EventPoll currentPoll = SDL_PollEvent;
bool updateMayBeHeld = false;
int wholeRedrawDepth = 0;
Uint32 lastUpdateMs = 0;

void noteUpdate(bool part)
{
    const Uint32 now = SDL_GetTicks();
    if (part && now - lastUpdateMs < HELD_UPDATE_WINDOW_MS)
        updateMayBeHeld = true;
    lastUpdateMs = now;
}

// The X server connection's descriptor, or -1 when the video driver has none. Looked up on
// every wait: it is cheap, and a window opened again after SDL_Quit has a new connection.
int displayConnection()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || xWaitSwitchedOff())
        return -1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return -1;
    return ConnectionNumber(info.info.x11.display);
}

// Drawing can make Xlib read the connection while it waits for a reply, and keep the events
// it found in its own queue: the descriptor then has nothing to read although input waits.
// Pumping moves them into SDL's queue, where a look finds them.
bool eventOnItsWay()
{
    SDL_PumpEvents();
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

void sleepOnTheConnection(std::uint32_t timeoutMs)
{
    showPendingUpdates();
    const int connection = displayConnection();
    if (connection < 0 && !libraryCanWait()) {
        waitMilliseconds(IDLE_WAIT_MS);
        return;
    }
    // Showing the frame can itself read input off the connection; it is taken from there.
    // The library's wait would not see it either once sdl12-compat has moved it to its own
    // queue.
    if (eventOnItsWay())
        return;
    if (connection < 0) {
        waitThroughLibrary(timeoutMs);
        return;
    }
    pollfd readable{connection, POLLIN, 0};
    // A signal ends the sleep early (SDL turns SIGINT and SIGTERM into a quit event), and so
    // does an error: the loop polls again either way.
    poll(&readable, 1,
         timeoutMs == NO_DEADLINE ? -1 : static_cast<int>(std::min<std::uint32_t>(timeoutMs, INT_MAX)));
}

InputWait currentInputWait = sleepOnTheConnection;

// What may make an effect soon: the audio device opens for it already.
bool isInput(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_KEYDOWN: return true;
    // The pointer or the keyboard coming to the window.
    case SDL_ACTIVEEVENT: return event.active.gain != 0;
    default: return false;
    }
}

} // namespace

int pollEvent(SDL_Event* event)
{
    const int taken = currentPoll(event);
    if (taken && isInput(*event))
        wakeSoundDevice();
    return taken;
}

void setEventSource(EventPoll poll) { currentPoll = poll ? poll : SDL_PollEvent; }

void waitForInput(std::uint32_t timeoutMs) { currentInputWait(std::min(timeoutMs, restSoundWhenSilent())); }

void setInputWait(InputWait wait) { currentInputWait = wait ? wait : sleepOnTheConnection; }

void updateScreenPart(Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    if (wholeRedrawDepth > 0)
        return;
    SDL_UpdateRect(screen, x, y, w, h);
    noteUpdate(true);
}

void updateScreenPartUnwaited(Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    // The classic library reads the flag at the update only, and only when the screen is the
    // display's own image (on a display of another depth it updates from a copy and waits);
    // it goes again at once, or every later drawing would lock the screen and wait there.
    const Uint32 flags = screen->flags;
    if (!carriedBySdl2())
        screen->flags |= SDL_ASYNCBLIT;
    updateScreenPart(x, y, w, h);
    screen->flags = flags;
}

void updateWholeScreen()
{
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    noteUpdate(false);
}

void showPendingUpdates()
{
    if (!updateMayBeHeld)
        return;
    updateMayBeHeld = false;
    if (carriedBySdl2())
        SDL_Delay(0);
}

WholeScreenRedraw::WholeScreenRedraw() { ++wholeRedrawDepth; }

WholeScreenRedraw::~WholeScreenRedraw() { --wholeRedrawDepth; }
