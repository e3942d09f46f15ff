// A found pair's fade as far as it has come.
#include "game/board/FadingCards.h"

#include "engine/BrovikEngine.h"
#include "game/board/BoardCells.h"
#include "game/canvas/ScreenRegions.h"
#include "game/model/Board.h"

#include <vector>

namespace {

// The pairs fading now, the innermost last: a fade handles events at every step, and a full
// redraw one of them causes draws each pair as its fade has left it so far, so the fade runs
// to its end whatever comes. A pair faded over a board dealt since is left to the deal.
struct FadingPair {
    int x1, y1, x2, y2;
    int stepsLaid;
    bool onThisDeal;
};
std::vector<FadingPair> fadingPairs;

} // namespace

FadeInProgress::FadeInProgress(int x1, int y1, int x2, int y2)
{
    fadingPairs.push_back(FadingPair{x1, y1, x2, y2, 0, true});
}

FadeInProgress::~FadeInProgress() { fadingPairs.pop_back(); }

void FadeInProgress::stepLaid() { fadingPairs.back().stepsLaid += 1; }

void layFadeStep(const SDL_Rect& cell, int step)
{
    SDL_SetAlpha(background, SDL_SRCALPHA, static_cast<Uint8>(step * FADE_ALPHA_STEP));
    restoreRect(cell);
    // The background is see-through only for this blit: the events handled at the next step
    // may redraw the whole screen or close a modal screen, and those restores must paint the
    // background itself, not a faint layer over what was there.
    SDL_SetAlpha(background, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
}

void drawFadingCard(int x, int y)
{
    if (!board[x][y].removed)
        return;
    for (auto pair = fadingPairs.rbegin(); pair != fadingPairs.rend(); ++pair) {
        const bool here = (pair->x1 == x && pair->y1 == y) || (pair->x2 == x && pair->y2 == y);
        if (!here || !pair->onThisDeal)
            continue;
        // The steps are laid again one by one: each blends over what the one before left, so
        // this gives the very pixels the fade has drawn so far.
        const Card& card = board[x][y];
        drawCard(x, y, card.face, card.side);
        const SDL_Rect cell = cellRect(x, y);
        for (int step = 0; step < pair->stepsLaid; ++step)
            layFadeStep(cell, step);
        return;
    }
}

void forgetFadingPairs()
{
    for (FadingPair& pair : fadingPairs)
        pair.onThisDeal = false;
}
