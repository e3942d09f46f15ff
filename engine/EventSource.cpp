// The event source, and the sleep of the loops on the display connection.
#include "engine/EventSource.h"

#include "engine/BrovikEngine.h"
#include "engine/LibraryWait.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "engine/WindowPut.h"

#include <SDL_syswm.h>
#include <algorithm>
#include <climits>
#include <deque>
#include <mutex>
#include <poll.h>

namespace {

EventPoll currentPoll = SDL_PollEvent;
std::mutex keptLock;
std::deque<SDL_Event> kept; // under keptLock

bool takeKeptEvent(SDL_Event* event)
{
    std::lock_guard<std::mutex> hold(keptLock);
    if (kept.empty())
        return false;
    *event = kept.front();
    kept.pop_front();
    return true;
}
bool updateMayBeHeld = false;
int wholeRedrawDepth = 0;
Uint32 lastUpdateMs = 0;
// A part update the library may not have shown yet: sdl12-compat shows it from its own copy
// of the screen at its next event pump or delay, over anything put into the window past it.
bool libraryMayHoldAnUpdate = false;
// The part of the screen put straight into the window (the clock's second) and not handed
// to the library yet, as a rectangle around all of it; empty when there is none.
SDL_Rect putPastLibrary{0, 0, 0, 0};
WindowPut currentWindowPut = putStraightIntoWindow;

void noteUpdate(bool part)
{
    const Uint32 now = SDL_GetTicks();
    if (part && now - lastUpdateMs < HELD_UPDATE_WINDOW_MS)
        updateMayBeHeld = true;
    lastUpdateMs = now;
    libraryMayHoldAnUpdate = part;
}

// A pump shows what the library holds, unless it came within a frame of the update before.
void notePump()
{
    if (SDL_GetTicks() - lastUpdateMs >= HELD_UPDATE_WINDOW_MS)
        libraryMayHoldAnUpdate = false;
}

void addPutPastLibrary(Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    SDL_Rect part{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
    if (putPastLibrary.w == 0 || putPastLibrary.h == 0) {
        putPastLibrary = part;
        return;
    }
    const int left = std::min(putPastLibrary.x, part.x);
    const int top = std::min(putPastLibrary.y, part.y);
    const int right = std::max(putPastLibrary.x + putPastLibrary.w, part.x + part.w);
    const int bottom = std::max(putPastLibrary.y + putPastLibrary.h, part.y + part.h);
    putPastLibrary = SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top),
                              static_cast<Uint16>(right - left), static_cast<Uint16>(bottom - top)};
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
    notePump();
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
    const int taken = takeKeptEvent(event) ? 1 : currentPoll(event);
    notePump();
    if (taken && isInput(*event))
        wakeSoundDevice();
    // An uncovered or resized window may have another size or place by now (a resize always
    // uncovers the window): it is looked at again before the next put past the library.
    if (taken && (event->type == SDL_VIDEOEXPOSE || event->type == SDL_VIDEORESIZE))
        forgetWindowPutCheck();
    return taken;
}

void setEventSource(EventPoll poll) { currentPoll = poll ? poll : SDL_PollEvent; }

bool keepEvent(const SDL_Event& event)
{
    std::lock_guard<std::mutex> hold(keptLock);
    if (kept.size() >= KEPT_EVENTS_LIMIT)
        return false;
    kept.push_back(event);
    return true;
}

bool keptEventsWaiting()
{
    std::lock_guard<std::mutex> hold(keptLock);
    return !kept.empty();
}

void dropKeptEvents()
{
    std::lock_guard<std::mutex> hold(keptLock);
    kept.clear();
}

void waitForInput(std::uint32_t timeoutMs)
{
    // Kept input is input waiting: a loop that polled before it was kept does not sleep on it.
    if (keptEventsWaiting())
        return;
    currentInputWait(std::min(timeoutMs, restSoundWhenSilent()));
}

void setInputWait(InputWait wait) { currentInputWait = wait ? wait : sleepOnTheConnection; }

void setWindowPut(WindowPut put) { currentWindowPut = put ? put : putStraightIntoWindow; }

void updateScreenPart(Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    if (wholeRedrawDepth > 0)
        return;
    // The library shows its whole copy of the screen at every update: what went past it
    // comes first, or the window would go back to an older second.
    if (putPastLibrary.w && putPastLibrary.h) {
        SDL_UpdateRect(screen, putPastLibrary.x, putPastLibrary.y, putPastLibrary.w, putPastLibrary.h);
        putPastLibrary = SDL_Rect{0, 0, 0, 0};
    }
    SDL_UpdateRect(screen, x, y, w, h);
    noteUpdate(true);
}

void updateScreenPartUnwaited(Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    if (wholeRedrawDepth > 0)
        return;
    if (!libraryMayHoldAnUpdate && currentWindowPut(x, y, w, h)) {
        addPutPastLibrary(x, y, w, h);
        return;
    }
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
    putPastLibrary = SDL_Rect{0, 0, 0, 0};
}

void showPendingUpdates()
{
    if (!updateMayBeHeld)
        return;
    updateMayBeHeld = false;
    if (carriedBySdl2())
        SDL_Delay(0);
    libraryMayHoldAnUpdate = false;
}

WholeScreenRedraw::WholeScreenRedraw() { ++wholeRedrawDepth; }

WholeScreenRedraw::~WholeScreenRedraw() { --wholeRedrawDepth; }
