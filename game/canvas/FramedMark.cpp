// The two-tone frame that marks where the player is.
#include "game/canvas/FramedMark.h"

#include "engine/BrovikEngine.h"

namespace {

// Draws the frame as two nested rings, each made of four filled strips, straight onto the screen
// surface; the second ring starts where the first one's line ends.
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
    const int w = outer.w - 2 * inset;
    const int h = outer.h - 2 * inset;
    const int t = FRAME_LINE_WIDTH;
    // A ring needs more than 6 pixels each way, or its strips would meet or overlap.
    if (w <= 2 * t || h <= 2 * t)
        return;
    fillRect(x, y, w, t, pixel);
    fillRect(x, y + h - t, w, t, pixel);
    // The sides fit between top and bottom: 68 pixels of a 74-pixel cell.
    fillRect(x, y + t, t, h - 2 * t, pixel);
    fillRect(x + w - t, y + t, t, h - 2 * t, pixel);
}

} // namespace

void drawFramedMark(const SDL_Rect& outer, SDL_Color outerLine, SDL_Color innerLine)
{
    drawRing(outer, 0, outerLine);
    drawRing(outer, FRAME_LINE_WIDTH, innerLine);
}
