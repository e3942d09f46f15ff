// A found pair's fade as far as it has come: the pairs fading now, each step laid over their
// cells, and a fading card drawn again by a redraw that comes in the middle of its fade.
#pragma once

#include <SDL.h>

constexpr unsigned FADE_STEP_MS = 10;
constexpr int FADE_STEPS = 38; // alpha 0, 5, ... 185
constexpr int FADE_ALPHA_STEP = 5;

// Registers a pair's fade for as long as it runs, also when a test's seam throws out of it.
// Fades nest: a pair found during another's fade runs its own to the end first.
class FadeInProgress {
public:
    FadeInProgress(int x1, int y1, int x2, int y2);
    ~FadeInProgress();
    FadeInProgress(const FadeInProgress&) = delete;
    FadeInProgress& operator=(const FadeInProgress&) = delete;
    void stepLaid();
};

// Lays the background over the cell at the alpha of fade step `step`.
void layFadeStep(const SDL_Rect& cell, int step);

// Draws a found pair's card as its fade has left it so far, over the cell's background; draws
// nothing for a card that is not fading. The full redraw and the focus's repaint call it for
// every removed card, so that events handled during a fade never cut it short.
void drawFadingCard(int x, int y);
// A new deal: the fades still running finish over its cards, which are not theirs to draw.
void forgetFadingPairs();
