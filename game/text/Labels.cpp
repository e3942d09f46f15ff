// Labels: the colours of the screens' texts, and a text drawn in its place.
#include "game/text/Labels.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "game/text/TextFonts.h"

// Texts are drawn onto the screen surface in one of two ways. drawLabel puts the background back,
// draws the text and shows it at once, leaving its rectangle in labelRect; drawCentredText only
// draws, so restoring and showing are left to its caller. Both report a failed render and draw
// nothing.
const SDL_Color normalColour{160, 0, 0, 255};
const SDL_Color hoverColour{183, 13, 165, 255};
const SDL_Color selectedColour{90, 10, 0, 255};

SDL_Rect labelRect{};

SDL_Color colourOf(TextColour colour)
{
    switch (colour) {
    case TextColour::Hover: return hoverColour;
    case TextColour::Selected: return selectedColour;
    default: return normalColour;
    }
}

void drawLabel(const char* text, SDL_Color colour, int x, int y, TTF_Font* font, int room)
{
    const FittedFont fitted = fitText(text, font, room);
    SDL_Surface* rendered = fitted.font ? TTF_RenderUTF8_Blended(fitted.font, text, colour) : nullptr;
    if (!rendered) {
        reportError("A render failed.");
        return;
    }
    // A smaller font moves down by half the height lost: from 40 rows to 30, y grows by 5.
    if (fitted.font != font && font)
        y += (TTF_FontHeight(font) - TTF_FontHeight(fitted.font)) / 2;
    // The height is unsigned, so a text of six rows or fewer gets 0 instead of wrapping round to a
    // huge box.
    labelRect = SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(rendered->w),
                         static_cast<Uint16>(rendered->h > 6 ? rendered->h - 6 : 0)};
    // The box is restored short of its bottom six rows; the text's descenders keep whatever
    // lies there, which is how labels have always looked when recoloured.
    SDL_Rect restore = labelRect;
    if (SDL_BlitSurface(background, &labelRect, screen, &restore) < 0)
        reportError("A blit failed.");
    labelRect.x = static_cast<Sint16>(x);
    labelRect.y = static_cast<Sint16>(y);
    // SDL writes the clipped size drawn back into labelRect, so the update below covers the text's
    // full height: 30 rows where only 24 were restored.
    if (SDL_BlitSurface(rendered, nullptr, screen, &labelRect) < 0)
        reportError("A blit failed.");
    updateScreenPart(labelRect.x, labelRect.y, labelRect.w, labelRect.h);
    SDL_FreeSurface(rendered);
}

bool drawCentredText(const char* text, TTF_Font* font, SDL_Color colour, int left, int width, int room, int y,
                     SDL_Rect* drawn)
{
    SDL_Surface* rendered = renderFittedText(text, font, room, colour);
    if (!rendered) {
        reportError("A render failed.");
        return false;
    }
    // The blit ignores the zero size and fills it in, which is how `drawn` gets its width and
    // height.
    SDL_Rect place{static_cast<Sint16>(centredX(left, width, rendered->w)), static_cast<Sint16>(y), 0, 0};
    if (SDL_BlitSurface(rendered, nullptr, screen, &place) < 0)
        reportError("A blit failed.");
    SDL_FreeSurface(rendered);
    if (drawn)
        *drawn = place;
    return true;
}
