// SDL events as the player's hardware would send them.
#include "support/Events.h"

#include "game/model/Board.h"

// Builds input events for scripts and tests by hand, without touching the SDL queue. A builder
// starts from a zeroed SDL_Event and sets just the fields its kind needs, so the others read as
// zero. Release and cell presses are made from pressEvent, so a change there reaches them too.
SDL_Event motionEvent(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    return e;
}

SDL_Event pressEvent(int x, int y, Uint8 button)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

SDL_Event releaseEvent(int x, int y, Uint8 button)
{
    SDL_Event e = pressEvent(x, y, button);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    return e;
}

SDL_Event keyEvent(SDLKey key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event quitEvent()
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

SDL_Event pressCell(Cell cell, Uint8 button)
{
    // Half a cell is added to reach the middle: column 2 gives boardOriginX plus two and a half
    // cells.
    return pressEvent(boardOriginX + CELL_SIZE * cell.x + CELL_SIZE / 2,
                      boardOriginY + CELL_SIZE * cell.y + CELL_SIZE / 2, button);
}
