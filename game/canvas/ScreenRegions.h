// Regions of the screen: the background restored over one, and one shown on the display.
#pragma once

#include "game/model/Layout.h"

#include <SDL.h>

// Copies a rectangle of the background onto the screen, wiping what was drawn there: a
// card's cell, a modal screen's panel. The background's own alpha applies (a fade step).
void restoreRect(const SDL_Rect& rect);
// Copies a region of the background, edges included, onto the screen, wiping what was drawn
// there; returns its rectangle for the update that shows it.
SDL_Rect restoreRegion(const Region& region);
// Shows a rectangle of the screen on the display.
void updateRect(const SDL_Rect& rect);
