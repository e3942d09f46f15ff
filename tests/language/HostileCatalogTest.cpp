// Catalogs made to hurt: conversions of other types and %n in every format, control
// characters in every text. The binary's options and a finished game in-process show the
// English text wherever a translation would misuse printf or the terminal.
#include "support/Events.h"
#include "support/Expected.h"
#include "support/GameHarness.h"
#include "support/ScratchFolder.h"
#include "support/Subprocess.h"

#include "engine/Platform.h"
#include "game/model/Board.h"
#include "game/model/Texts.h"
#include "game/text/Language.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::chrono::seconds CHILD_LIMIT{20};

// Enough steps up from any catalog folder to reach the root, where more stay at the root.
std::string climbedTo(const std::string& folder)
{
    std::string path;
    for (int i = 0; i < 40; ++i)
        path += "../";
    return path + folder.substr(1);
}

std::string controlCharacterIn(const std::string& text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7f)
            return "byte " + std::to_string(byte);
    }
    return "";
}

// The options that print, each with a player's files: a records file, an own set, a cache.
class HostileCatalogOptions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = new ScratchFolder("pairvane-hostile-catalog");
        std::filesystem::create_directories(home->root() + "/state/pairvane");
        std::ofstream(home->root() + "/state/pairvane/records") << "4x4 37 12 food\n2x2 5 2 things\n";
        std::filesystem::create_directories(home->root() + "/data/pairvane/sets/words");
        std::ofstream(home->root() + "/data/pairvane/sets/words/pairs.txt") << "cat\ndog\n";
        // A copy of the binary finds the hostile catalogs as its build tree's own.
        std::filesystem::create_directories(home->root() + "/bin");
        std::filesystem::copy_file(PAIRVANE_BINARY, home->root() + "/bin/pairvane");
        std::filesystem::create_directory_symlink(HOSTILE_LOCALE, home->root() + "/bin/locale");
    }
    static void TearDownTestSuite()
    {
        delete home;
        home = nullptr;
    }

    static ProcessResult run(const std::string& binary, const std::vector<std::string>& arguments,
                             const std::string& language)
    {
        ProcessOptions options;
        options.arguments = arguments;
        options.workingDirectory = PAIRVANE_DATA_DIR;
        options.environment = {{"LANGUAGE", language},
                               {"LC_ALL", "C.UTF-8"},
                               {"XDG_STATE_HOME", home->root() + "/state"},
                               {"XDG_DATA_HOME", home->root() + "/data"},
                               {"XDG_DATA_DIRS", home->root() + "/none"},
                               {"XDG_CACHE_HOME", home->root() + "/cache"}};
        return runProcess(binary, options, CHILD_LIMIT);
    }
    static std::string copiedBinary() { return home->root() + "/bin/pairvane"; }

    static ScratchFolder* home;
};
ScratchFolder* HostileCatalogOptions::home = nullptr;

struct OptionRun {
    std::vector<std::string> arguments;
    int status;
};
const OptionRun optionRuns[] = {
    {{"--help"}, 0},    {{"--bogus"}, 2},     {{"--records", "--list-sets"}, 2},
    {{"--records"}, 0}, {{"--list-sets"}, 0},
};

void expectSameRun(const ProcessResult& got, const ProcessResult& english, int status)
{
    ASSERT_TRUE(got.exited) << "signal " << got.signal << "\n" << got.err;
    EXPECT_EQ(got.exitStatus, status) << got.err;
    EXPECT_EQ(got.out, english.out);
    EXPECT_EQ(got.err, english.err);
}

