// The players box beside the clock in a game of several players.
#include "game/PlayersBox.h"

#include "engine/BrovikEngine.h"
#include "game/CardPictures.h"
#include "game/FramedMark.h"
#include "game/TextFonts.h"
#include "game/model/Turns.h"

#include <cstdio>

namespace {

void drawCentred(const char* text, TTF_Font* font, SDL_Color colour, const Region& slot, int y)
{
    // A translated seat name in the face that has its letters, smaller if it is wider than the
    // slot within the turn's frame.
    SDL_Surface* rendered =
        renderFittedText(text, font, slot.right - slot.left + 1 - 2 * FRAME_WIDTH, colour);
    if (!rendered) {
        reportError("A render failed.");
        return;
    }
    SDL_Rect place{static_cast<Sint16>(slot.left + (slot.right - slot.left + 1 - rendered->w) / 2),
                   static_cast<Sint16>(y), 0, 0};
    if (SDL_BlitSurface(rendered, nullptr, screen, &place) < 0)
        reportError("A blit failed.");
    SDL_FreeSurface(rendered);
}

// A frame, not only a colour, marks the turn, so that it shows to every eye: two tones like
// the keyboard focus's, the outer one the colour of the player's name, which stands out from
// the box's cream on both its sides.
void drawTurnFrame(const Region& slot, SDL_Color colour)
{
    const SDL_Rect outer{static_cast<Sint16>(slot.left), static_cast<Sint16>(slot.top),
                         static_cast<Uint16>(slot.right - slot.left + 1),
                         static_cast<Uint16>(slot.bottom - slot.top + 1)};
    drawFramedMark(outer, colour, TURN_FRAME_LIGHT);
}

} // namespace

void drawPlayersBox()
{
    restoreRegion(PLAYERS_BOX);
    for (int seat = 0; seat < turns.players; ++seat) {
        const Region slot = playersSlot(seat, turns.players);
        const bool current = seat == turns.current;
        const SDL_Color colour = current ? normalColour : selectedColour;
        if (current)
            drawTurnFrame(slot, colour);
        char pairs[16];
        std::snprintf(pairs, sizeof pairs, "%d", turns.pairs[seat]);
        drawCentred(seatName(turns, seat), smallFont, colour, slot, PLAYERS_NAME_Y);
        drawCentred(pairs, largeFont, colour, slot, PLAYERS_PAIRS_Y);
    }
}
