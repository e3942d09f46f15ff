// The texts a player reads, in the player's language. The rules library only marks them;
// the game hands it the catalog lookups at start-up, so no catalog is read from here.
#pragma once

using TextLookup = const char* (*)(const char* text);
using PluralLookup = const char* (*)(const char* singular, const char* plural, unsigned long count);

// Until this is called (and in the unit tests) every text stays as written.
void setTextLookups(TextLookup text, PluralLookup plural);

// A translation is used only when it takes the English text's printf arguments and holds no
// control characters (TranslationChecks.h); else the English text is, so any text may be
// given to printf or a terminal. Each translation is checked once; safe from any thread.
const char* translatedText(const char* text);
const char* translatedPlural(const char* singular, const char* plural, unsigned long count);

// The markers the template's extractor looks for (po/CMakeLists.txt): _ translates at once,
// N_ marks a table's literal that is translated where it is shown, P_ picks a plural form.
#define _(text) translatedText(text)
#define N_(text) text
#define P_(singular, plural, count) translatedPlural(singular, plural, count)

#include <string>
#include <vector>
