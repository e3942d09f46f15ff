// The rules library's side of translation: code points, the records table under long
// translated headings, the help text wrapped anew for a translated language, and a
// translation that would misuse printf or the terminal left for the English text.
#include "game/model/Texts.h"
#include "game/model/HelpText.h"
#include "game/model/Layout.h"
#include "game/model/RecordTable.h"
#include "game/model/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// A pretend catalog: the texts it knows, and every other one as written.
std::map<std::string, std::string> catalog;

const char* lookUp(const char* text)
{
    const auto found = catalog.find(text);
    return found == catalog.end() ? text : found->second.c_str();
}

// Plural forms as a pretend catalog of a language with one form for every count.
const char* lookUpPlural(const char* singular, const char* plural, unsigned long count)
{
    const auto found = catalog.find(singular);
    return found == catalog.end() ? (count == 1 ? singular : plural) : found->second.c_str();
}

class TextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalog.clear();
        setTextLookups(lookUp, lookUpPlural);
    }
    void TearDown() override { setTextLookups(nullptr, nullptr); }
};

TEST_F(TextsTest, CodePointsDecodeUtf8AndKeepAStrayByteAsItself)
{
    struct Case {
        const char* text;
        std::u32string points;
    };
    const Case cases[] = {
        {"Start", U"Start"},
        {"Größe", U"Größe"},
        {"Старт", U"Старт"},
        {"γάτα €", U"γάτα €"},
        {"\xF0\x9F\x90\xB1", U"\U0001F431"},
        {"a\xE2\x82", U"a\u00E2\u0082"}, // cut short: each byte stands for itself
        {"\xC3(", U"\u00C3("},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> points = codePoints(c.text);
        EXPECT_EQ(std::u32string(points.begin(), points.end()), c.points) << c.text;
    }
}

TEST_F(TextsTest, RecordsTableKeepsItsColumnsApartUnderLongTranslatedHeadings)
{
    const std::vector<Record> records = {{4, "food", 37, 12}, {6, "кошки", 1234567, 99}};
    // English as it has always been; an own set is quoted as in the file, never translated.
    EXPECT_EQ(formatRecordsTable(records), "Board   Seconds      Tries  Pictures\n"
                                           "4x4          37         12  food\n"
                                           "6x6     1234567         99  \"кошки\"\n");
    catalog = {{"Board", "Ταμπλό"},
               {"Seconds", "Δευτερόλεπτα"},
               {"Tries", "Προσπάθειες"},
               {"Pictures", "Εικόνες"},
               {"food", "φαγητά"}};
    const std::string table = formatRecordsTable(
        records, [](const std::string& name) { return std::string(lookUp(name.c_str())); });
    // Each number under the right end of its heading, a space before every heading.
    EXPECT_EQ(table, "Ταμπλό Δευτερόλεπτα  Προσπάθειες  Εικόνες\n"
                     "4x4              37           12  φαγητά\n"
                     "6x6         1234567           99  \"кошки\"\n");
}

TEST_F(TextsTest, EnglishHelpKeepsItsLinesAndATranslationIsWrappedToTheRoom)
{
    // One pixel a letter, so a line's width is its length.
    const auto width = [](const std::string& line) { return static_cast<int>(codePoints(line).size()); };
    const std::vector<std::string> english = helpLines(width, 20);
    ASSERT_EQ(english.size(), static_cast<std::size_t>(HELP_LINE_COUNT));
    for (int k = 0; k < HELP_LINE_COUNT; ++k)
        EXPECT_EQ(english[static_cast<std::size_t>(k)], helpText[k]);

    catalog = {{helpParagraphs[0].text, "Ziel:"},
               {helpParagraphs[1].text, "Klicke auf eine Karte und merke dir, was du siehst."}};
    const std::vector<std::string> lines = helpLines(width, 20);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Ziel:");
    EXPECT_EQ(lines[1], "  Klicke auf eine");
    EXPECT_EQ(lines[2], "Karte und merke dir,");
    EXPECT_EQ(lines[3], "was du siehst.");
    EXPECT_EQ(lines[4], " ");
    // The untranslated paragraphs are wrapped too: a key's item from the margin, a text
    // paragraph indented, and the last page is a full one.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "p, Pause - Pause the"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  The clock goes on"), lines.end());
    EXPECT_EQ(lines.back(), "them.");
    EXPECT_EQ(helpMaxFirstLine(static_cast<int>(lines.size())),
              static_cast<int>(lines.size()) - HELP_VISIBLE_LINES);
    EXPECT_EQ(helpMaxFirstLine(5), 0);
}

// The end-of-game panel formats its lines with the texts it is given: a translation with
// other conversions would have printf read an int as a string or write through %n.
TEST_F(TextsTest, PanelLinesUseTheEnglishFormatWhereATranslationTakesOtherArguments)
{
    GameState state{};
    state.elapsedSeconds = 37;
    state.hits = 8;
    state.misses = 4;
    const auto panel = [&] {
        std::vector<std::string> lines;
        for (int line = 0; line < PANEL_LINE_COUNT; ++line) {
            char text[128];
            formatPanelLine(line, state, 4, text, sizeof text);
            lines.emplace_back(text);
        }
        return lines;
    };
    catalog = {{"Congratulations!", "Glückwunsch!"},
               {"%d seconds", "%s Sekunden"},
               {"%d trys", "%d Versuche%n"},
               {"Total pairs: %d", "Paare insgesamt: %d"}};
    const std::vector<std::string> hostile = {"Glückwunsch!", "You completed in", "37 seconds",
                                              "and in",       "12 trys",          "Paare insgesamt: 8"};
    EXPECT_EQ(panel(), hostile);
    // Asked again, the verdicts stand; and a catalog that fixes its texts is believed anew.
    EXPECT_EQ(panel(), hostile);
    catalog["%d seconds"] = "%d Sekunden";
    catalog["%d trys"] = "%d Versuche";
    EXPECT_EQ(panel(), (std::vector<std::string>{"Glückwunsch!", "You completed in", "37 Sekunden", "and in",
                                                 "12 Versuche", "Paare insgesamt: 8"}));
    // A text printed to a terminal brings none of a catalog's control characters with it.
    catalog = {{"Congratulations!", "\x1b]0;owned\x07Glückwunsch!"}};
    EXPECT_STREQ(_("Congratulations!"), "Congratulations!");
}

} // namespace
