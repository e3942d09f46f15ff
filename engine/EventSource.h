// Where the program's loops take their events from, and how they sleep when there are none.
// Production polls SDL's queue; a test can feed its own events through the same path, so
// nested loops run as they really do.
#pragma once

#include <SDL.h>

#include <cstdint>

using EventPoll = int (*)(SDL_Event* event);

// Takes at most one event; 0 when none is waiting. Never blocks. Input wakes a resting audio
// device on its way, so that it is open by the time the effect it may cause plays.
int pollEvent(SDL_Event* event);
void setEventSource(EventPoll poll); // nullptr restores SDL_PollEvent

// Input that came while the game was too busy to act on it (making a picture set's pictures),
// kept in its order: pollEvent hands it back before anything the event source gives, to
// whichever loop polls next, the screen that was busy or the main screen after a deal. Kept
// events were taken from SDL's queue, so they came before anything still there; under a
// test's script (setEventSource) they come before the script's next steps too, as input
// the player gave during the work comes before what the player does after it. Bounded at
// KEPT_EVENTS_LIMIT: 64 presses and their releases, as many as a player means during a
// load; what comes past that (a held-down flood) is dropped, so memory stays bounded.
constexpr unsigned KEPT_EVENTS_LIMIT = 128;
// False when the event was dropped, the kept ones being at their bound. Safe from SDL's
// event filter, whichever thread it runs on.
bool keepEvent(const SDL_Event& event);
bool keptEventsWaiting();
void dropKeptEvents(); // for a fresh start of the state, in tests

// How long a loop rests on an empty queue where it can sleep neither on a display connection
// nor through the library's own wait: the dummy video driver, the classic library on a
// driver other than X11.
constexpr unsigned IDLE_WAIT_MS = 8;
// A loop with nothing due sleeps until input comes, with no timer at all.
constexpr std::uint32_t NO_DEADLINE = UINT32_MAX;

// Sleeps until the display connection has something to read or `timeoutMs` has passed
// (NO_DEADLINE: until input), never past the audio device's rest (see restSoundWhenSilent).
// A loop calls it only when its own last poll found nothing, never on another loop's result:
// a nested loop (a fade, a whole game) may have polled last. Everything drawn so far is
// shown first (see showPendingUpdates). An event that is already on its way, queued by SDL
// or read from the connection while drawing or showing, ends the wait at once. Without a
// connection it sleeps through the library's own wait (see LibraryWait.h), or where there is
// none rests IDLE_WAIT_MS through the wait seam.
void waitForInput(std::uint32_t timeoutMs);

// Show a part of the screen, or all of it, on the display. sdl12-compat shows a whole-screen
// update at once, but holds back a part-screen update that comes within about a frame of
// the one before and shows it only at its next event pump or SDL_Delay: a highlight, a
// focus move or a clock second drawn just before a sleep would stay off the screen until
// the next input. So every update goes through here, and showPendingUpdates, called before
// each sleep, shows what may be held back with a zero delay. The classic library shows every
// update as it is made.
void updateScreenPart(Sint32 x, Sint32 y, Uint32 w, Uint32 h);
// As updateScreenPart, for the clock's second, which a running game shows every second: it
// is shown without the main thread waiting for the X server's answer, so that the second
// costs one wake-up, not a second one for the answer. The classic library is asked for its
// asynchronous update, for this one call: the server reads the update from the screen's own
// pixels, so at worst it shows there what was drawn after it, which an update of its own then
// shows anyway. SDL 2 under sdl12-compat waits for the server at every update it shows,
// whatever is asked, so there the part goes straight into the window (see WindowPut.h), and
// the library is handed it with its next update, before it shows its own copy of the screen
// again. Where the library may still hold an update back, or the window cannot take the part
// as it is, the update is an ordinary one.
void updateScreenPartUnwaited(Sint32 x, Sint32 y, Uint32 w, Uint32 h);
void updateWholeScreen();
// Held for the length of a redraw that ends with updateWholeScreen: the part updates of the
// labels and the clock drawn on the way are left out. Each would cost a round trip to the
// display and show a half-drawn screen for a moment; the closing update shows them all.
class WholeScreenRedraw {
public:
    WholeScreenRedraw();
    ~WholeScreenRedraw();
    WholeScreenRedraw(const WholeScreenRedraw&) = delete;
    WholeScreenRedraw& operator=(const WholeScreenRedraw&) = delete;
};
void showPendingUpdates();
// A part update this soon after the one before may be held back. Generous: the library's
// frame is about 16 ms, and a part update that comes later is shown by the event pump
// each wait begins with, so the zero delay (which gives up the processor, one more wake-up)
// is spent only where it is needed.
constexpr Uint32 HELD_UPDATE_WINDOW_MS = 100;

// How a part goes straight into the window, replaceable so that a test can take it; nullptr
// restores the real one (putStraightIntoWindow). False: not put, the library shows it.
using WindowPut = bool (*)(Sint32 x, Sint32 y, Uint32 w, Uint32 h);
void setWindowPut(WindowPut put);

// The sleep itself, replaceable so a test can see the timeout each loop asks for. nullptr
// restores the real one.
using InputWait = void (*)(std::uint32_t timeoutMs);
void setInputWait(InputWait wait);
