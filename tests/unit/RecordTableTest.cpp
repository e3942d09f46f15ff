// The records as text, without files: which lines read as records and which are damage, what
// a written file reads back as, and the seventh line of the panel.
#include "game/model/RecordTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Follows the records through their text form: parseRecords splits a text into lines and the
// records they hold, mergeRecord folds a finished game into a list of records, and formatRecords
// turns the list back into text. When formatRecords also gets the parsed file, it keeps the lines
// that need no change, with their blanks, order and line ends. The tests take these steps one at a
// time and then chained, ending with a second parse of what was written. Everything is done on
// strings in memory.
constexpr RecordLine KNOWN = RecordLine::Known;
// A line that is well formed but describes something not handled here, such as an 8x8 board. It
// yields no record, is not reported as bad, and stays in the file when it is written back.
constexpr RecordLine LATER = RecordLine::Later;
// A line that cannot be read at all. It is reported through firstBadLine and left out when the
// file is written again.
constexpr RecordLine DAMAGE = RecordLine::Damage;

// The numbers, the set and the own mark are compared only for lines that read as records. The
// other rows fill them with zeros and an empty name.
struct LineCase {
    const char* what;
    std::string line;
    RecordLine says;
    int size, seconds, tries;
    std::string set;
    bool own;
};

