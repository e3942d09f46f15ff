// The real game in copies of the shipped data with one file damaged: every one of the 119
// files missing, empty, cut in half and replaced by random bytes. A picture or the font ends
// the game with one line naming it; a sound leaves its effect silent and the game starts.
// Also: data directories that cannot be read, and the volume pictures, which are only read
// when the volume changes. Every case starts the game as a child process.
#include "robustness/ChildRuns.h"
#include "robustness/DamagedData.h"
#include "robustness/ScriptedTour.h"
#include "support/FixtureTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Read only when the volume steps down to them, never at start-up.
bool isLaterVolumePicture(const std::string& relative)
{
    return relative == "pics/sound_medium.png" || relative == "pics/sound_low.png";
}

struct DamagedRun {
    std::string relative;
    std::string left; // the damaged file as the game found it
    StartUp run;
    std::string failure; // a problem running the case at all
};

constexpr int WORKERS = 4;

// Each case starts a whole game process, so they run side by side.
std::vector<DamagedRun> runEveryFileDamaged(Damage how)
{
    const std::vector<std::string>& files = dataFiles();
    std::vector<DamagedRun> runs(files.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < files.size();) {
            DamagedRun& r = runs[i];
            r.relative = files[i];
            try {
                DataCopy copy;
                r.left = damage(copy.root(), r.relative, how, 20'240'611u + static_cast<std::uint32_t>(i));
                r.run = runUntilStarted(PAIRVANE_BINARY, dummyDriversIn(copy.root()));
            } catch (const std::exception& e) {
                r.failure = e.what();
            }
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w)
        workers.emplace_back(work);
    for (auto& worker : workers)
        worker.join();
    return runs;
}

// One case's checks; a failed assertion here ends only this case.
void expectOutcome(const DamagedRun& r, Damage how)
{
    SCOPED_TRACE(r.relative + " " + nameOf(how));
    ASSERT_EQ(r.failure, "");
    const StartUp& run = r.run;
    if (isSound(r.relative) || isLaterVolumePicture(r.relative)) {
        ASSERT_TRUE(run.started) << "stdout: " << run.out << "\nstderr: " << run.err;
        EXPECT_EQ(run.out, ALL_THREE_LINES);
        const bool named = isSound(r.relative) && !(how == Damage::CutInHalf && vorbisSurvivesCut(r.left));
        EXPECT_EQ(run.err, named ? couldNotLoadSound(r.relative) : "");
        return;
    }
    ASSERT_FALSE(run.started) << "stderr: " << run.err;
    if (how == Damage::CutInHalf && isPng(r.relative)) {
        const std::string whole = readFile(std::string(PAIRVANE_DATA_DIR) + "/" + r.relative);
        ASSERT_LT(r.left.size(), pngImageDataEnd(whole)) << "the cut keeps the whole picture";
    }
    EXPECT_FALSE(run.ended.timedOut);
    EXPECT_TRUE(run.ended.exited) << "ended by signal " << run.ended.signal;
    EXPECT_EQ(run.ended.exitStatus, 1);
    EXPECT_EQ(run.out, FIRST_TWO_LINES);
    EXPECT_TRUE(endsWithTheLoaderLine(run.err, r.relative, how));
}

class EveryFileDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(EveryFileDamaged, PicturesAndFontEndTheGameSoundsGoSilent)
{
    for (const DamagedRun& r : runEveryFileDamaged(GetParam()))
        expectOutcome(r, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Damages, EveryFileDamaged,
                         ::testing::Values(Damage::Missing, Damage::Empty, Damage::CutInHalf,
                                           Damage::RandomBytes),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// The volume pictures are read when the level steps down to them: the game plays until then,
// and that step ends it the way a missing picture at start-up does.
struct VolumeCase {
    const char* relative;
    int presses; // v presses until the picture is read
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.relative; }

ProcessResult pressVolume(const std::string& root, int presses)
{
    ProcessOptions options = dummyDriversIn(root);
    options.arguments = {"volume", std::to_string(presses)};
    return runProcess(PAIRVANE_SCRIPTED, options, CHILD_LIMIT);
}

class VolumePictureDamaged : public ::testing::TestWithParam<std::tuple<VolumeCase, Damage>> {};

TEST_P(VolumePictureDamaged, TheStepThatReadsItEndsTheGame)
{
    const auto& [picture, how] = GetParam();
    DataCopy copy;
    damage(copy.root(), picture.relative, how, 7);

    // One press short of the picture the game goes on; the press that reads it ends the game.
    const ProcessResult before = pressVolume(copy.root(), picture.presses - 1);
    EXPECT_EQ(before.exitStatus, 1);
    EXPECT_EQ(before.out, ALL_THREE_LINES + "volume cycles: " + std::to_string(picture.presses - 1) + "\n");
    EXPECT_EQ(before.err, "");

    const ProcessResult result = pressVolume(copy.root(), picture.presses);
    EXPECT_TRUE(result.exited) << "ended by signal " << result.signal;
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, ALL_THREE_LINES);
    EXPECT_TRUE(endsWithTheLoaderLine(result.err, picture.relative, how));
}

INSTANTIATE_TEST_SUITE_P(Pictures, VolumePictureDamaged,
                         ::testing::Combine(::testing::Values(VolumeCase{"pics/sound_medium.png", 1},
                                                              VolumeCase{"pics/sound_low.png", 2}),
                                            ::testing::Values(Damage::Missing, Damage::Empty,
                                                              Damage::CutInHalf, Damage::RandomBytes)),
                         [](const auto& info) {
                             const std::string file = std::get<0>(info.param).presses == 1 ? "Medium" : "Low";
                             return file + nameOf(std::get<1>(info.param));
                         });

// With every sound damaged at once the whole tour still plays: the effects that no longer
// load are silent, each named once at start-up.
class EverySoundDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(EverySoundDamaged, TheTourPlaysThroughWithTheRest)
{
    const Damage how = GetParam();
    DataCopy copy;
    int loaded = 0;
    std::string expectedErr;
    const std::vector<std::string>& files = dataFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!isSound(files[i]))
            continue;
        const std::string left = damage(copy.root(), files[i], how, 99u + static_cast<std::uint32_t>(i));
        if (how == Damage::CutInHalf && vorbisSurvivesCut(left))
            ++loaded;
        else
            expectedErr += couldNotLoadSound(files[i]);
    }
    ProcessOptions options = dummyDriversIn(copy.root());
    options.arguments = {"tour"};

    const ProcessResult result = runProcess(PAIRVANE_SCRIPTED, options, CHILD_LIMIT);

    EXPECT_TRUE(result.exited) << "ended by signal " << result.signal;
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.out, tourOutput(loaded));
    EXPECT_EQ(result.err, expectedErr);
}

