// Without a usable display the game says why and ends; without an audio device it says so
// once and plays the whole tour in silence.
#include "robustness/ChildRuns.h"
#include "robustness/ScriptedTour.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace {

// A display number no X server here listens on: neither its socket nor its lock file exists.
std::string unusedDisplay()
{
    for (int n = 917;; ++n) {
        const std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
            !std::filesystem::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
}

struct NoDisplay {
    const char* name;
    std::function<void(std::string& program, ProcessOptions& options)> arrange;
};

void PrintTo(const NoDisplay& d, std::ostream* os) { *os << d.name; }

class NoUsableDisplay : public ::testing::TestWithParam<NoDisplay> {};

TEST_P(NoUsableDisplay, SaysWhyOnOneLineAndEnds)
{
    std::string program = PAIRVANE_BINARY;
    ProcessOptions options = dummyDriversIn(PAIRVANE_DATA_DIR);
    options.environment[0] = {"SDL_VIDEODRIVER", "x11"};
    GetParam().arrange(program, options);

    const ProcessResult result = runProcess(program, options, CHILD_LIMIT);

    EXPECT_TRUE(result.exited) << "ended by signal " << result.signal;
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "Initiating SDL...\n");
    const std::string prefix = "Unable to initialize SDL: ";
    ASSERT_GT(result.err.size(), prefix.size() + 1) << "no reason given: " << result.err;
    EXPECT_EQ(result.err.compare(0, prefix.size(), prefix), 0) << result.err;
    EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
    EXPECT_EQ(result.err.back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(
    X11, NoUsableDisplay,
    ::testing::Values(NoDisplay{"DisplayUnset",
                                [](std::string& program, ProcessOptions& options) {
                                    options.arguments = {"-u", "DISPLAY", program};
                                    program = "/usr/bin/env";
                                }},
                      NoDisplay{"NoServerOnTheDisplay",
                                [](std::string&, ProcessOptions& options) {
                                    options.environment.push_back({"DISPLAY", unusedDisplay()});
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoAudioDevice, TheTourPlaysThroughWithOnlyTheMixerLine)
{
    ProcessOptions options = dummyDriversIn(PAIRVANE_DATA_DIR, "nosuchaudio");
    options.arguments = {"tour"};

    const ProcessResult result = runProcess(PAIRVANE_SCRIPTED, options, CHILD_LIMIT);

    EXPECT_TRUE(result.exited) << "ended by signal " << result.signal;
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    // No effect was loaded and no sound file named: there is nothing the game could play.
    EXPECT_EQ(result.out, tourOutput(0));
    const std::string prefix = "Could not initialize SDL_Mixer: ";
    EXPECT_EQ(result.err.compare(0, prefix.size(), prefix), 0) << result.err;
    EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
    EXPECT_EQ(result.err.substr(result.err.size() - 2), ".\n") << result.err;
}

} // namespace
