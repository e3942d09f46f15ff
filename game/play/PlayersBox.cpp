// The players box beside the clock in a game of several players.
#include "game/play/PlayersBox.h"

#include "engine/BrovikEngine.h"
#include "game/canvas/FramedMark.h"
#include "game/canvas/ScreenRegions.h"
#include "game/model/Turns.h"
#include "game/text/Labels.h"
#include "game/text/TextFonts.h"

#include <cstdio>

namespace {

// A translated seat name in the face that has its letters, smaller if it is wider than the slot
// within the turn's frame.
void drawCentred(const char* text, TTF_Font* font, SDL_Color colour, const Region& slot, int y)
{
    const int width = slot.right - slot.left + 1;
    drawCentredText(text, font, colour, slot.left, width, width - 2 * FRAME_WIDTH, y);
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