// An unknown board is kept for later only if numbers follow it: "8x8 300 90 animals" is Later,
// "8x8 animals" is Damage. Values are checked too: a 4x4 board has 8 pairs and each takes at least
// one try, so 7 tries are damage. Quotes decide between sets of the same name: food is the
// built-in set, "food" in quotes an own one.
TEST(RecordTable, WhatEachLineSays)
{
    // Used both bare and in quotes, since the length limit has to hold for either way of writing a
    // name.
    const std::string longName(256, 'x');
    // clang-format off
    const LineCase cases[] = {
        // what                              line                                   says    size  s           tries set                own
        {"a plain line",                     "4x4 37 12 food",                      KNOWN,  4,    37,         12,   "food",            false},
        {"blanks and tabs between fields",   "2x2  \t3 2\t animals ",               KNOWN,  2,    3,          2,    "animals",         false},
        {"an own set in quotes",             "4x4 20 8 \"my cards\"",               KNOWN,  4,    20,         8,    "my cards",        true},
        {"an own set named like a built-in", "4x4 20 8 \"food\"",                   KNOWN,  4,    20,         8,    "food",            true},
        {"quotes and backslashes in a name", "4x4 20 8 \"a \\\"b\\\" \\\\c\"",      KNOWN,  4,    20,         8,    "a \"b\" \\c",     true},
        {"an own set written bare, before",  "6x6 90 30 my own  cards ",            KNOWN,  6,    90,         30,   "my own  cards ",  true},
        {"a set name in UTF-8",              "4x4 20 8 \xc3\xa9t\xc3\xa9",          KNOWN,  4,    20,         8,    "\xc3\xa9t\xc3\xa9", true},
        {"the largest numbers",              "2x2 2147483647 2147483647 food",      KNOWN,  2,    2147483647, 2147483647, "food",      false},
        {"zero seconds",                     "2x2 0 2 food",                        KNOWN,  2,    0,          2,    "food",            false},
        {"a later version's board",          "8x8 300 90 animals",                  LATER,  0, 0, 0, "", false},
        {"a board not square",               "4x2 30 8 food",                       LATER,  0, 0, 0, "", false},
        {"a board of two digits",            "10x10 30 50 \"mine\" 7",              LATER,  0, 0, 0, "", false},
        {"a fifth field after a built-in",   "4x4 37 12 food 3",                    LATER,  0, 0, 0, "", false},
        {"a fifth field after an own set",   "4x4 37 12 \"my cards\" hard",         LATER,  0, 0, 0, "", false},
        {"a number one past 32 bits",        "2x2 2147483648 2 food",               DAMAGE, 0, 0, 0, "", false},
        {"eleven digits",                    "2x2 00000000001 2 food",              DAMAGE, 0, 0, 0, "", false},
        {"a negative number",                "2x2 -1 2 food",                       DAMAGE, 0, 0, 0, "", false},
        {"a sign",                           "2x2 +1 2 food",                       DAMAGE, 0, 0, 0, "", false},
        {"fewer tries than pairs",           "4x4 30 7 food",                       DAMAGE, 0, 0, 0, "", false},
        {"an unknown board with no numbers", "8x8 animals",                         DAMAGE, 0, 0, 0, "", false},
        {"no blank after the board",         "4x430 8 food",                        DAMAGE, 0, 0, 0, "", false},
        {"no set",                           "4x4 30 8",                            DAMAGE, 0, 0, 0, "", false},
        {"only a blank for the set",         "4x4 30 8 ",                           DAMAGE, 0, 0, 0, "", false},
        {"no closing quote",                 "4x4 30 8 \"my cards",                 DAMAGE, 0, 0, 0, "", false},
        {"an empty quoted name",             "4x4 30 8 \"\"",                       DAMAGE, 0, 0, 0, "", false},
        {"a word stuck to the quote",        "4x4 30 8 \"my\"cards",                DAMAGE, 0, 0, 0, "", false},
        {"an unknown escape",                "4x4 30 8 \"my\\ncards\"",             DAMAGE, 0, 0, 0, "", false},
        {"a carriage return inside",         "4x4 30 8 fo\rod",                     DAMAGE, 0, 0, 0, "", false},
        {"broken UTF-8",                     "4x4 30 8 f\xc3(d",                    DAMAGE, 0, 0, 0, "", false},
        {"an overlong UTF-8 slash",          "4x4 30 8 f\xc0\xaf" "d",              DAMAGE, 0, 0, 0, "", false},
        {"a set name too long",              "4x4 30 8 " + longName,                DAMAGE, 0, 0, 0, "", false},
        {"a quoted name too long",           "4x4 30 8 \"" + longName + "\"",       DAMAGE, 0, 0, 0, "", false},
    };
    // clang-format on
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The newline is added here and not in the table, so that the line's text and its end can
        // be checked apart below.
        const ParsedRecords parsed = parseRecords(c.line + "\n");
        // Lines are counted from 1, and 0 means that no line was bad. A Later line also leaves it
        // at 0.
        EXPECT_EQ(parsed.firstBadLine, c.says == DAMAGE ? 1 : 0) << parsed.problem;
        // An ASSERT, because records[0] is read further down and must exist.
        ASSERT_EQ(parsed.records.size(), c.says == KNOWN ? 1u : 0u);
        // A newline ends a line and does not begin another, so one line of text gives exactly one
        // entry.
        ASSERT_EQ(parsed.lines.size(), 1u);
        EXPECT_EQ(parsed.lines[0].says, c.says);
        // The text is kept exactly as it stood, whatever the verdict, including trailing blanks
        // and bytes that are not valid UTF-8.
        EXPECT_EQ(parsed.lines[0].text, c.line);
        EXPECT_EQ(parsed.lines[0].end, "\n");
        if (c.says == KNOWN) {
            const Record& r = parsed.records[0];
            EXPECT_EQ(r.boardSize, c.size);
            EXPECT_EQ(r.seconds, c.seconds);
            EXPECT_EQ(r.tries, c.tries);
            EXPECT_EQ(r.pictureSet, c.set);
            // Asked through isOwnSet because a name without quotes can also be an own set's: "my
            // own  cards " matches no built-in set and so counts as own.
            EXPECT_EQ(isOwnSet(r), c.own);
        }
    }
}

// The same lines, in a file of every way a text can end its lines: each reads alike, and with
// no record changed the file is written back byte for byte.
struct TextCase {
    // Describes how the lines of the text end or are arranged. It is shown only when a check
    // fails.
    const char* what;
    std::string text;
};

