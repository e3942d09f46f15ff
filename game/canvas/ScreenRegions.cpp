// Regions of the screen: the background restored over one, and one shown on the display.
#include "game/canvas/ScreenRegions.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"

void restoreRect(const SDL_Rect& rect)
{
    SDL_Rect source = rect;
    SDL_Rect place = rect;
    if (SDL_BlitSurface(background, &source, screen, &place) < 0)
        reportError("A blit failed.");
}

SDL_Rect restoreRegion(const Region& region)
{
    const SDL_Rect area{static_cast<Sint16>(region.left), static_cast<Sint16>(region.top),
                        static_cast<Uint16>(region.right - region.left + 1),
                        static_cast<Uint16>(region.bottom - region.top + 1)};
    restoreRect(area);
    return area;
}

void updateRect(const SDL_Rect& rect) { updateScreenPart(rect.x, rect.y, rect.w, rect.h); }
