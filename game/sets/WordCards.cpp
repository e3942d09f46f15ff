// Drawing a picture set's words on plain cards.
#include "game/sets/WordCards.h"

#include "game/model/Layout.h"
#include "game/model/WordLines.h"
#include "game/sets/PictureSetStore.h"
#include "game/text/Labels.h"
#include "game/text/TextFonts.h"

#include <SDL_ttf.h>

#include <vector>

namespace {

// The game's font, from the small font's size down to where text stays readable.
constexpr int WORD_LARGEST_POINTS = 20;
constexpr int WORD_SMALLEST_POINTS = 9;
constexpr int WORD_MAX_LINES = 3;
constexpr int WORD_AREA_SIDE = 62; // inside the card's edge, with a little margin

// The lines of `text` at `points`, or none when they do not fit the card.
std::vector<std::string> linesAt(TTF_Font* font, const std::string& text)
{
    const auto measure = [font](const std::string& line) {
        int w = 0;
        int h = 0;
        return TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 ? w : WORD_AREA_SIDE + 1;
    };
    std::vector<std::string> lines = breakIntoLines(text, WORD_MAX_LINES, WORD_AREA_SIDE, measure);
    if (TTF_FontLineSkip(font) * static_cast<int>(lines.size()) > WORD_AREA_SIDE)
        lines.clear();
    return lines;
}

SDL_Surface* drawLines(TTF_Font* font, const std::vector<std::string>& lines)
{
    SDL_Surface* card = surfaceOf(plainCardTile());
    if (!card)
        return nullptr;
    const int skip = TTF_FontLineSkip(font);
    const int top = (CARD_TILE_SIDE - skip * static_cast<int>(lines.size())) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, lines[i].c_str(), selectedColour);
        if (!rendered)
            continue;
        SDL_Rect place{static_cast<Sint16>((CARD_TILE_SIDE - rendered->w) / 2),
                       static_cast<Sint16>(top + skip * static_cast<int>(i)), 0, 0};
        SDL_BlitSurface(rendered, nullptr, card, &place);
        SDL_FreeSurface(rendered);
    }
    return card;
}

} // namespace

SDL_Surface* makeWordCard(const std::string& text, std::string* problem)
{
    for (int points = WORD_LARGEST_POINTS; points >= WORD_SMALLEST_POINTS; --points) {
        // Quicksand, or Comfortaa for the letters Quicksand lacks (Cyrillic, Greek).
        TTF_Font* font = textFont(faceForText(text), points);
        if (!font) {
            *problem = "the game's font cannot be opened for word cards";
            return nullptr;
        }
        const std::vector<std::string> lines = linesAt(font, text);
        if (lines.empty())
            continue;
        SDL_Surface* card = drawLines(font, lines);
        if (!card)
            *problem = "no memory for its card";
        return card;
    }
    *problem = "too long to fit on a card even at the smallest size";
    return nullptr;
}