// Each text holds the same two records, a comment and a line for a later board. Only their order,
// blanks and line ends vary.
TEST(RecordTable, EveryLineEndReadsAndAFileWithNoBetterRecordIsWrittenBackAsItWas)
{
    // clang-format off
    const TextCase cases[] = {
        {"newlines",                    "4x4 30 10 food\n8x8 300 90 animals\n# mine\n2x2 3 2 \"food\"\n"},
        {"carriage returns too",        "4x4 30 10 food\r\n8x8 300 90 animals\r\n# mine\r\n2x2 3 2 \"food\"\r\n"},
        {"no newline at the end",       "4x4 30 10 food\n8x8 300 90 animals\n# mine\n2x2 3 2 \"food\""},
        {"no CR LF at the end",         "4x4 30 10 food\r\n8x8 300 90 animals\r\n# mine\r\n2x2 3 2 \"food\""},
        {"half a CR LF at the end",     "4x4 30 10 food\r\n8x8 300 90 animals\r\n# mine\r\n2x2 3 2 \"food\"\r"},
        {"each line its own end",       "4x4 30 10 food\r\n8x8 300 90 animals\n# mine\n2x2 3 2 \"food\"\r\n"},
        {"lines in another order",      "8x8 300 90 animals\n2x2 3 2 \"food\"\n\n# mine\n4x4 30 10 food\n"},
        {"blanks of the player's own",  "# mine  \n\n2x2\t 3  2 \"food\" \n4x4 30 10 food\t\n8x8 300 90 animals\n"},
    };
    // clang-format on
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedRecords parsed = parseRecords(c.text);
        EXPECT_EQ(parsed.firstBadLine, 0) << parsed.problem;
        // Two, because neither the comment nor the 8x8 line becomes a record.
        ASSERT_EQ(parsed.records.size(), 2u);
        // Records come out sorted by board size, so the 2x2 one is first even where its line
        // stands last in the text.
        EXPECT_EQ(parsed.records[0].boardSize, 2);
        EXPECT_TRUE(isOwnSet(parsed.records[0]));
        EXPECT_EQ(parsed.records[1].boardSize, 4);
        EXPECT_EQ(parsed.records[1].tries, 10);
        EXPECT_FALSE(isOwnSet(parsed.records[1]));
        // The records are in sorted order by now, so the original order, odd blanks and line ends
        // can only come from the lines kept in parsed.
        EXPECT_EQ(formatRecords(parsed.records, parsed), c.text);
    }
}

// The exact text formatRecords puts at the top when no line of an earlier file is left. A file
// that still holds even one comment does not get it, and one that already has it does not get it
// twice.
const std::string HEADER =
    "# Pairvane records: the fewest seconds and the fewest tries of any finished game.\n"
    "# One line per board and picture set: board, seconds, tries, picture set.\n";

// A finished game merged into a file: only the lines it needs change.
struct MergeCase {
    const char* what;
    std::string before;
    // The finished game, with the better seconds and tries still to be worked out against what the
    // file holds.
    Record game;
    std::string after;
};

