// The scripted game under valgrind's memcheck: no invalid read or write, no use of
// uninitialised memory, nothing definitely lost. The game keeps its fonts, sounds and
// pictures until exit on purpose; those are "still reachable", not lost. The whole tour runs
// with and without an audio device, and the ways out and the silent sounds of damaged data
// run too. valgrind.supp holds only what the libraries do on their own.
#include "robustness/ChildRuns.h"
#include "robustness/DamagedData.h"
#include "robustness/ScriptedTour.h"
#include "support/FixtureTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the scripted game under valgrind and judges each run by memcheck's findings and by what the
// game printed. runUnderMemcheck builds the command line and brings back the process result with
// valgrind's log; memcheckFoundNothing turns the two into one verdict. The first suite plays the
// tour on the shipped data with and without a working audio driver. The second damages a DataCopy
// first and derives the expected output from what the damage left.
struct MemcheckRun {
    ProcessResult result;
    std::string report; // valgrind's log
};

MemcheckRun runUnderMemcheck(const std::string& root, const std::string& audio,
                             const std::vector<std::string>& script)
{
    char logPattern[] = "/tmp/pairvane-memcheck-XXXXXX";
    // mkstemp creates the file and writes its name over the X's; valgrind opens it by that name,
    // so the descriptor can be closed.
    const int logFd = mkstemp(logPattern);
    // The report stays empty and so has no error summary: such a run cannot pass
    // memcheckFoundNothing.
    if (logFd < 0)
        return {};
    close(logFd);
    ProcessOptions options = dummyDriversIn(root, audio);
    // The log file keeps valgrind's text out of the game's standard error, which the tests check
    // line by line. Definite leaks count as errors here, so they too change the exit status to 9.
    // The program has to follow valgrind's options, and the script goes last as the program's own
    // arguments.
    options.arguments = {"--error-exitcode=9",
                         "--leak-check=full",
                         "--errors-for-leak-kinds=definite",
                         "--suppressions=" PAIRVANE_VALGRIND_SUPPRESSIONS,
                         std::string("--log-file=") + logPattern,
                         PAIRVANE_SCRIPTED};
    options.arguments.insert(options.arguments.end(), script.begin(), script.end());
    MemcheckRun run;
    // Memcheck slows a program many times over, hence a limit far above CHILD_LIMIT.
    run.result = runProcess(PAIRVANE_VALGRIND, options, std::chrono::minutes(10));
    run.report = readFile(logPattern);
    std::remove(logPattern);
    return run;
}

// 9 is valgrind's status for errors; the game itself always ends with 1.
::testing::AssertionResult memcheckFoundNothing(const MemcheckRun& run)
{
    if (!run.result.exited)
        return ::testing::AssertionFailure() << "ended by signal " << run.result.signal << "\n" << run.report;
    if (run.result.exitStatus != 1)
        return ::testing::AssertionFailure() << "exit status " << run.result.exitStatus << "\n" << run.report;
    if (run.report.find("ERROR SUMMARY: 0 errors") == std::string::npos)
        return ::testing::AssertionFailure() << "errors reported:\n" << run.report;
    // Both searches stop at the same place when the first figure is 0, and both find nothing when
    // the log has no leak summary, as when all blocks were freed. With "definitely lost: 24 bytes"
    // only the first search finds a match, so the check fails.
    if (run.report.find("definitely lost: ") != run.report.find("definitely lost: 0 bytes"))
        return ::testing::AssertionFailure() << "memory lost:\n" << run.report;
    return ::testing::AssertionSuccess();
}

class Memcheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a machine without valgrind
        // fails the test instead of skipping it.
        ASSERT_EQ(access(PAIRVANE_VALGRIND, X_OK), 0)
            << "valgrind is not installed (tools/deps.sh installs it)";
    }
};

struct AudioCase {
    const char* name;
    const char* driver;
    int soundsLoaded;
};

void PrintTo(const AudioCase& c, std::ostream* os) { *os << c.name; }

class TourUnderMemcheck : public Memcheck, public ::testing::WithParamInterface<AudioCase> {};

TEST_P(TourUnderMemcheck, HasNoMemoryErrorsAndLosesNothing)
{
    const AudioCase& audio = GetParam();

    const MemcheckRun run = runUnderMemcheck(PAIRVANE_DATA_DIR, audio.driver, {"tour"});

    EXPECT_TRUE(memcheckFoundNothing(run));
    EXPECT_EQ(run.result.out, tourOutput(audio.soundsLoaded));
    if (audio.soundsLoaded > 0)
        EXPECT_EQ(run.result.err, "");
    else
        EXPECT_EQ(lines(run.result.err).size(), 1u) << "more than the mixer's line: " << run.result.err;
}

// SDL has no driver called nosuchaudio, so opening the audio fails in the second case.
INSTANTIATE_TEST_SUITE_P(Audio, TourUnderMemcheck,
                         ::testing::Values(AudioCase{"WithSound", "dummy", 11},
                                           AudioCase{"NoAudioDevice", "nosuchaudio", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// One file damaged, or every sound when no file is named.
struct DamagedCase {
    const char* name;
    // Null goes together with a volumePresses of -1: without a named file the checks expect the
    // output of the tour.
    const char* relative;
    Damage how;
    int volumePresses; // -1: the whole tour
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedDataUnderMemcheck : public Memcheck, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedDataUnderMemcheck, HasNoMemoryErrorsAndLosesNothing)
{
    const DamagedCase& c = GetParam();
    DataCopy copy;
    int soundsLoaded = 0;
    std::string soundLines;
    if (c.relative) {
        // The seed matters only to RandomBytes; a fixed one makes a failing run repeatable.
        damage(copy.root(), c.relative, c.how, 5);
    } else {
        for (const std::string& relative : dataFiles())
            if (isSound(relative)) {
                const bool survives = vorbisSurvivesCut(damage(copy.root(), relative, c.how, 5));
                soundsLoaded += survives;
                // Lines are gathered in the order of dataFiles(), so the comparison below holds
                // only while the game reports its sounds in that order.
                soundLines += survives ? "" : couldNotLoadSound(relative);
            }
    }
    const std::vector<std::string> script =
        c.volumePresses < 0 ? std::vector<std::string>{"tour"}
                            : std::vector<std::string>{"volume", std::to_string(c.volumePresses)};

    const MemcheckRun run = runUnderMemcheck(copy.root(), "dummy", script);

    EXPECT_TRUE(memcheckFoundNothing(run));
    if (!c.relative) {
        EXPECT_EQ(run.result.out, tourOutput(soundsLoaded));
        EXPECT_EQ(run.result.err, soundLines);
    } else {
        // A damaged file that is needed at start-up ends the game before its third line. With
        // presses in the script the game is expected to start and to fail only afterwards, on the
        // volume picture.
        EXPECT_EQ(run.result.out, c.volumePresses > 0 ? ALL_THREE_LINES : FIRST_TWO_LINES);
        EXPECT_TRUE(endsWithTheLoaderLine(run.result.err, c.relative, c.how));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedDataUnderMemcheck,
    ::testing::Values(DamagedCase{"BackgroundMissing", "pics/background.png", Damage::Missing, 0},
                      DamagedCase{"FontRandomBytes", "fonts/bluestone.ttf", Damage::RandomBytes, 0},
                      DamagedCase{"LastFaceCutInHalf", "pics/set3/30.png", Damage::CutInHalf, 0},
                      DamagedCase{"LowVolumePictureCutInHalf", "pics/sound_low.png", Damage::CutInHalf, 2},
                      DamagedCase{"EverySoundCutInHalf", nullptr, Damage::CutInHalf, -1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
