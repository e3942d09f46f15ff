// What the game says, as English text: the names of a player's pictures, the counts and the
// text made safe for the voice and the log whatever a file name holds.
#include "game/model/SpokenTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    const char* file;
    const char* said;
};

TEST(SpokenTexts, APlayersPictureSaysItsFileNameCleaned)
{
    const NameCase cases[] = {
        {"red_fox.jpg", "red fox"},
        {"Giraffe.PNG", "Giraffe"},
        {"7.jpg", "Picture 7"},
        {"007.png", "Picture 7"},
        {"000.png", "Picture 0"},
        {"12345678901234567890.jpg", "Picture 12345678901234567890"}, // no overflow: read as written
        {"_._", "a picture"},                                         // nothing left to say
        {"__cat__.gif", "cat"},
        {".hidden", ".hidden"}, // a leading dot is no extension
        {"two.dots.webp", "two.dots"},
        {"no extension", "no extension"},
        {"été_2024.jpg", "été 2024"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(spokenFileName(c.file), c.said) << c.file;
}

TEST(SpokenTexts, CountsTakeTheirPluralAndNeverGoBelowNone)
{
    EXPECT_EQ(spokenPair("fox", 1), "Pair: fox. 1 pair left.");
    EXPECT_EQ(spokenPair("fox", 0), "Pair: fox. 0 pairs left.");
    EXPECT_EQ(spokenScore(1, 1, 1), "1 second, 1 try, 1 pair left.");
    EXPECT_EQ(spokenScore(61, 12, 3), "61 seconds, 12 tries, 3 pairs left.");
    EXPECT_EQ(spokenSeatPairs(SpokenSeat{2, false, false}, 1), "Player 3: 1 pair.");
    EXPECT_EQ(spokenSeatPairs(SpokenSeat{1, true, true}, 4), "The computer: 4 pairs.");
    EXPECT_EQ(spokenSeatPairs(SpokenSeat{0, false, true}, 0), "You: 0 pairs.");
    EXPECT_EQ(spokenPictureSet("zoo", 18, 2, 3), "zoo: 18 pairs. Page 2 of 3.");
}

TEST(SpokenTexts, WhatIsSaidIsOneLineOfUtf8WithoutControlCharacters)
{
    const NameCase cases[] = {
        {"plain", "plain"},
        {"two\nlines\r", "two lines "},
        {"\x1b]0;title\x07", " ]0;title "},
        {"tab\there\x7f", "tab here "},
        {"c1 \xc2\x9b"
         "2J",
         "c1  2J"},                                   // U+009B, the terminal's CSI
        {"kept \xc2\xa0space", "kept \xc2\xa0space"}, // U+00A0 is no control
        {"latin1 \xe9t\xe9", "latin1 \\xE9t\\xE9"},
        {"ру́сский", "ру́сский"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(speakableText(c.file), c.said) << c.file;
}

TEST(SpokenTexts, EveryBuiltInFaceHasANameAndNoneBeyond)
{
    for (int set = 0; set < 3; ++set) {
        for (int face = 1; face <= 30; ++face) {
            const char* name = builtInFaceNameInEnglish(set, face);
            ASSERT_NE(name, nullptr) << set << " " << face;
            EXPECT_EQ(builtInFaceName(set, face), name);
        }
        EXPECT_EQ(builtInFaceNameInEnglish(set, 0), nullptr) << "the cover has no name";
        EXPECT_EQ(builtInFaceNameInEnglish(set, 31), nullptr);
    }
    EXPECT_EQ(builtInFaceNameInEnglish(3, 1), nullptr);
    EXPECT_EQ(builtInFaceName(-1, 1), "");
}

} // namespace
