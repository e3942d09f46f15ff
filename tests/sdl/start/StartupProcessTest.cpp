// The real binary started in a fixture data tree: what it prints, and how it ends, when a
// file is missing, when SDL or the audio device cannot start, and when it starts normally.
#include "support/FixtureTree.h"
#include "support/Subprocess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Generous: it only ends a child that hangs, so that the test fails instead of waiting.
constexpr std::chrono::milliseconds CHILD_LIMIT = 60s;

const std::string FIRST_TWO_LINES = "Initiating SDL...\nInitiating Audio Mixer...\n";
const std::string ALL_THREE_LINES = FIRST_TWO_LINES + "Initiatization Complete. Starting Game.\n";

ProcessOptions optionsIn(const FixtureTree& tree, const std::string& video = "dummy",
                         const std::string& audio = "dummy")
{
    ProcessOptions options;
    options.workingDirectory = tree.root();
    options.environment = {{"SDL_VIDEODRIVER", video},
                           {"SDL_AUDIODRIVER", audio},
                           {"XDG_DATA_HOME", "/tmp/data-home"},
                           {"XDG_STATE_HOME", "/tmp/state-home"}};
    return options;
}

std::string unableToLoad(const std::string& path)
{
    return "BrovikEngine Error: Unable to load: " + path + "\n";
}

void expectEndedWithStatusOne(const ProcessResult& result)
{
    EXPECT_FALSE(result.timedOut) << "the game did not end by itself";
    EXPECT_TRUE(result.exited) << "ended by signal " << result.signal;
    EXPECT_EQ(result.exitStatus, 1);
}

// The last face of the last set is the last file loaded: everything before it was read, and
// the game still stops before announcing itself.
class LastFaceMissing : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(LastFaceMissing, EndsWithOneLineNamingThePath)
{
    FixtureTree tree;
    tree.remove("pics/set3/30.png");
    ProcessOptions options = optionsIn(tree);
    options.arguments = GetParam();

    const ProcessResult result = runProcess(PAIRVANE_BINARY, options, CHILD_LIMIT);

    expectEndedWithStatusOne(result);
    EXPECT_EQ(result.err, unableToLoad("pics/set3/30.png"));
    EXPECT_EQ(result.out, FIRST_TWO_LINES);
}

INSTANTIATE_TEST_SUITE_P(Arguments, LastFaceMissing, ::testing::Values(std::vector<std::string>{}),
                         [](const auto&) { return "None"; });

// The command line: what the binary answers without starting the game. A display that cannot
// be reached shows that nothing tried to open a window: the game's first line would say so.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* firstLine; // of standard error for a refusal, of standard output otherwise
    bool usageFollows;     // the usage after it, on the same stream
};

