// The texts a player reads: the lookups the game hands in, or the texts as written.
#include "game/model/Texts.h"

#include "game/model/TranslationChecks.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

const char* sameText(const char* text) { return text; }

const char* englishPlural(const char* singular, const char* plural, unsigned long count)
{
    return count == 1 ? singular : plural;
}

TextLookup textLookup = sameText;
PluralLookup pluralLookup = englishPlural;

// Each translation's verdict, by the English text and the translation itself, so a text is
// checked once whatever the number of calls, and a language chosen anew is checked anew.
std::mutex verdictsLock;
std::unordered_map<std::string, bool> verdicts;

template <typename Check> bool checkedOnce(std::string key, const char* translation, Check check)
{
    key += '\0';
    key += translation;
    const std::lock_guard<std::mutex> lock(verdictsLock);
    const auto known = verdicts.find(key);
    if (known != verdicts.end())
        return known->second;
    const bool fits = check();
    verdicts.emplace(std::move(key), fits);
    return fits;
}

} // namespace

void setTextLookups(TextLookup text, PluralLookup plural)
{
    textLookup = text ? text : sameText;
    pluralLookup = plural ? plural : englishPlural;
}

const char* translatedText(const char* text)
{
    const char* translation = textLookup(text);
    if (translation == text || !translation)
        return text;
    return checkedOnce(text, translation, [&] { return translationFits(text, translation); }) ? translation
                                                                                              : text;
}

const char* translatedPlural(const char* singular, const char* plural, unsigned long count)
{
    const char* translation = pluralLookup(singular, plural, count);
    const char* english = count == 1 ? singular : plural;
    if (!translation)
        return english;
    if (translation == singular || translation == plural)
        return translation;
    return checkedOnce(std::string(singular) + '\0' + plural, translation,
                       [&] { return pluralTranslationFits(singular, plural, translation); })
               ? translation
               : english;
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
