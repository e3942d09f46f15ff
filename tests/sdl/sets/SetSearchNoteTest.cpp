// --list-sets when it finds no set: the folders it looked in, each with what stands there
// instead of a set, from the real binary.
#include "support/FixtureTree.h"
#include "support/OwnSetHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Place {
    const char* name;
    void (*make)(const std::string& sets); // builds what stands at the data home's sets folder
    const char* note;                      // after the folder's path; SETS stands for it
};

void makeNothing(const std::string&) {}
// `cp -r` of a set into a sets folder that did not exist yet makes that folder the set.
void makeLoosePictures(const std::string& sets)
{
    fs::create_directories(sets);
    for (const char* name : {"red.png", "blue.jpg", "pairs.txt", ".hidden.png", "notes.odt"})
        writeFile(sets + "/" + name, "x");
}
void makeFile(const std::string& sets)
{
    fs::create_directories(fs::path(sets).parent_path());
    writeFile(sets, "x");
}
void makeEmptySubfolderOnly(const std::string& sets) { fs::create_directories(sets + "/.unfinished"); }

// clang-format off
const Place places[] = {
    // name               what stands there          the note
    {"Missing",           makeNothing,               ": no such folder"},
    {"LoosePictures",     makeLoosePictures,         ": holds 3 files of a set itself; a set is a folder inside it, such as SETS/NAME/"},
    {"AFile",             makeFile,                  ": not a folder"},
    {"NoSetInside",       makeEmptySubfolderOnly,    ""},
};
// clang-format on

class SetSearchNote : public ::testing::TestWithParam<Place> {};

std::string replaced(std::string text, const std::string& with)
{
    for (size_t at = text.find("SETS"); at != std::string::npos; at = text.find("SETS", at + with.size()))
        text.replace(at, 4, with);
    return text;
}

TEST_P(SetSearchNote, ListSetsNamesEveryFolderAndWhatStandsThere)
{
    const Place& place = GetParam();
    FixtureTree tree;
    const std::string home = tree.path("home");
    const std::string sets = home + "/pairvane/sets";
    const std::string school = tree.path("school");
    place.make(sets);

    const ProcessResult result = runListSets(
        PAIRVANE_BINARY, tree.root(),
        {{"XDG_DATA_HOME", home}, {"XDG_DATA_DIRS", school}, {"XDG_CACHE_HOME", tree.path("cache")}});

    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "No own picture sets found in:\n  " + sets + replaced(place.note, sets) + "\n  " +
                              school +
                              "/pairvane/sets: no such folder\nCard faces made from pictures are kept in " +
                              tree.path("cache") + "/pairvane (it may be deleted at any time)\n");
}

INSTANTIATE_TEST_SUITE_P(Places, SetSearchNote, ::testing::ValuesIn(places),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
