// The notes of the selection screen beside its rows: text cut to end inside the panel, and
// the loading note that moves on while a picture set's pictures are made.
#include "game/screens/SelectionNotes.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "game/model/Layout.h"
#include "game/model/SelectionPages.h"
#include "game/model/Texts.h"
#include "game/screens/ModalScreens.h"
#include "game/text/Labels.h"
#include "game/text/TextFonts.h"

#include <cstdio>

namespace {

constexpr Uint32 LOADING_DOT_MS = 250;
constexpr Uint32 LOADING_DOTS = 3;

} // namespace

void blitText(SDL_Surface* text, int x, int y)
{
    SDL_Rect place{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    if (SDL_BlitSurface(text, nullptr, screen, &place) < 0)
        reportError("A blit failed.");
}

void drawNote(std::string text, SDL_Color colour, int x, int y, bool shrinks)
{
    const int room = NOTE_RIGHT_END - x;
    TTF_Font* font = fitText(text, smallFont, shrinks ? room : 0).font;
    int w = 0;
    int h = 0;
    bool cut = false;
    while (!text.empty() && TTF_SizeUTF8(font, (text + (cut ? "\xE2\x80\xA6" : "")).c_str(), &w, &h) == 0 &&
           w > room) {
        // Back to the start of the last character.
        do
            text.pop_back();
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80);
        if (!text.empty())
            text.pop_back();
        cut = true;
    }
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, (text + (cut ? "\xE2\x80\xA6" : "")).c_str(), colour);
    if (!rendered) {
        reportError("A render failed.");
        return;
    }
    blitText(rendered, x, y);
    SDL_FreeSurface(rendered);
}

void showLoading(LoadingNote& note, int done, int total)
{
    answerWhileBusy();
    char loading[128];
    // TRANSLATORS: an own picture set's pictures being read: "Loading 3 of 20".
    std::snprintf(loading, sizeof loading, _("Loading %d of %d"), done + 1 > total ? total : done + 1, total);
    const std::string text = loading + std::string(SDL_GetTicks() / LOADING_DOT_MS % (LOADING_DOTS + 1), '.');
    if (text == note.shown)
        return;
    note.shown = text;
    const int y = sampleRows[note.row].markerY;
    SDL_Rect area{SELECTED_MARKER_X, static_cast<Sint16>(y),
                  static_cast<Uint16>(NOTE_RIGHT_END - SELECTED_MARKER_X),
                  static_cast<Uint16>(NAME_BELOW_MARKER)};
    SDL_Rect place = area;
    if (SDL_BlitSurface(background, &area, screen, &place) < 0)
        reportError("A blit failed.");
    drawNote(text, selectedColour, SELECTED_MARKER_X, y, true);
    // Shown now: the loading does not sleep in between, where a held update would show.
    updateScreenPart(area.x, area.y, area.w, area.h);
    showPendingUpdates();
}
