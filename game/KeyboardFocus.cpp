// The keyboard focus: its cell, the arrow keys that move it and the frame that shows it.
#include "game/KeyboardFocus.h"

#include "engine/BrovikEngine.h"
#include "engine/Logo.h"
#include "game/CardPictures.h"

namespace {

bool focusShown = false;
FocusCell focus{0, 0};

void fillRect(int x, int y, int w, int h, Uint32 colour)
{
    SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
    SDL_FillRect(screen, &rect, colour);
}

void drawRing(const SDL_Rect& outer, int inset, SDL_Color colour)
{
    const Uint32 pixel = SDL_MapRGB(screen->format, colour.r, colour.g, colour.b);
    const int x = outer.x + inset;
    const int y = outer.y + inset;
    const int side = outer.w - 2 * inset;
    fillRect(x, y, side, FOCUS_RING_WIDTH, pixel);
    fillRect(x, y + side - FOCUS_RING_WIDTH, side, FOCUS_RING_WIDTH, pixel);
    fillRect(x, y + FOCUS_RING_WIDTH, FOCUS_RING_WIDTH, side - 2 * FOCUS_RING_WIDTH, pixel);
    fillRect(x + side - FOCUS_RING_WIDTH, y + FOCUS_RING_WIDTH, FOCUS_RING_WIDTH, side - 2 * FOCUS_RING_WIDTH,
             pixel);
}

void drawFrame(FocusCell cell)
{
    const SDL_Rect rect = cellRect(cell.x, cell.y);
    drawRing(rect, 0, FOCUS_LIGHT);
    drawRing(rect, FOCUS_RING_WIDTH, FOCUS_DARK);
}

// The cell as a full redraw paints it: the background, and the card unless it is gone.
void paintCell(FocusCell cell)
{
    restoreCell(cellRect(cell.x, cell.y));
    const Card& card = board[cell.x][cell.y];
    if (!card.removed)
        drawCard(cell.x, cell.y, card.faceUp ? card.face : 0, card.side);
}

void updateCell(FocusCell cell) { updateRect(cellRect(cell.x, cell.y)); }

bool stepOfKey(SDLKey key, FocusStep* step)
{
    switch (key) {
    case SDLK_LEFT: *step = FocusStep::Left; return true;
    case SDLK_RIGHT: *step = FocusStep::Right; return true;
    case SDLK_UP: *step = FocusStep::Up; return true;
    case SDLK_DOWN: *step = FocusStep::Down; return true;
    default: return false;
    }
}

} // namespace

bool keyboardFocusShown() { return focusShown && game.running != 0 && game.paused == 0; }

FocusCell keyboardFocusCell() { return focus; }

void clearKeyboardFocus()
{
    focusShown = false;
    focus = FocusCell{0, 0};
}

bool moveKeyboardFocus(SDLKey key)
{
    FocusStep step = FocusStep::Left;
    if (!stepOfKey(key, &step))
        return false;
    // Like the board's presses: nothing while no game runs, the game is paused or the big
    // logo swallows them.
    if (game.running == 0 || game.paused || logoShown)
        return true;
    const FocusCell to = stepFocus(keyboardFocusShown(), focus, step, boardSize);
    if (keyboardFocusShown() && to == focus)
        return true; // at the edge: nothing to repaint
    const bool wasShown = keyboardFocusShown();
    const FocusCell from = focus;
    focus = to;
    focusShown = true;
    if (wasShown) {
        paintCell(from);
        updateCell(from);
    }
    drawFrame(focus);
    updateCell(focus);
    return true;
}

void drawKeyboardFocusOver(int cellX, int cellY)
{
    if (keyboardFocusShown() && focus.x == cellX && focus.y == cellY)
        drawFrame(focus);
}

void drawKeyboardFocus()
{
    if (keyboardFocusShown())
        drawFrame(focus);
}
