// Which press each playing key stands for, screen by screen.
#include "game/screens/KeyboardKeys.h"

#include "engine/BrovikEngine.h"
#include "engine/Logo.h"
#include "game/board/KeyboardFocus.h"
#include "game/model/Layout.h"

namespace {

// Turns keys into the middle point of the control they stand for, so the code that handles mouse
// presses does the work. findMainKeyPress only reports a point, which its caller passes on as a
// press, while pressForHelpKey overwrites the event itself.
void centreOf(const Region& region, int* x, int* y)
{
    *x = (region.left + region.right) / 2;
    *y = (region.top + region.bottom) / 2;
}

bool isEnter(SDLKey key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

// 0, 1 or 2 for the keys 1 to 3 of either row; -1 for any other key.
int digitChoice(SDLKey key)
{
    switch (key) {
    case SDLK_1:
    case SDLK_KP1: return 0;
    case SDLK_2:
    case SDLK_KP2: return 1;
    case SDLK_3:
    case SDLK_KP3: return 2;
    default: return -1;
    }
}

void makePress(SDL_Event* event, const Region& region)
{
    int x = 0;
    int y = 0;
    centreOf(region, &x, &y);
    // Built in a zeroed event of its own and copied over whole, so nothing of the key event stays
    // in the union.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = static_cast<Uint16>(x);
    press.button.y = static_cast<Uint16>(y);
    *event = press;
}

} // namespace

// Writes x and y only when it returns true.
bool findMainKeyPress(SDLKey key, int* x, int* y)
{
    const bool running = game.running != 0;
    static const MainControl sizes[] = {MainControl::Small, MainControl::Medium, MainControl::Large};
    // The digit indexes sizes directly: key 2 gives 1, which is Medium. The order of the array
    // must match digitChoice.
    const int size = digitChoice(key);
    if (size >= 0) {
        if (running)
            return false;
        centreOf(mainEntry(sizes[size]).press, x, y);
        return true;
    }
    // The logoIconY test keeps the point below the icon's top edge: with the edge at SCREEN_HEIGHT
    // - 2, y becomes SCREEN_HEIGHT - 1; one row lower, y would be the edge itself.
    if (key == SDLK_l) {
        // The middle of the icon's hot area, which lies right of x 0 and below its top edge.
        if (running || logoHotWidth <= 0 || logoIconY >= SCREEN_HEIGHT - 1)
            return false;
        *x = (logoHotWidth - 1) / 2;
        *y = (logoIconY + SCREEN_HEIGHT) / 2;
        return true;
    }
    if (key == SDLK_SPACE || isEnter(key)) {
        if (!keyboardFocusShown())
            return false;
        const FocusCell cell = keyboardFocusCell();
        *x = boardOriginX + CELL_SIZE * cell.x + CELL_SIZE / 2;
        *y = boardOriginY + CELL_SIZE * cell.y + CELL_SIZE / 2;
        return true;
    }
    return false;
}

void pressForHelpKey(SDL_Event* event)
{
    if (event->type != SDL_KEYDOWN)
        return;
    const SDLKey key = event->key.keysym.sym;
    // Close is the starting value, so Return and Escape need no branch: they merely pass the last
    // test, which turns other keys away.
    HelpButton button = HelpButton::Close;
    if (key == SDLK_RIGHT || key == SDLK_PAGEDOWN || key == SDLK_SPACE)
        button = HelpButton::Next;
    else if (key == SDLK_LEFT || key == SDLK_PAGEUP)
        button = HelpButton::Prev;
    else if (!isEnter(key) && key != SDLK_ESCAPE)
        return;
    makePress(event, helpButtons[static_cast<int>(button)].area);
}
