// What the two modal screens share: the panel, the dimming they open with, and the keys and
// close request that work the same in both.
#include "game/ModalScreens.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "game/CardPictures.h"
#include "game/Entry.h"
#include "game/Pause.h"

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

void restorePanel()
{
    SDL_Rect source = panelRect;
    SDL_Rect place = panelRect;
    if (SDL_BlitSurface(background, &source, screen, &place) < 0)
        reportError("A blit failed.");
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
        SDL_WM_ToggleFullScreen(screen);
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

std::atomic<bool> busy{false};

int dropWhileBusy(const SDL_Event* event)
{
    if (!busy)
        return 1;
    switch (event->type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_KEYUP: return 0;
    default: return 1;
    }
}

} // namespace

BusyInput::BusyInput()
{
    // The classic library empties the queue when a filter is set, so it is set once, after
    // what is waiting has been answered, and asks the flag from then on.
    static bool filterSet = false;
    if (!filterSet) {
        answerWhileBusy();
        SDL_SetEventFilter(dropWhileBusy);
        filterSet = true;
    }
    busy = true;
}

BusyInput::~BusyInput() { busy = false; }

void answerWhileBusy()
{
    // SDL's queue and not the event source: a test's script holds the player's next moves
    // for the screen's own loop, and the work answers only the window meanwhile.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0)
        handleModalCommonEvent(event);
}
