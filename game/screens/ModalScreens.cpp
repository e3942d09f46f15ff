// What the two modal screens share: the panel, the dimming they open with, and the keys and
// close request that work the same in both.
#include "game/screens/ModalScreens.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "game/canvas/GamePictures.h"
#include "game/canvas/ScreenRegions.h"
#include "game/play/Pause.h"
#include "game/start/Entry.h"
#include "game/text/Speech.h"

#include <atomic>

const SDL_Rect panelRect{static_cast<Sint16>(panelArea.left), static_cast<Sint16>(panelArea.top),
                         static_cast<Uint16>(panelArea.right - panelArea.left + 1),
                         static_cast<Uint16>(panelArea.bottom - panelArea.top + 1)};

constexpr Uint8 SHADE_ALPHA = 130;

void dimScreen()
{
    if (!shadeSurface)
        return;
    SDL_SetAlpha(shadeSurface, SDL_SRCALPHA, SHADE_ALPHA);
    SDL_Rect origin{0, 0, 0, 0};
    if (SDL_BlitSurface(shadeSurface, nullptr, screen, &origin) < 0)
        reportError("A blit failed.");
}

void restorePanel() { restoreRect(panelRect); }

namespace {

SpokenPlace modalPlace = SpokenPlace::MainScreen;

} // namespace

ModalPlace::ModalPlace(SpokenPlace place) : outer(modalPlace) { modalPlace = place; }
ModalPlace::~ModalPlace() { modalPlace = outer; }

void toggleFullScreen()
{
    SDL_WM_ToggleFullScreen(screen);
    speak(spokenFullScreen((screen->flags & SDL_FULLSCREEN) != 0));
}

bool handleModalCommonEvent(const SDL_Event& event)
{
    const bool key = event.type == SDL_KEYDOWN;
    // Minimised over a game: the pause starts when the screen closes and the game loop is
    // back.
    if (event.type == SDL_ACTIVEEVENT)
        pauseWhenHidden(event.active);
    if (event.type == SDL_QUIT || (key && event.key.keysym.sym == SDLK_q))
        quitGame();
    if (key && event.key.keysym.sym == SDLK_f) {
        toggleFullScreen();
        return true;
    }
    if (key && event.key.keysym.sym == SDLK_t) {
        switchSpeech(modalPlace);
        return true;
    }
    if (event.type == SDL_VIDEOEXPOSE) {
        updateWholeScreen(); // an uncovered window, as on the main screen
        return true;
    }
    return false;
}

bool takeModalEvent(SDL_Event* event, ModalKeyPress keyPress)
{
    if (!pollEvent(event)) {
        waitForInput(NO_DEADLINE);
        return false;
    }
    if (handleModalCommonEvent(*event))
        return false;
    keyPress(event);
    return true;
}

namespace {

std::atomic<int> busyDepth{0};

bool isKeptInput(Uint8 type)
{
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_MOUSEBUTTONDOWN ||
           type == SDL_MOUSEBUTTONUP;
}

// q and f go on to SDL's queue, where answerWhileBusy acts on them.
bool actsAtOnce(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_q || event.key.keysym.sym == SDLK_f);
}

int keepWhileBusy(const SDL_Event* event)
{
    if (busyDepth == 0)
        return 1;
    if (event->type == SDL_MOUSEMOTION)
        return 0;
    if (isKeptInput(event->type) && !actsAtOnce(*event)) {
        keepEvent(*event);
        return 0;
    }
    return 1;
}

// What waits in SDL's queue, taken without reading the display: what the filter let through,
// and what came before the work, which goes ahead of anything kept during it.
void answerQueuedEvents()
{
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0)
        if (!handleModalCommonEvent(event) && isKeptInput(event.type))
            keepEvent(event);
}

} // namespace

BusyInput::BusyInput()
{
    answerQueuedEvents();
    // The classic library empties the queue when a filter is set, so it is set once, on an
    // empty queue, and asks the depth from then on.
    static bool filterSet = false;
    if (!filterSet) {
        SDL_SetEventFilter(keepWhileBusy);
        filterSet = true;
    }
    ++busyDepth;
}

BusyInput::~BusyInput() { --busyDepth; }

void answerWhileBusy()
{
    // SDL's queue and not the event source: a test's script holds the player's next moves
    // for the loop after the work, and the work answers only the window meanwhile.
    answerQueuedEvents();
    SDL_PumpEvents();
    answerQueuedEvents();
}