TEST_F(HostileCatalogOptions, FormatsWithOtherConversionsLeaveTheirTextInEnglish)
{
    for (const OptionRun& option : optionRuns) {
        SCOPED_TRACE(option.arguments[0]);
        const ProcessResult english = run(copiedBinary(), option.arguments, "");
        const ProcessResult result = run(copiedBinary(), option.arguments, "xx");
        ASSERT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.err;
        EXPECT_EQ(result.exitStatus, option.status) << result.err;
        EXPECT_EQ(controlCharacterIn(result.out + result.err), "");
        // The catalog is in use: its honest texts are shown.
        EXPECT_NE((result.out + result.err).find("[xx] "), std::string::npos) << result.out << result.err;
        EXPECT_EQ(result.out.find("%n"), std::string::npos) << result.out;
        EXPECT_EQ(result.err.find("%n"), std::string::npos) << result.err;
    }
    // The formats' lines word for word as in English, around the catalog's own texts.
    const ProcessResult help = run(copiedBinary(), {"--help"}, "xx");
    EXPECT_NE(help.out.find("[xx] Usage: pairvane [--speak]\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Your own picture sets: each folder NAME in\n  " + home->root() +
                            "/data/pairvane/sets/NAME/\nRecords: " + home->root() +
                            "/state/pairvane/records\n"),
              std::string::npos)
        << help.out;
    const ProcessResult refusal = run(copiedBinary(), {"--bogus"}, "xx");
    EXPECT_EQ(refusal.err.substr(0, refusal.err.find('\n')), "pairvane: [xx] unknown option '--bogus'");
    const ProcessResult records = run(copiedBinary(), {"--records"}, "xx");
    // The columns widen under the catalog's longer headings.
    EXPECT_EQ(records.out, "[xx] Board [xx] Seconds  [xx] Tries  [xx] Pictures\n"
                           "2x2                   5           2  [xx] things\n"
                           "4x4                  37          12  [xx] food\n");
}

TEST_F(HostileCatalogOptions, ControlCharactersInACatalogNeverReachTheTerminal)
{
    // Every text of this catalog carries them: every line is the English one.
    for (const OptionRun& option : optionRuns) {
        SCOPED_TRACE(option.arguments[0]);
        expectSameRun(run(copiedBinary(), option.arguments, "yy"), run(copiedBinary(), option.arguments, ""),
                      option.status);
    }
}

TEST_F(HostileCatalogOptions, ALanguageThatIsAPathIsDroppedAndTheNextNameSpeaks)
{
    // The real binary binds its own catalog folder; glibc would join the path to it and
    // climb out to the hostile catalog.
    const std::string path = climbedTo(std::string(HOSTILE_LOCALE) + "/xx");
    for (const OptionRun& option : optionRuns) {
        SCOPED_TRACE(option.arguments[0]);
        expectSameRun(run(PAIRVANE_BINARY, option.arguments, path),
                      run(PAIRVANE_BINARY, option.arguments, ""), option.status);
        expectSameRun(run(PAIRVANE_BINARY, option.arguments, path + ":de"),
                      run(PAIRVANE_BINARY, option.arguments, "de"), option.status);
        expectSameRun(run(PAIRVANE_BINARY, option.arguments, "../xx:..:de/../de"),
                      run(PAIRVANE_BINARY, option.arguments, ""), option.status);
    }
    EXPECT_NE(run(PAIRVANE_BINARY, {"--help"}, path + ":de").out, run(PAIRVANE_BINARY, {"--help"}, "").out)
        << "German is not spoken after the path";
}

// A finished game's panel: the congratulations, the seconds and tries, the pairs and the
// record, in the hostile catalogs.
class HostileCatalogGame : public GameTest {
protected:
    void TearDown() override
    {
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        setTextLookups(nullptr, nullptr);
        GameTest::TearDown();
    }
};

void speak(const char* language)
{
    setenv("LANGUAGE", language, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setUpLanguageFrom(HOSTILE_LOCALE);
}

TEST_F(HostileCatalogGame, TheEndOfAGameShowsEnglishFormatsAndNoControlCharacters)
{
    struct Case {
        const char* language;
        std::vector<std::pair<std::string, int>> lines;
    };
    const Case cases[] = {
        {"xx",
         {{"[xx] Congratulations!", 50},
          {"[xx] You completed in", 110},
          {"9 seconds", 150},
          {"[xx] and in", 190},
          {"3 trys", 230},
          {"Total pairs: 2", 290},
          {"Your best: 5 s, 2 tries", 350}}},
        {"yy",
         {{"Congratulations!", 50},
          {"You completed in", 110},
          {"9 seconds", 150},
          {"and in", 190},
          {"3 trys", 230},
          {"Total pairs: 2", 290},
          {"Your best: 5 s, 2 tries", 350}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        resetGame();
        speak(c.language);
        const auto pairs = foreseePairs(2);
        std::vector<ScriptStep> steps;
        finishSmallGame(steps, pairs, false, 5);
        finishSmallGame(steps, pairs, true, 9);
        steps.push_back(ScriptStep([&c] {
            EXPECT_EQ(game.congratsShown, 1);
            EXPECT_TRUE(showsOnlyPanelLines(SDL_Rect{300, 0, 500, 500}, c.lines));
        }));
        runScript(std::move(steps));
    }
}

} // namespace
