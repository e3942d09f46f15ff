// Card pictures, text colours and fonts, and drawing a card into its cell.
#include "game/CardPictures.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "game/OwnPictureSets.h"

// Holds the shared pictures, fonts and colours, and paints cells by blitting onto the screen
// surface. Wiping copies from the background at the same coordinates, so the two surfaces must
// line up. Painting alone shows nothing: a separate update, such as updateRect, must follow it.
IconSet iconSets[ICON_SET_COUNT] = {};
SDL_Surface* digitPictures[10] = {};

const SDL_Color normalColour{160, 0, 0, 255};
const SDL_Color hoverColour{183, 13, 165, 255};
const SDL_Color selectedColour{90, 10, 0, 255};

// Null until the fonts are loaded, and fontOf passes that null on.
TTF_Font* largeFont = nullptr;
TTF_Font* mediumFont = nullptr;
TTF_Font* smallFont = nullptr;
SDL_Surface* shadeSurface = nullptr;

SDL_Color colourOf(TextColour colour)
{
    switch (colour) {
    case TextColour::Hover: return hoverColour;
    case TextColour::Selected: return selectedColour;
    default: return normalColour;
    }
}

TTF_Font* fontOf(FontSize size)
{
    switch (size) {
    case FontSize::Large: return largeFont;
    case FontSize::Small: return smallFont;
    default: return mediumFont;
    }
}

SDL_Rect cellRect(int cellX, int cellY)
{
    return SDL_Rect{static_cast<Sint16>(boardOriginX + CELL_SIZE * cellX),
                    static_cast<Sint16>(boardOriginY + CELL_SIZE * cellY), CELL_SIZE, CELL_SIZE};
}

void restoreCell(SDL_Rect cell)
{
    SDL_Rect place = cell;
    if (SDL_BlitSurface(background, &cell, screen, &place) < 0)
        reportError("A blit failed.");
}

SDL_Rect restoreRegion(const Region& region)
{
    // Both edges belong to the region, hence the + 1: left 10 and right 19 give a width of 10.
    SDL_Rect area{static_cast<Sint16>(region.left), static_cast<Sint16>(region.top),
                  static_cast<Uint16>(region.right - region.left + 1),
                  static_cast<Uint16>(region.bottom - region.top + 1)};
    // SDL writes the clipped rectangle back into the destination, so a copy keeps the returned
    // area whole.
    SDL_Rect place = area;
    if (SDL_BlitSurface(background, &area, screen, &place) < 0)
        reportError("A blit failed.");
    return area;
}

void updateRect(const SDL_Rect& rect) { updateScreenPart(rect.x, rect.y, rect.w, rect.h); }

void drawCard(int cellX, int cellY, int picture, int side)
{
    SDL_Surface* face = cardPicture(iconSet, picture, side);
    // Without a picture the cell keeps what it showed before.
    if (!face)
        return;
    SDL_Rect source{0, 0, CELL_SIZE, CELL_SIZE};
    SDL_Rect place = cellRect(cellX, cellY);
    if (SDL_BlitSurface(face, &source, screen, &place) < 0)
        reportError("A blit failed.");
}
