// The texts a player reads: the lookups the game hands in, or the texts as written.
#include "game/model/Texts.h"

#include "game/model/TranslationChecks.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Turns an English text into the player's language by asking the installed lookup and accepting
// its answer only if it fits the English. A translation function calls the lookup, returns at once
// when the answer is missing or is the text it passed in, and otherwise goes by the verdict from
// checkedOnce. The verdicts are shared by all callers under a mutex and are not removed. Until
// setTextLookups is called, the lookups are the defaults here, which hand back what they were
// given.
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
    // The zero byte keeps the parts apart: without it "ab" with "c" and "a" with "bc" would share
    // one verdict.
    key += '\0';
    key += translation;
    const std::lock_guard<std::mutex> lock(verdictsLock);
    const auto known = verdicts.find(key);
    if (known != verdicts.end())
        return known->second;
    // Runs with the lock held, so a check must not call back into checkedOnce: std::mutex is not
    // recursive.
    const bool fits = check();
    verdicts.emplace(std::move(key), fits);
    return fits;
}

} // namespace

void setTextLookups(TextLookup text, PluralLookup plural)
{
    // Null puts the default back, so the pointers can be called without a test.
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

const char* translatedInContext(const char* context, const char* text)
{
    const std::string key = std::string(context) + '\004' + text;
    const char* translation = textLookup(key.c_str());
    // sameText returns the key itself, which carries the context and dies with this call, so the
    // plain text is returned instead. Comparing the contents also catches a lookup that returns a
    // copy of the key.
    if (translation == key.c_str() || !translation || std::string(translation) == key)
        return text;
    return checkedOnce(key, translation, [&] { return translationFits(text, translation); }) ? translation
                                                                                             : text;
}

const char* translatedPluralInContext(const char* context, const char* singular, const char* plural,
                                      unsigned long count)
{
    const std::string key = std::string(context) + '\004' + singular;
    const char* translation = pluralLookup(key.c_str(), plural, count);
    const char* english = count == 1 ? singular : plural;
    if (!translation || translation == key.c_str() || translation == plural ||
        std::string(translation) == key)
        return english;
    // Both English forms are part of the key, because the verdict depends on both.
    return checkedOnce(key + '\0' + plural, translation,
                       [&] { return pluralTranslationFits(singular, plural, translation); })
               ? translation
               : english;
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