INSTANTIATE_TEST_SUITE_P(Damages, EverySoundDamaged,
                         ::testing::Values(Damage::Missing, Damage::Empty, Damage::CutInHalf,
                                           Damage::RandomBytes),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// Directories the game cannot read: its required files then fail like missing ones, and the
// sounds all go silent. Two ways to block a directory: a plain file where it should be, and a
// directory without permissions. Root reads through permissions, so as root that second way
// runs the game as the unprivileged user "nobody" (uid 65534) through setpriv.
enum class Blocked { FileInItsPlace, NoPermission };

struct BlockedDirectory {
    const char* name;
    const char* directory;
    bool starts;
    std::string err;
};

void PrintTo(const BlockedDirectory& b, std::ostream* os) { *os << b.directory; }
void PrintTo(Blocked how, std::ostream* os)
{
    *os << (how == Blocked::FileInItsPlace ? "a file in its place" : "no permission");
}

std::string everySoundLine()
{
    std::string text;
    for (const std::string& relative : dataFiles())
        if (isSound(relative))
            text += couldNotLoadSound(relative);
    return text;
}

// Whether "nobody" can run a program at `path`: every directory above it must let others through.
bool othersCanRun(fs::path path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !(info.st_mode & S_IXOTH))
        return false;
    for (path = path.parent_path(); !path.empty() && path != path.root_path(); path = path.parent_path())
        if (stat(path.c_str(), &info) != 0 || !(info.st_mode & S_IXOTH))
            return false;
    return true;
}

// Whatever the checkout's permissions, everything but the blocked directory is for all to read.
void letOthersRead(const std::string& root)
{
    const auto readable = fs::perms::group_read | fs::perms::others_read;
    const auto enterable = fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(root, readable | enterable, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        fs::permissions(entry.path(), entry.is_directory() ? readable | enterable : readable,
                        fs::perm_options::add);
}

class DirectoryBlocked : public ::testing::TestWithParam<std::tuple<BlockedDirectory, Blocked>> {};

TEST_P(DirectoryBlocked, FailsLikeTheFilesInItWereMissing)
{
    const auto& [blocked, how] = GetParam();
    DataCopy copy;
    const std::string directory = copy.path(blocked.directory);
    std::string program = PAIRVANE_BINARY;
    ProcessOptions options = dummyDriversIn(copy.root());
    if (how == Blocked::FileInItsPlace) {
        fs::remove_all(directory);
        writeFile(directory, "not a directory\n");
    } else {
        if (geteuid() == 0) {
            if (!othersCanRun(PAIRVANE_BINARY))
                GTEST_SKIP() << "running as root, and the user nobody cannot reach " << PAIRVANE_BINARY;
            program = "/usr/bin/setpriv";
            options.arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", PAIRVANE_BINARY};
            letOthersRead(copy.root());
        }
        fs::permissions(directory, fs::perms::none);
    }

    const StartUp run = runUntilStarted(program, options);

    EXPECT_EQ(run.started, blocked.starts) << "stdout: " << run.out << "\nstderr: " << run.err;
    EXPECT_EQ(run.err, blocked.err);
    if (blocked.starts) {
        EXPECT_EQ(run.out, ALL_THREE_LINES);
    } else {
        EXPECT_EQ(run.out, FIRST_TWO_LINES);
        EXPECT_TRUE(run.ended.exited) << "ended by signal " << run.ended.signal;
        EXPECT_EQ(run.ended.exitStatus, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directories, DirectoryBlocked,
    ::testing::Combine(
        ::testing::Values(BlockedDirectory{"Pictures", "pics", false, unableToLoad("pics/rizirazavuz.png")},
                          BlockedDirectory{"ThirdSet", "pics/set3", false, unableToLoad("pics/set3/1.png")},
                          BlockedDirectory{"Fonts", "fonts", false, unableToLoad("fonts/bluestone.ttf")},
                          BlockedDirectory{"Sounds", "sounds", true, everySoundLine()}),
        ::testing::Values(Blocked::FileInItsPlace, Blocked::NoPermission)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Blocked::FileInItsPlace ? "FileInItsPlace" : "NoPermission");
    });

} // namespace