// In "two lines for one set become one", 30 20 and 40 10 combine to 30 10. The game with 50 30
// beats neither figure, but the two lines still shrink to one at the first line's place, and the
// note between them stays. A new record goes in by board order, so 6x6 lands between the 4x4 and
// the 8x8 line, and takes over the line end the file uses.
TEST(RecordTable, AGameChangesOnlyTheLinesItNeedsAndEveryOtherStaysWhereItStood)
{
    // The fields run board, picture set, seconds, tries, while a line in the file has the set
    // last. This one is written as "6x6 200 40 food".
    const Record last{6, "food", 200, 40}; // a new record that sorts after the others
    const Record first{2, "food", 3, 2};   // and one that sorts before them
    // Even when the only line of a file is damaged and goes, its line end still decides how the
    // new text is written, so the header needs this second form.
    const std::string crlfHeader =
        "# Pairvane records: the fewest seconds and the fewest tries of any finished game.\r\n"
        "# One line per board and picture set: board, seconds, tries, picture set.\r\n";
    // clang-format off
    const MergeCase cases[] = {
        // what                                  before                                                  game
        //                                       after
        {"a new record in a CR LF file",         "# mine\r\n4x4 30 10 food\r\n8x8 300 90 animals 7\r\n", last,
                                                 "# mine\r\n4x4 30 10 food\r\n6x6 200 40 food\r\n8x8 300 90 animals 7\r\n"},
        {"a better record, in its place",        "# mine\r\n4x4 30 10 food\r\n8x8 300 90 animals\r\n",   Record{4, "food", 25, 12},
                                                 "# mine\r\n4x4 25 10 food\r\n8x8 300 90 animals\r\n"},
        {"a worse game changes nothing",         "4x4  30 10 food \n# mine\n",                               Record{4, "food", 40, 20},
                                                 "4x4  30 10 food \n# mine\n"},
        {"an unchanged line keeps its blanks",   "2x2  \t3 2\t animals \n4x4 30 10 food\n",                 Record{4, "food", 20, 9},
                                                 "2x2  \t3 2\t animals \n4x4 20 9 food\n"},
        {"a new record among the others",        "# mine\n2x2 3 2 food\n6x6 90 30 food\n# end\n",           Record{4, "food", 30, 10},
                                                 "# mine\n2x2 3 2 food\n4x4 30 10 food\n6x6 90 30 food\n# end\n"},
        {"a new record first",                   "4x4 30 10 food\n# end\n",                                  first,
                                                 "2x2 3 2 food\n4x4 30 10 food\n# end\n"},
        {"a file of comments only",              "# mine\n",                                                 last,
                                                 "# mine\n6x6 200 40 food\n"},
        {"no line end at the end",               "4x4 30 10 food",                                           last,
                                                 "4x4 30 10 food\n6x6 200 40 food\n"},
        {"no CR LF at the end",                  "# a\r\n4x4 30 10 food",                                    last,
                                                 "# a\r\n4x4 30 10 food\r\n6x6 200 40 food\r\n"},
        {"half a CR LF at the end",              "4x4 30 10 food\r",                                         last,
                                                 "4x4 30 10 food\r\n6x6 200 40 food\r\n"},
        {"a better record on the last line",     "# a\n4x4 30 10 food",                                      Record{4, "food", 20, 9},
                                                 "# a\n4x4 20 9 food"},
        {"two lines for one set become one",     "4x4 30 20 food\n# note\n4x4 40 10 food\n",                Record{4, "food", 50, 30},
                                                 "4x4 30 10 food\n# note\n"},
        {"damage goes, the rest stays",          "# top\nbanana\n\n4x4 30 10 food\n",                        last,
                                                 "# top\n\n4x4 30 10 food\n6x6 200 40 food\n"},
        {"damage first, a record after it",      "banana\n4x4 30 10 food\n",                                 first,
                                                 "2x2 3 2 food\n4x4 30 10 food\n"},
        {"an own set written bare stays so",     "4x4 70 9 my own cards\n",                                  last,
                                                 "4x4 70 9 my own cards\n6x6 200 40 food\n"},
        {"until it is beaten",                   "4x4 70 9 my own cards\n",                                  Record{4, "my own cards", 60, 9, true},
                                                 "4x4 60 9 \"my own cards\"\n"},
        {"the header where it stands",           "4x4 30 10 food\n" + HEADER,                                last,
                                                 "4x4 30 10 food\n6x6 200 40 food\n" + HEADER},
        {"a new file",                           "",                                                         last,
                                                 HEADER + "6x6 200 40 food\n"},
        {"nothing left of the file",             "banana\n",                                                 last,
                                                 HEADER + "6x6 200 40 food\n"},
        {"nothing left of a CR LF file",         "banana\r\n",                                               last,
                                                 crlfHeader + "6x6 200 40 food\r\n"},
    };
    // clang-format on
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedRecords parsed = parseRecords(c.before);
        // The merge works on a copy, so parsed still describes the file as it was read when
        // formatRecords gets both.
        std::vector<Record> records = parsed.records;
        // Seconds and tries are improved separately. A file with 30 10 and a game with 25 12 give
        // 25 10, a pair of numbers no single game need have reached.
        mergeRecord(records, c.game);
        // The second argument must be the result of parsing the same file, since the untouched
        // lines are taken from it.
        const std::string after = formatRecords(records, parsed);
        EXPECT_EQ(after, c.after);
        // Reading the result again shows that damaged lines are really gone and that nothing
        // written is itself damage.
        const ParsedRecords back = parseRecords(after);
        EXPECT_EQ(back.firstBadLine, 0) << back.problem;
        // A record lost in writing would make this count smaller.
        EXPECT_EQ(back.records.size(), records.size());
    }
}

