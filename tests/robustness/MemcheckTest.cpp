// The scripted tour under valgrind's memcheck, with and without an audio device: no invalid
// read or write, no use of uninitialised memory, nothing definitely lost. The game keeps its
// fonts, sounds and pictures until exit on purpose; those are "still reachable", not lost.
#include "robustness/ChildRuns.h"
#include "robustness/ScriptedTour.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct AudioCase {
    const char* name;
    const char* driver;
    int soundsLoaded;
};

void PrintTo(const AudioCase& c, std::ostream* os) { *os << c.name; }

std::string readWhole(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TourUnderMemcheck : public ::testing::TestWithParam<AudioCase> {};

TEST_P(TourUnderMemcheck, HasNoMemoryErrorsAndLosesNothing)
{
    const AudioCase& audio = GetParam();
    ASSERT_EQ(access(PAIRVANE_VALGRIND, X_OK), 0) << "valgrind is not installed (tools/deps.sh installs it)";
    char logPattern[] = "/tmp/pairvane-memcheck-XXXXXX";
    const int logFd = mkstemp(logPattern);
    ASSERT_GE(logFd, 0);
    close(logFd);
    const std::string log = logPattern;

    ProcessOptions options = dummyDriversIn(PAIRVANE_DATA_DIR, audio.driver);
    options.arguments = {"--error-exitcode=9", "--leak-check=full", "--errors-for-leak-kinds=definite",
                         "--log-file=" + log,  PAIRVANE_SCRIPTED,   "tour"};
    const ProcessResult result = runProcess(PAIRVANE_VALGRIND, options, std::chrono::minutes(10));
    const std::string report = readWhole(log);
    std::remove(log.c_str());

    // 9 is valgrind's status for errors; the game itself always ends with 1.
    EXPECT_TRUE(result.exited) << "ended by signal " << result.signal;
    EXPECT_EQ(result.exitStatus, 1) << report;
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
    EXPECT_EQ(report.find("definitely lost: "), report.find("definitely lost: 0 bytes")) << report;
    EXPECT_EQ(result.out, tourOutput(audio.soundsLoaded));
    if (audio.soundsLoaded > 0)
        EXPECT_EQ(result.err, "");
    else
        EXPECT_EQ(lines(result.err).size(), 1u) << "more than the mixer's line: " << result.err;
}

INSTANTIATE_TEST_SUITE_P(Audio, TourUnderMemcheck,
                         ::testing::Values(AudioCase{"WithSound", "dummy", 11},
                                           AudioCase{"NoAudioDevice", "nosuchaudio", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
