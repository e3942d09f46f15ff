// Picture sets from their folders' names: which pairs the files and pairs.txt make, the
// line each bad input gets, and the UTF-8 check names and lines pass.
#include "game/model/SetFolders.h"
#include "game/model/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each expected problem line starts with this path. The tests create no such folder: the file
// names and the text of pairs.txt go to readSetContents as arguments.
const std::string FOLDER = "/sets/s";

SetPair pictures(const std::string& a, const std::string& b)
{
    return SetPair{{CardSide::Kind::Picture, a}, {CardSide::Kind::Picture, b}};
}
// A picture with no partner pairs with itself, so both cards carry the same file name.
SetPair picture(const std::string& name) { return pictures(name, name); }
SetPair words(const std::string& a, const std::string& b)
{
    return SetPair{{CardSide::Kind::Word, a}, {CardSide::Kind::Word, b}};
}

// Compares pairs as text, so a mismatch prints readably and the order of pairs, the order of sides
// and the kind of card all count: a picture beside a word gives "p:cat.jpg | w:chat".
std::string describe(const std::vector<SetPair>& pairs)
{
    std::string out;
    for (const SetPair& p : pairs)
        out += (p.a.kind == CardSide::Kind::Word ? "w:" : "p:") + p.a.text + " | " +
               (p.b.kind == CardSide::Kind::Word ? "w:" : "p:") + p.b.text + "\n";
    return out;
}

std::vector<FolderEntry> filesNamed(std::initializer_list<const char*> names)
{
    std::vector<FolderEntry> files;
    for (const char* name : names)
        files.push_back(FolderEntry{name});
    return files;
}

TEST(SetContents, FilesAndPairsTextMakeTheirPairsAndEveryBadInputOneLine)
{
    const struct {
        const char* name;
        // Deliberately out of name order: owl-a.png is listed before owl-a.jpg, yet the .jpg must
        // be the -a picture that is kept, because it sorts first.
        std::vector<FolderEntry> files;
        const char* pairsText; // nullptr: no pairs.txt
        // Pairs from the folder's files come first, then those of pairs.txt in line order. A
        // picture that a line names makes no second pair of its own, so only owl.png leads in the
        // pairs.txt case.
        std::vector<SetPair> pairs;
        std::vector<std::string> problems;
        // Empty when no file is a cover. A cover makes no pair, and a line of pairs.txt can't use
        // it either.
        std::string cover;
    } cases[] = {
        {"pictures in name order, case first ignored then kept",
         filesNamed({"b.png", "C.GIF", "a.jpg", "B.bmp", "x.webp", "y.TIFF"}),
         nullptr,
         {picture("a.jpg"), picture("B.bmp"), picture("b.png"), picture("C.GIF"), picture("x.webp"),
          picture("y.TIFF")},
         {},
         ""},
        {"-a and -b make one pair of two pictures, placed by the -a",
         filesNamed({"cat-b.png", "cat-a.jpg", "dog-a.png", "emu-b.png", "ant.png", "-a.png", "owl-a.png",
                     "owl-a.jpg", "owl-b.png"}),
         nullptr,
         {picture("-a.png"), picture("ant.png"), pictures("cat-a.jpg", "cat-b.png"),
          pictures("owl-a.jpg", "owl-b.png")},
         {FOLDER + "/owl-a.png: a second -a picture beside owl-a.jpg",
          FOLDER + "/dog-a.png: an -a picture without its -b",
          FOLDER + "/emu-b.png: a -b picture without its -a"},
         ""},
        {"pairs.txt: every kind of line",
         filesNamed({"cat.jpg", "dog.png", "owl.png"}),
         "\xEF\xBB\xBF# animals\r\n"
         "cat.jpg | chat\r\n"
         "\n"
         "3 \xC3\x97 4 | 12\n"
         "   \n"
         "Paris | France\n"
         "hund\n"
         "dog.png\n"
         "a | b | c\n"
         "missing.jpg | x\n"
         "caf\xE9 | coffee\n"
         "12 | twelve\n"
         "cat.jpg | Katze\n"
         "  # indented note",
         {picture("owl.png"), SetPair{{CardSide::Kind::Picture, "cat.jpg"}, {CardSide::Kind::Word, "chat"}},
          words("3 \xC3\x97 4", "12"), words("Paris", "France"), words("hund", "hund"), picture("dog.png")},
         {FOLDER + "/pairs.txt line 9: more than two sides",
          FOLDER + "/pairs.txt line 10: no usable picture missing.jpg in the folder",
          FOLDER + "/pairs.txt line 11: not UTF-8 text",
          FOLDER + "/pairs.txt line 12: \"12\" is already a card of another pair",
          FOLDER + "/pairs.txt line 13: \"cat.jpg\" is already a card of another pair"},
         ""},
        {"files that are no pictures, and covers",
         filesNamed({"notes.txt", "fits.jpg", "cover.png", "Cover.jpg"}),
         nullptr,
         {picture("fits.jpg")},
         {FOLDER + "/cover.png: a second cover picture; Cover.jpg is the cover",
          FOLDER + "/notes.txt: not a picture file the game reads (PNG, JPEG, GIF, BMP, WebP or TIFF)"},
         "Cover.jpg"},
        {"a line naming the cover",
         filesNamed({"cover.png"}),
         "cover.png | nothing",
         {},
         {FOLDER + "/pairs.txt line 1: no usable picture cover.png in the folder"},
         "cover.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null pairsText can't initialise a std::string, so it becomes "" here. The call below
        // still passes nullptr then, which keeps a missing pairs.txt distinct from an empty one.
        const std::string text = c.pairsText ? c.pairsText : "";
        const SetContents contents = readSetContents(FOLDER, c.files, c.pairsText ? &text : nullptr);
        EXPECT_EQ(describe(contents.pairs), describe(c.pairs));
        EXPECT_EQ(contents.problems, c.problems);
        EXPECT_EQ(contents.cover, c.cover);
    }
}

TEST(SetContents, MoreThanTwoHundredPairsKeepTheFirstTwoHundredByName)
{
    std::vector<FolderEntry> files;
    for (int i = 0; i < 205; ++i) {
        char name[16];
        // Counts down from p204.png to p000.png, so keeping the first 200 as given would fail. The
        // zero padding makes name order match number order.
        std::snprintf(name, sizeof name, "p%03d.png", 204 - i);
        files.push_back(FolderEntry{name});
    }
    // The 206th pair. It follows the 205 pictures, so the limit drops it along with p200.png to
    // p204.png, though pairsFound still counts all six.
    const std::string text = "late | word";
    const SetContents contents = readSetContents(FOLDER, files, &text);
    // Stops the test on a wrong size, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(contents.pairs.size(), 200u);
    EXPECT_EQ(contents.pairsFound, 206);
    EXPECT_EQ(contents.pairs.front().a.text, "p000.png");
    EXPECT_EQ(contents.pairs.back().a.text, "p199.png");
    EXPECT_EQ(contents.problems,
              std::vector<std::string>{FOLDER + ": 206 pairs; only the first 200 are used"});
}

TEST(SetContents, Utf8IsCheckedStrictly)
{
    // The refused rows are, in order, a lone Latin-1 byte, "/" written overlong in two and in
    // three bytes, the surrogate U+D800, U+110000 just past the last code point, a sequence cut
    // short, and a continuation byte with no lead.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"caf\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x90\xB1", true},
        {"caf\xE9", false},
        {"\xC0\xAF", false},
        {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xE2\x82", false},
        {"\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
}

} // namespace
