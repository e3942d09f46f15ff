// Finding picture sets: where sets are looked for, which set hides which, their order, and
// what a folder's scan keeps and skips, on folders the test makes.
#include "game/sets/SetSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each row feeds three environment values, nullptr meaning unset, and expects the folders in order
// of precedence. Unset and empty give the same result: the data home falls back to .local/share
// under home, the data dirs to the two /usr folders.
TEST(SetSearch, DataHomeFirstThenEachDataDirWithTheirDefaults)
{
    // In the fourth row "rel:/c::" splits into "rel", "/c" and empty parts, and only "/c"
    // survives; the /usr defaults stay out because the list was not empty. In the last row there
    // is neither data home nor home, so the list starts with the data dirs.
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
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/pairvane-sets-XXXXXX";
        // A failure here skips the test body, but TearDown still runs, with root_ empty.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    void file(const std::string& relative, const std::string& bytes = "x")
    {
        fs::create_directories(fs::path(root_ + "/" + relative).parent_path());
        // The stream is a temporary, so the bytes are flushed and the file closed before the next
        // statement can read it.
        std::ofstream(root_ + "/" + relative) << bytes;
    }
    // Makes 0.png up to count-1, each holding just "x": the scan is expected to count them without
    // decoding.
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
    // 18 pairs is the least a set may have, so this one is just playable.
    pictures("home/pairvane/sets/animals", 18);
    pictures("home/pairvane/sets/Zoo", 18);
    pictures("home/pairvane/sets/.hidden", 18);
    file("home/pairvane/sets/loose.png");
    pictures("school/pairvane/sets/animals", 30);
    pictures("school/pairvane/sets/berries", 2);
    pictures("school/pairvane/sets/cars", 18);
    // The byte FF never occurs in UTF-8, so the whole folder is refused and its name reported with
    // the byte escaped.
    file(std::string("school/pairvane/sets/bad\xFF/1.png"));

    // Inside one set: a subfolder, a hidden file, links inside and outside, a name that is not UTF-8.
    const std::string cars = school + "/cars";
    pictures("school/pairvane/sets/cars/sub", 3);
    file("school/pairvane/sets/cars/.thumbs.png");
    file("outside.png");
    fs::create_symlink(root_ + "/outside.png", cars + "/away.png");
    fs::create_symlink(cars + "/0.png", cars + "/again.png");
    file(std::string("school/pairvane/sets/cars/caf\xE9.png"));

    // The folder that does not exist adds neither a set nor a problem, and neither do .hidden and
    // loose.png.
    const SetSearch search = findSets({home, root_ + "/nowhere", school});

    EXPECT_EQ(search.problems,
              std::vector<std::string>{school + "/bad\\xFF: a name that is not UTF-8, skipped"});
    std::vector<std::string> seen;
    for (const FoundSet& set : search.sets)
        seen.push_back(set.name + " " + set.folder + " " + std::to_string(set.contents.pairs.size()) +
                       (set.hiddenBy.empty() ? "" : " hidden by " + set.hiddenBy) +
                       (set.playable() ? " playable" : ""));
    // Order ignores case, so Zoo follows cars, and a hidden set comes right after the one hiding
    // it. The school's animals show 0 pairs despite 30 files, while cars has its 18 pictures plus
    // again.png, 19.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "animals " + home + "/animals 18 playable",
                        "animals " + school + "/animals 0 hidden by " + home + "/animals",
                        "berries " + school + "/berries 2",
                        "cars " + cars + " 19 playable",
                        "Zoo " + home + "/Zoo 18 playable",
                    }));

    // Indices follow the order above: the two animals are 0 and 1.
    const FoundSet& berries = search.sets[2];
    EXPECT_EQ(
        berries.contents.problems,
        std::vector<std::string>{school + "/berries: only 2 pairs, a set needs at least 18; not listed"});
    const FoundSet& carSet = search.sets[3];
    // Sorted in a copy, so the test does not depend on the order in which the folder was read. The
    // subfolder and .thumbs.png are skipped without a word.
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
    // Path and modification time of everything below root_, the set's folder included, so a file
    // added, removed or rewritten shows up. Sorted because directory iteration has no fixed order.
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
    // 20 pictures and the one word pair from pairs.txt.
    EXPECT_EQ(contents.pairs.size(), 21u);
    EXPECT_EQ(stamp(), before);
}

} // namespace
