// The records as text, without files: which lines read as records and which are damage, what
// a written file reads back as, and the seventh line of the panel.
#include "game/model/RecordTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LineCase {
    const char* what;
    std::string line;
    bool reads;
    int size, seconds, tries;
    std::string set;
};

TEST(RecordTable, WhichLinesReadAsRecords)
{
    // clang-format off
    const LineCase cases[] = {
        // what                              line                                   reads  size  s           tries set
        {"a plain line",                     "4x4 37 12 food",                      true,  4,    37,         12,   "food"},
        {"blanks and tabs between fields",   "2x2  \t3 2\t animals",                true,  2,    3,          2,    "animals"},
        {"a set name with blanks",           "6x6 90 30 my own  cards ",            true,  6,    90,         30,   "my own  cards "},
        {"a set name in UTF-8",              "4x4 20 8 \xc3\xa9t\xc3\xa9",          true,  4,    20,         8,    "\xc3\xa9t\xc3\xa9"},
        {"the largest numbers",              "2x2 2147483647 2147483647 food",      true,  2,    2147483647, 2147483647, "food"},
        {"zero seconds",                     "2x2 0 2 food",                        true,  2,    0,          2,    "food"},
        {"a number one past 32 bits",        "2x2 2147483648 2 food",               false, 0, 0, 0, ""},
        {"eleven digits",                    "2x2 00000000001 2 food",              false, 0, 0, 0, ""},
        {"a negative number",                "2x2 -1 2 food",                       false, 0, 0, 0, ""},
        {"a sign",                           "2x2 +1 2 food",                       false, 0, 0, 0, ""},
        {"fewer tries than pairs",           "4x4 30 7 food",                       false, 0, 0, 0, ""},
        {"a board not square",               "4x2 30 8 food",                       false, 0, 0, 0, ""},
        {"a board the game has not",         "8x8 30 32 food",                      false, 0, 0, 0, ""},
        {"no blank after the board",         "4x430 8 food",                        false, 0, 0, 0, ""},
        {"no set",                           "4x4 30 8",                            false, 0, 0, 0, ""},
        {"only a blank for the set",         "4x4 30 8 ",                           false, 0, 0, 0, ""},
        {"a carriage return",                "4x4 30 8 food\r",                     false, 0, 0, 0, ""},
        {"broken UTF-8",                     "4x4 30 8 f\xc3(d",                    false, 0, 0, 0, ""},
        {"an overlong UTF-8 slash",          "4x4 30 8 f\xc0\xaf" "d",              false, 0, 0, 0, ""},
        {"a set name too long",              "4x4 30 8 " + std::string(256, 'x'),   false, 0, 0, 0, ""},
    };
    // clang-format on
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedRecords parsed = parseRecords(c.line + "\n");
        EXPECT_EQ(parsed.firstBadLine, c.reads ? 0 : 1) << parsed.problem;
        ASSERT_EQ(parsed.records.size(), c.reads ? 1u : 0u);
        if (c.reads) {
            const Record& r = parsed.records[0];
            EXPECT_EQ(r.boardSize, c.size);
            EXPECT_EQ(r.seconds, c.seconds);
            EXPECT_EQ(r.tries, c.tries);
            EXPECT_EQ(r.pictureSet, c.set);
        }
    }
}

TEST(RecordTable, CommentsAndEmptyLinesSayNothingAndTwoLinesForOneBoardKeepTheBestOfBoth)
{
    const ParsedRecords parsed = parseRecords("# a note\n\n4x4 30 20 food\n# another\n4x4 40 10 food\n");
    EXPECT_EQ(parsed.firstBadLine, 0) << parsed.problem;
    ASSERT_EQ(parsed.records.size(), 1u);
    EXPECT_EQ(parsed.records[0].seconds, 30);
    EXPECT_EQ(parsed.records[0].tries, 10);
}

TEST(RecordTable, TheFirstBadLineIsNamedAndTheOthersKept)
{
    const ParsedRecords parsed = parseRecords("4x4 30 20 food\nbad\n2x2 3 2 food\nworse\n6x6 9 9");
    EXPECT_EQ(parsed.firstBadLine, 2);
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records[0].boardSize, 2) << "in board order";
    EXPECT_EQ(parsed.records[1].boardSize, 4);
}

TEST(RecordTable, AWrittenFileReadsBackAsItWasWithoutDamage)
{
    std::vector<Record> records;
    mergeRecord(records, Record{6, "things", 100, 40});
    mergeRecord(records, Record{2, "my cards", 0, 2});
    mergeRecord(records, Record{4, "animals", 2147483647, 8});
    mergeRecord(records, Record{4, "\xc3\xa9t\xc3\xa9", 12, 9});
    const ParsedRecords back = parseRecords(formatRecords(records));
    EXPECT_EQ(back.firstBadLine, 0) << back.problem;
    ASSERT_EQ(back.records.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(back.records[i].boardSize, records[i].boardSize);
        EXPECT_EQ(back.records[i].pictureSet, records[i].pictureSet);
        EXPECT_EQ(back.records[i].seconds, records[i].seconds);
        EXPECT_EQ(back.records[i].tries, records[i].tries);
    }
    EXPECT_EQ(parseRecords(formatRecords({})).firstBadLine, 0) << "a file with no records yet is whole";
}

TEST(RecordTable, TheSeventhLineOfThePanel)
{
    EXPECT_EQ(bestLineText(true, Record{4, "food", 30, 10}), "New best!");
    EXPECT_EQ(bestLineText(false, Record{4, "food", 30, 10}), "Your best: 30 s, 10 tries");
}

} // namespace
