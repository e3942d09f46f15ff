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
// The same for a text that has a context in the catalogs ("spoken" for what the game says
// aloud), so a translator sees where it is used and one English text may be translated two
// ways. The catalogs key it as the context, a byte 4 and the text, as gettext's pgettext does.
const char* translatedInContext(const char* context, const char* text);
const char* translatedPluralInContext(const char* context, const char* singular, const char* plural,
                                      unsigned long count);

// The markers the template's extractor looks for (cmake/Translations.cmake): _ translates at once,
// N_ marks a table's literal that is translated where it is shown, P_ picks a plural form.
#define _(text) translatedText(text)
#define N_(text) text
#define P_(singular, plural, count) translatedPlural(singular, plural, count)
// With a context: C_ translates at once, NC_ marks a table's literal, PC_ picks a plural form.
#define C_(context, text) translatedInContext(context, text)
#define NC_(context, text) text
#define PC_(context, singular, plural, count) translatedPluralInContext(context, singular, plural, count)

#include <string>
#include <vector>