void PrintTo(const CommandLineCase& run, std::ostream* os) { *os << run.name; }

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, AnswersWithoutAWindow)
{
    const CommandLineCase& run = GetParam();
    FixtureTree tree;
    ProcessOptions options = optionsIn(tree, "x11");
    options.environment.push_back({"DISPLAY", ":9999"});
    options.arguments = run.arguments;

    const ProcessResult result = runProcess(PAIRVANE_BINARY, options, CHILD_LIMIT);

    EXPECT_FALSE(result.timedOut);
    ASSERT_TRUE(result.exited) << "ended by signal " << result.signal;
    EXPECT_EQ(result.exitStatus, run.status) << "stderr: " << result.err;
    const bool refused = run.status != 0;
    const std::string& said = refused ? result.err : result.out;
    const std::string& other = refused ? result.out : result.err;
    EXPECT_EQ(other, "") << "on the other stream";
    const std::string firstLine = run.firstLine + std::string("\n");
    EXPECT_EQ(said.compare(0, firstLine.size(), firstLine), 0) << said;
    const std::string usage = "Usage: pairvane [--speak]\n";
    if (run.usageFollows) {
        EXPECT_EQ(said.compare(refused ? firstLine.size() : 0, usage.size(), usage), 0) << said;
        // It names where the player's own things are, as the environment places them.
        EXPECT_NE(said.find("/tmp/data-home/pairvane/sets/NAME/"), std::string::npos) << said;
        EXPECT_NE(said.find("/tmp/state-home/pairvane/records"), std::string::npos) << said;
    } else {
        EXPECT_EQ(said, firstLine);
    }
    EXPECT_EQ(said.find("Initiating SDL"), std::string::npos) << said;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(
        CommandLineCase{"Version", {"--version"}, 0, "Pairvane " PAIRVANE_VERSION, false},
        CommandLineCase{"Help", {"--help"}, 0, "Usage: pairvane [--speak]", true},
        CommandLineCase{"ShortHelp", {"-h"}, 0, "Usage: pairvane [--speak]", true},
        CommandLineCase{"UnknownOption", {"--fullscreen"}, 2, "pairvane: unknown option '--fullscreen'", true},
        CommandLineCase{"ShortUnknown", {"-s", "2"}, 2, "pairvane: unknown option '-s'", true},
        CommandLineCase{"OptionsEnd", {"--"}, 2, "pairvane: unknown option '--'", true},
        CommandLineCase{"StrayArgument", {"pics/set3/30.png"}, 2, "pairvane: unexpected argument 'pics/set3/30.png'", true},
        CommandLineCase{"EmptyArgument", {""}, 2, "pairvane: unexpected argument ''", true},
        CommandLineCase{"UnprintableShownSafely", {"%s\n\x1b[2J"}, 2, "pairvane: unexpected argument '%s??[2J'", true},
        CommandLineCase{"StrayAfterAnOption", {"--records", "extra"}, 2,
                        "pairvane: takes one option at a time; unexpected 'extra'", true},
        CommandLineCase{"TwoOptions", {"--version", "--help"}, 2,
                        "pairvane: takes one option at a time; unexpected '--help'", true},
        CommandLineCase{"SpeakBesideAnOptionThatPrints", {"--speak", "--version"}, 0,
                        "Pairvane " PAIRVANE_VERSION, false},
        CommandLineCase{"SpeakDoesNotMakeTwoOptionsOne", {"--version", "--speak", "--help"}, 2,
                        "pairvane: takes one option at a time; unexpected '--help'", true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The same answers in the player's language, from the catalogs the build made beside the
// binary: the usage, a refusal with that language's quotes, and the folder notes.
TEST(CommandLineLanguage, TheUsageAndARefusalAreInThePlayersLanguage)
{
    FixtureTree tree;
    ProcessOptions options = optionsIn(tree, "x11");
    options.environment.push_back({"DISPLAY", ":9999"});
    options.environment.push_back({"LC_ALL", "de_DE.UTF-8"});
    options.arguments = {"--fullscreen"};

    const ProcessResult result = runProcess(PAIRVANE_BINARY, options, CHILD_LIMIT);

    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitStatus, 2);
    const std::string refusal =
        "pairvane: unbekannte Option \u201E--fullscreen\u201C\nAufruf: pairvane [--speak]\n";
    EXPECT_EQ(result.err.compare(0, refusal.size(), refusal), 0) << result.err;
    EXPECT_NE(result.err.find(
                  "Deine eigenen Sammlungen: jeder Ordner NAME in\n  /tmp/data-home/pairvane/sets/NAME/"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("Bestzeiten: /tmp/state-home/pairvane/records"), std::string::npos)
        << result.err;
}

struct BrokenFile {
    const char* name;
    const char* path;
    bool garbage; // present but not a picture or font, rather than missing
};

void PrintTo(const BrokenFile& file, std::ostream* os) { *os << file.path; }

class RequiredFileBroken : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(RequiredFileBroken, EndsWithOneLineNamingThePath)
{
    const BrokenFile& file = GetParam();
    FixtureTree tree;
    if (file.garbage)
        tree.replace(file.path, "this is not what the game expects here\n");
    else
        tree.remove(file.path);

    const ProcessResult result = runProcess(PAIRVANE_BINARY, optionsIn(tree), CHILD_LIMIT);

    expectEndedWithStatusOne(result);
    EXPECT_EQ(result.err, unableToLoad(file.path));
    EXPECT_EQ(result.out, FIRST_TWO_LINES);
}

INSTANTIATE_TEST_SUITE_P(Files, RequiredFileBroken,
                         ::testing::Values(BrokenFile{"Background", "pics/background.png", false},
                                           BrokenFile{"BackgroundGarbage", "pics/background.png", true},
                                           BrokenFile{"VolumeHigh", "pics/sound_high.png", false},
                                           BrokenFile{"BigLogo", "pics/rizirazavuz.png", false},
                                           BrokenFile{"LogoIcon", "pics/bk_icon.png", false},
                                           BrokenFile{"Font", "fonts/bluestone.ttf", false},
                                           BrokenFile{"FontGarbage", "fonts/bluestone.ttf", true},
                                           BrokenFile{"DigitOne", "pics/one.png", false},
                                           BrokenFile{"DigitZero", "pics/zero.png", false},
                                           BrokenFile{"Cover", "pics/cover.png", false},
                                           BrokenFile{"CoverGarbage", "pics/cover.png", true},
                                           BrokenFile{"FirstFaceOfSet1", "pics/set1/1.png", false},
                                           BrokenFile{"MiddleFaceOfSet1", "pics/set1/17.png", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With two files missing, the one loaded first is the one reported, and nothing is tried
// after it: the engine's own pictures come first, then the fonts, the digits one to nine and
// zero, the cover, and the faces number by number across the three sets.
struct TwoMissing {
    const char* name;
    const char* loadedFirst;
    const char* loadedLater;
};

void PrintTo(const TwoMissing& files, std::ostream* os)
{
    *os << files.loadedFirst << " before " << files.loadedLater;
}

class TwoFilesMissing : public ::testing::TestWithParam<TwoMissing> {};

TEST_P(TwoFilesMissing, OnlyTheOneLoadedFirstIsReported)
{
    const TwoMissing& files = GetParam();
    FixtureTree tree;
    tree.remove(files.loadedFirst);
    tree.remove(files.loadedLater);

    const ProcessResult result = runProcess(PAIRVANE_BINARY, optionsIn(tree), CHILD_LIMIT);

    expectEndedWithStatusOne(result);
    EXPECT_EQ(result.err, unableToLoad(files.loadedFirst));
}

INSTANTIATE_TEST_SUITE_P(
    Order, TwoFilesMissing,
    ::testing::Values(TwoMissing{"BigLogoBeforeLogoIcon", "pics/rizirazavuz.png", "pics/bk_icon.png"},
                      TwoMissing{"LogoBeforeVolume", "pics/bk_icon.png", "pics/sound_high.png"},
                      TwoMissing{"VolumeBeforeBackground", "pics/sound_high.png", "pics/background.png"},
                      TwoMissing{"BackgroundBeforeFont", "pics/background.png", "fonts/bluestone.ttf"},
                      TwoMissing{"FontBeforeDigits", "fonts/bluestone.ttf", "pics/one.png"},
                      TwoMissing{"NineBeforeZero", "pics/nine.png", "pics/zero.png"},
                      TwoMissing{"ZeroBeforeCover", "pics/zero.png", "pics/cover.png"},
                      TwoMissing{"CoverBeforeFaces", "pics/cover.png", "pics/set1/1.png"},
                      TwoMissing{"FacesInterleaved", "pics/set3/1.png", "pics/set1/2.png"},
                      TwoMissing{"SetsInTurn", "pics/set2/30.png", "pics/set3/30.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartupProcess, SdlThatCannotStartEndsAfterTheFirstLine)
{
    FixtureTree tree;

    const ProcessResult result = runProcess(PAIRVANE_BINARY, optionsIn(tree, "nosuchdriver"), CHILD_LIMIT);

    expectEndedWithStatusOne(result);
    EXPECT_EQ(result.out, "Initiating SDL...\n");
    const std::string prefix = "Unable to initialize SDL: ";
    ASSERT_GT(result.err.size(), prefix.size() + 1) << result.err;
    EXPECT_EQ(result.err.compare(0, prefix.size(), prefix), 0) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "not exactly one line: " << result.err;
}

// A game that starts waits for events for ever: read its three lines, look at what it wrote
// to standard error until then, and end it.
struct SilentStart {
    const char* name;
    const char* audioDriver;
    std::vector<std::string> arguments;
    bool audioWorks;
};

void PrintTo(const SilentStart& run, std::ostream* os) { *os << run.name; }

class StartWithoutTick : public ::testing::TestWithParam<SilentStart> {};

TEST_P(StartWithoutTick, StartsAndReportsOnlyWhatTheAudioAllows)
{
    const SilentStart& run = GetParam();
    FixtureTree tree;
    tree.remove("sounds/tick.ogg");
    // Only loaded when the volume changes, so start-up does not miss it.
    tree.remove("pics/sound_low.png");
    ProcessOptions options = optionsIn(tree, "dummy", run.audioDriver);
    options.arguments = run.arguments;

    RunningProcess child(PAIRVANE_BINARY, options);
    const bool started = child.readStdoutLines(3, CHILD_LIMIT);
    const std::string out = child.out();
    const std::string err = child.err();
    child.kill();

    ASSERT_TRUE(started) << "stdout: " << out << "\nstderr: " << err;
    EXPECT_EQ(out, ALL_THREE_LINES);
    if (run.audioWorks) {
        EXPECT_EQ(err, "Could not load sound file: sounds/tick.ogg.\n");
    } else {
        const std::string prefix = "Could not initialize SDL_Mixer: ";
        EXPECT_EQ(err.compare(0, prefix.size(), prefix), 0) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "more than the mixer's line: " << err;
        EXPECT_EQ(err.substr(err.size() - 2), ".\n") << err;
        EXPECT_EQ(err.find("Could not load sound file"), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(Audio, StartWithoutTick,
                         ::testing::Values(SilentStart{"NoAudioDevice", "nosuchaudio", {}, false},
                                           SilentStart{"AudioWorks", "dummy", {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
