// The checks a catalog's text passes before it is used: its printf conversions against the
// English text's, and the control characters a terminal would obey.
#include "game/model/TranslationChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslationChecksTest, ATranslationMustTakeTheEnglishTextsArgumentsInOrder)
{
    struct Case {
        const char* english;
        const char* translation;
        bool same;
    };
    const Case cases[] = {
        // english, translation, usable
        {"Total pairs: %d", "Paare insgesamt: %d", true},
        {"Congratulations!", "Glückwunsch!", true},
        {"Loading %d of %d", "%d/%d wird geladen", true},
        {"%s: %d", "%d: %s", false},                // another order
        {"%s: %d", "%s: %s", false},                // %d as %s reads an int as a pointer
        {"Total pairs: %d", "Paare: %d %d", false}, // one argument more
        {"Loading %d of %d", "Laden %d", false},    // one fewer
        {"Total pairs: %d", "Paare: %n", false},
        {"Total pairs: %d", "Paare: %d%n", false},
        {"Total pairs: %d", "Paare: %hhn%d", false},
        {"%p at %p", "%p at %n", false},             // even where a pointer is given
        {"Congratulations!", "%s", false},           // a plain text given a conversion
        {"Congratulations!", "100 % sicher", false}, // "% s" is a conversion to printf
        {"Congratulations!", "100 %% sicher", true},
        {"%d %%", "%d%%", true},
        {"%d %%", "%%%d", true},
        {"%d seconds", "%5d Sekunden", true}, // width, precision and flags take nothing
        {"%s '%s'", "%-10.3s «%s»", true},
        {"%d seconds", "%*d Sekunden", false}, // a * width takes an int of its own
        {"%d seconds", "%ld Sekunden", false},
        {"%d seconds", "%u Sekunden", false},
        {"%d seconds", "%f Sekunden", false},
        {"%s '%s'", "%2$s '%1$s'", false},       // positional: not used by our catalogs, refused
        {"%d seconds", "%d Sekunden %", false},  // a % at the end
        {"%d seconds", "%d Sekunden %y", false}, // a conversion printf does not know
    };
    for (const Case& c : cases)
        EXPECT_EQ(translationFits(c.english, c.translation), c.same) << c.english << " -> " << c.translation;
}

TEST(TranslationChecksTest, APluralFormMayTakeEitherEnglishFormsArguments)
{
    EXPECT_TRUE(pluralTranslationFits("%d seconds", "%d seconds", "%d секунды"));
    // A language's form for one alone may say "one" instead of the number, as English may.
    EXPECT_TRUE(pluralTranslationFits("one file", "%d files", "ein Datei"));
    EXPECT_FALSE(pluralTranslationFits("%d seconds", "%d seconds", "%s секунды"));
    EXPECT_FALSE(pluralTranslationFits("%d seconds", "%d seconds", "%d секунды%n"));
    EXPECT_FALSE(pluralTranslationFits("%d seconds", "%d seconds", "%d \x1b[2Jсекунды"));
}

TEST(TranslationChecksTest, ControlCharactersATerminalWouldObeyAreFound)
{
    struct Case {
        const char* text;
        bool control;
    };
    const Case cases[] = {
        {"Usage: pairvane\n  --records\tprint", false}, // newlines and tabs are text
        {"Größe Старт γάτα €", false},
        {"\x1b[31mRot", true},  // ESC
        {"Rot\x07", true},      // BEL
        {"a\rb", true},         // a carriage return overwrites the line
        {"a\x7f", true},        // DEL
        {"a\xc2\x9b[2J", true}, // CSI as UTF-8
        {"a\x9b[2J", true},     // a lone CSI byte
        {"a\xc0\x9b[2J", true}, // ESC written overlong
    };
    for (const Case& c : cases)
        EXPECT_EQ(holdsControlCharacters(c.text), c.control) << c.text;
    EXPECT_FALSE(translationFits("Congratulations!", "\x1b]0;owned\x07Glückwunsch!"));
}

} // namespace
