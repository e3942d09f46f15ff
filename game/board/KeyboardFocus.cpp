// The keyboard focus: its cell, the arrow keys that move it and the frame that shows it.
#include "game/board/KeyboardFocus.h"

#include "engine/BrovikEngine.h"
#include "engine/Logo.h"
#include "game/board/BoardCells.h"
#include "game/board/FadingCards.h"
#include "game/board/SpokenBoard.h"
#include "game/canvas/FramedMark.h"
#include "game/canvas/ScreenRegions.h"
#include "game/text/Speech.h"

namespace {

bool focusShown = false;
FocusCell focus{0, 0};

void drawFrame(FocusCell cell) { drawFramedMark(cellRect(cell.x, cell.y), FOCUS_LIGHT, FOCUS_DARK); }

// The cell as a full redraw paints it: the background, and the card unless it is gone or
// what its fade has left of it.
void paintCell(FocusCell cell)
{
    restoreRect(cellRect(cell.x, cell.y));
    const Card& card = board[cell.x][cell.y];
    if (!card.removed)
        drawCard(cell.x, cell.y, card.faceUp ? card.face : 0, card.side);
    else
        drawFadingCard(cell.x, cell.y);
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
    // Said at the edge too: the player hears they are still there.
    speak(spokenCellAt(to.x, to.y));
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
