// The texts a player reads: the lookups the game hands in, or the texts as written.
#include "game/model/Texts.h"

namespace {

const char* sameText(const char* text) { return text; }

const char* englishPlural(const char* singular, const char* plural, unsigned long count)
{
    return count == 1 ? singular : plural;
}

TextLookup textLookup = sameText;
PluralLookup pluralLookup = englishPlural;

} // namespace

void setTextLookups(TextLookup text, PluralLookup plural)
{
    textLookup = text ? text : sameText;
    pluralLookup = plural ? plural : englishPlural;
}

const char* translatedText(const char* text) { return textLookup(text); }

const char* translatedPlural(const char* singular, const char* plural, unsigned long count)
{
    return pluralLookup(singular, plural, count);
}

std::vector<char32_t> codePoints(const std::string& text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t point = extra == 3   ? lead & 0x07
                         : extra == 2 ? lead & 0x0F
                         : extra == 1 ? lead & 0x1F
                                      : lead;
        bool whole = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; whole && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            whole = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        if (!whole) {
            points.push_back(lead);
            ++i;
            continue;
        }
        points.push_back(point);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return points;
}