// A record is identified by board, name and whether the set is an own one, so two sets called
// animals can both have a record for 4x4.
TEST(RecordTable, AnOwnSetNamedLikeABuiltInOneKeepsRecordsOfItsOwn)
{
    std::vector<Record> records;
    // True means the list changed, either because the record is new or because one of its figures
    // got better.
    EXPECT_TRUE(mergeRecord(records, Record{4, "animals", 40, 20}));
    EXPECT_TRUE(mergeRecord(records, Record{4, "animals", 60, 30, true})) << "not beaten by the built-in set";
    // Measured against the own set's 60 and 30, both 70 and 35 are worse, so nothing changes.
    EXPECT_FALSE(mergeRecord(records, Record{4, "animals", 70, 35, true}));
    ASSERT_EQ(records.size(), 2u);
    // With the last argument left out, the built-in set is meant, so this finds 40 and not the own
    // set's 60.
    EXPECT_EQ(findRecord(records, 4, "animals")->seconds, 40);
    EXPECT_EQ(findRecord(records, 4, "animals", true)->seconds, 60);
    // A name no built-in set has is an own set's, marked or not.
    mergeRecord(records, Record{4, "cats", 10, 9, true});
    // Found without the mark although it was stored with it, because the name alone already makes
    // it an own set.
    EXPECT_NE(findRecord(records, 4, "cats"), nullptr);
    // Numbers are aligned to the right and own sets are put in quotes, which is all that tells the
    // two animals lines apart. For the same board the built-in set comes before the own one.
    EXPECT_EQ(formatRecordsTable(records), "Board   Seconds      Tries  Pictures\n"
                                           "4x4          40         20  animals\n"
                                           "4x4          60         30  \"animals\"\n"
                                           "4x4          10          9  \"cats\"\n");
}

TEST(RecordTable, CommentsAndEmptyLinesSayNothingAndTwoLinesForOneBoardKeepTheBestOfBoth)
{
    // Comments and the empty line must not count as damage, and the two lines for 4x4 food must
    // fold into one record.
    const ParsedRecords parsed = parseRecords("# a note\n\n4x4 30 20 food\n# another\n4x4 40 10 food\n");
    EXPECT_EQ(parsed.firstBadLine, 0) << parsed.problem;
    ASSERT_EQ(parsed.records.size(), 1u);
    // The seconds come from the first line and the tries, checked next, from the second, so
    // neither line wins as a whole.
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
    // The records cover the awkward values: zero seconds, the largest 32-bit number, quotes, a
    // backslash, a name that ends in a blank, and one in UTF-8.
    std::vector<Record> records;
    mergeRecord(records, Record{6, "things", 100, 40});
    mergeRecord(records, Record{2, "my cards", 0, 2, true});
    mergeRecord(records, Record{4, "animals", 2147483647, 8});
    mergeRecord(records, Record{4, "animals", 50, 8, true});
    // The name ends in a blank, which survives because the closing quote comes after it. The
    // quotes and the backslash within the name have to be escaped on writing and restored on
    // reading.
    mergeRecord(records, Record{4, "a \"b\" \\c ", 50, 8, true});
    // Merged without the own mark, yet it must come back as an own set, since no built-in set has
    // this name.
    mergeRecord(records, Record{4, "\xc3\xa9t\xc3\xa9", 12, 9});
    // With no parsed file to follow, the text is built from the records alone.
    const ParsedRecords back = parseRecords(formatRecords(records));
    EXPECT_EQ(back.firstBadLine, 0) << back.problem;
    // Has to stop the test on a difference, because the loop indexes both lists by the same
    // number.
    ASSERT_EQ(back.records.size(), records.size());
    // Comparing by position works because mergeRecord keeps the list in the order parseRecords
    // gives. The 6x6 record was added first but stands last in both.
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(back.records[i].boardSize, records[i].boardSize);
        EXPECT_EQ(back.records[i].pictureSet, records[i].pictureSet);
        EXPECT_EQ(isOwnSet(back.records[i]), isOwnSet(records[i]));
        EXPECT_EQ(back.records[i].seconds, records[i].seconds);
        EXPECT_EQ(back.records[i].tries, records[i].tries);
    }
    EXPECT_EQ(parseRecords(formatRecords({})).firstBadLine, 0) << "a file with no records yet is whole";
}

TEST(RecordTable, TheSeventhLineOfThePanel)
{
    // For a new best the figures in the record are not shown at all.
    EXPECT_EQ(bestLineText(true, Record{4, "food", 30, 10}), "New best!");
    // Only seconds and tries appear here; the board and the picture set are left out of the line.
    EXPECT_EQ(bestLineText(false, Record{4, "food", 30, 10}), "Your best: 30 s, 10 tries");
}

} // namespace
