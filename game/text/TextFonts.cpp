// Choosing a font and a size for a text: which file has its letters, and how small a
// translation must be drawn to fit its label's place.
#include "game/text/TextFonts.h"

#include "game/model/Texts.h"
#include "game/model/Utf8Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <utility>

TTF_Font* largeFont = nullptr;
TTF_Font* mediumFont = nullptr;
TTF_Font* smallFont = nullptr;

TTF_Font* fontOf(FontSize size)
{
    switch (size) {
    case FontSize::Large: return largeFont;
    case FontSize::Small: return smallFont;
    default: return mediumFont;
    }
}

namespace {

// SDL_ttf 2.0 cannot say whether a font has a glyph, so FreeType is asked directly, on the
// same files, from the game's own thread.
FT_Face coverageFace(FontFace face)
{
    static FT_Library library = nullptr;
    static std::map<FontFace, FT_Face> faces;
    const auto found = faces.find(face);
    if (found != faces.end())
        return found->second;
    FT_Face opened = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0)
        library = nullptr;
    if (library &&
        FT_New_Face(library, face == FontFace::Latin ? LATIN_FONT_FILE : WIDE_FONT_FILE, 0, &opened) != 0)
        opened = nullptr;
    faces[face] = opened;
    return opened;
}

bool isAscii(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

int missingCount(FontFace face, const std::vector<char32_t>& points)
{
    FT_Face ft = coverageFace(face);
    if (!ft)
        return static_cast<int>(points.size()) + 1; // worse than any font that opened
    int missing = 0;
    for (char32_t point : points)
        if (point > U' ' && FT_Get_Char_Index(ft, point) == 0)
            ++missing;
    return missing;
}

int pointsOfScreenFont(TTF_Font* font)
{
    if (font && font == largeFont)
        return 40;
    if (font && font == mediumFont)
        return 32;
    if (font && font == smallFont)
        return 20;
    return 0;
}

} // namespace

FontFace faceForText(const std::string& text)
{
    if (isAscii(text))
        return FontFace::Latin;
    const std::vector<char32_t> points = codePoints(text);
    const int latin = missingCount(FontFace::Latin, points);
    if (latin == 0)
        return FontFace::Latin;
    return missingCount(FontFace::Wide, points) < latin ? FontFace::Wide : FontFace::Latin;
}

std::string lettersMissing(FontFace face, const std::string& text)
{
    std::string missing;
    FT_Face ft = coverageFace(face);
    const std::vector<char32_t> points = codePoints(text);
    std::size_t at = 0;
    for (char32_t point : points) {
        // The UTF-8 bytes of this code point, to name it in a message.
        std::size_t length = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
        if (point > U' ' && (!ft || FT_Get_Char_Index(ft, point) == 0))
            missing += text.substr(at, length);
        at += length;
    }
    return missing;
}

TTF_Font* textFont(FontFace face, int points)
{
    if (face == FontFace::Latin) {
        for (TTF_Font* font : {largeFont, mediumFont, smallFont})
            if (font && pointsOfScreenFont(font) == points)
                return font;
    }
    static std::map<std::pair<FontFace, int>, TTF_Font*> opened;
    const auto key = std::make_pair(face, points);
    const auto found = opened.find(key);
    if (found != opened.end())
        return found->second;
    TTF_Font* font = TTF_OpenFont(face == FontFace::Latin ? LATIN_FONT_FILE : WIDE_FONT_FILE, points);
    opened[key] = font;
    return font;
}

int textWidth(TTF_Font* font, const std::string& text)
{
    int w = 0;
    int h = 0;
    return font && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

FittedFont fitText(const std::string& text, TTF_Font* font, int room)
{
    const int nominal = pointsOfScreenFont(font);
    const FontFace face = faceForText(text);
    if (nominal == 0)
        return {font, 0};
    FittedFont fitted{nullptr, nominal};
    for (int points = nominal; points >= TEXT_FLOOR_POINTS; points -= TEXT_POINTS_STEP) {
        TTF_Font* candidate = textFont(face, points);
        if (!candidate)
            break;
        fitted = {candidate, points};
        if (room <= 0 || textWidth(candidate, text) <= room)
            return fitted;
    }
    // Too long even at the floor, or the face would not open: the smallest size found, else
    // the screen's own font.
    return fitted.font ? fitted : FittedFont{font, nominal};
}

SDL_Surface* renderFittedText(const std::string& text, TTF_Font* font, int room, SDL_Color colour)
{
    const FittedFont fitted = fitText(text, font, room);
    return fitted.font ? TTF_RenderUTF8_Blended(fitted.font, text.c_str(), colour) : nullptr;
}
