// Own sets from their folders: which pairs the files and pairs.txt make, the line each bad
// input gets, where sets are looked for, which set hides which, and their order.
#include "game/model/SetFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string FOLDER = "/sets/s";

SetPair pictures(const std::string& a, const std::string& b)
{
    return SetPair{{CardSide::Kind::Picture, a}, {CardSide::Kind::Picture, b}};
}
SetPair picture(const std::string& name) { return pictures(name, name); }
SetPair words(const std::string& a, const std::string& b)
{
    return SetPair{{CardSide::Kind::Word, a}, {CardSide::Kind::Word, b}};
}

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
        std::vector<FolderEntry> files;
        const char* pairsText; // nullptr: no pairs.txt
        std::vector<SetPair> pairs;
        std::vector<std::string> problems;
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
        std::snprintf(name, sizeof name, "p%03d.png", 204 - i);
        files.push_back(FolderEntry{name});
    }
    const std::string text = "late | word";
    const SetContents contents = readSetContents(FOLDER, files, &text);
    ASSERT_EQ(contents.pairs.size(), 200u);
    EXPECT_EQ(contents.pairsFound, 206);
    EXPECT_EQ(contents.pairs.front().a.text, "p000.png");
    EXPECT_EQ(contents.pairs.back().a.text, "p199.png");
    EXPECT_EQ(contents.problems,
              std::vector<std::string>{FOLDER + ": 206 pairs; only the first 200 are used"});
}

TEST(SetContents, Utf8IsCheckedStrictly)
{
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

TEST(SetSearch, DataHomeFirstThenEachDataDirWithTheirDefaults)
{
    const struct {
        const char* dataHome;
        const char* home;
        const char* dataDirs;
        std::vector<std::string> folders;
    } cases[] = {
        {"/x/data", "/home/p", "/a:/b", {"/x/data/pairvane/sets", "/a/pairvane/sets", "/b/pairvane/sets"}},
        {nullptr,
         "/home/p",
         nullptr,
         {"/home/p/.local/share/pairvane/sets", "/usr/local/share/pairvane/sets",
          "/usr/share/pairvane/sets"}},
        {"",
         "/home/p",
         "",
         {"/home/p/.local/share/pairvane/sets", "/usr/local/share/pairvane/sets",
          "/usr/share/pairvane/sets"}},
        // Relative paths are not to be used.
        {"rel", "/home/p", "rel:/c::", {"/home/p/.local/share/pairvane/sets", "/c/pairvane/sets"}},
        {nullptr, nullptr, "/c", {"/c/pairvane/sets"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(setSearchFolders(c.dataHome, c.home, c.dataDirs), c.folders);
}

class SetFinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pairvane-sets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    void file(const std::string& relative, const std::string& bytes = "x")
    {
        fs::create_directories(fs::path(root_ + "/" + relative).parent_path());
        std::ofstream(root_ + "/" + relative) << bytes;
    }
    void pictures(const std::string& folder, int count)
    {
        for (int i = 0; i < count; ++i)
            file(folder + "/" + std::to_string(i) + ".png");
    }

    std::string root_;
};

TEST_F(SetFinding, OwnSetsHideSystemOnesAndComeByNameWithWhatTheirFoldersHold)
{
    const std::string home = root_ + "/home/pairvane/sets";
    const std::string school = root_ + "/school/pairvane/sets";
    pictures("home/pairvane/sets/animals", 18);
    pictures("home/pairvane/sets/Zoo", 18);
    pictures("home/pairvane/sets/.hidden", 18);
    file("home/pairvane/sets/loose.png");
    pictures("school/pairvane/sets/animals", 30);
    pictures("school/pairvane/sets/berries", 2);
    pictures("school/pairvane/sets/cars", 18);
    file(std::string("school/pairvane/sets/bad\xFF/1.png"));

    // Inside one set: a subfolder, a hidden file, links inside and outside, a name that is not UTF-8.
    const std::string cars = school + "/cars";
    pictures("school/pairvane/sets/cars/sub", 3);
    file("school/pairvane/sets/cars/.thumbs.png");
    file("outside.png");
    fs::create_symlink(root_ + "/outside.png", cars + "/away.png");
    fs::create_symlink(cars + "/0.png", cars + "/again.png");
    file(std::string("school/pairvane/sets/cars/caf\xE9.png"));

    const SetSearch search = findSets({home, root_ + "/nowhere", school});

    EXPECT_EQ(search.problems,
              std::vector<std::string>{school + "/bad\\xFF: a name that is not UTF-8, skipped"});
    std::vector<std::string> seen;
    for (const FoundSet& set : search.sets)
        seen.push_back(set.name + " " + set.folder + " " + std::to_string(set.contents.pairs.size()) +
                       (set.hiddenBy.empty() ? "" : " hidden by " + set.hiddenBy) +
                       (set.playable() ? " playable" : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "animals " + home + "/animals 18 playable",
                        "animals " + school + "/animals 0 hidden by " + home + "/animals",
                        "berries " + school + "/berries 2",
                        "cars " + cars + " 19 playable",
                        "Zoo " + home + "/Zoo 18 playable",
                    }));

    const FoundSet& berries = search.sets[2];
    EXPECT_EQ(
        berries.contents.problems,
        std::vector<std::string>{school + "/berries: only 2 pairs, a set needs at least 18; not listed"});
    const FoundSet& carSet = search.sets[3];
    std::vector<std::string> carProblems = carSet.contents.problems;
    std::sort(carProblems.begin(), carProblems.end());
    EXPECT_EQ(carProblems,
              (std::vector<std::string>{cars + "/away.png: a link leading outside the set's folder, skipped",
                                        cars + "/caf\\xE9.png: a name that is not UTF-8, skipped"}));
    EXPECT_EQ(carSet.contents.pairs.front().a.text, "0.png");
    EXPECT_EQ(carSet.contents.pairs.back().a.text, "again.png")
        << "a link within the folder is a picture like any";
}

TEST_F(SetFinding, ReadingAFolderWritesNothingInIt)
{
    pictures("s", 20);
    file("s/pairs.txt", "a | b\n");
    const auto stamp = [&] {
        std::vector<std::string> state;
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            state.push_back(entry.path().string() + " " +
                            std::to_string(entry.last_write_time().time_since_epoch().count()));
        std::sort(state.begin(), state.end());
        return state;
    };
    const auto before = stamp();
    const SetContents contents = scanSetFolder(root_ + "/s");
    EXPECT_EQ(contents.pairs.size(), 21u);
    EXPECT_EQ(stamp(), before);
}

} // namespace
