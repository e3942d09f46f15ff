// Long seeded random runs of the whole game: whatever the player does, the game keeps its
// state consistent, never crashes and ends only when asked to, with status 1.
#include "monkey/Monkey.h"
#include "support/FixtureTree.h"
#include "support/JpegFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr int SEED_SLOTS = 20;
constexpr long EVENTS_PER_SEED = 50'000;

class MonkeyRun : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Each slot plays its own seed; PAIRVANE_MONKEY_SEED replays one seed in the first slot.
TEST_P(MonkeyRun, PlaysRandomEventsAndEndsOnlyWhenAsked)
{
    std::uint32_t seed = static_cast<std::uint32_t>(GetParam()) + 1;
    std::uint32_t replay = 0;
    if (monkeyReplaySeed(&replay)) {
        if (GetParam() != 0)
            GTEST_SKIP() << "replaying seed " << replay << " in the first slot only";
        seed = replay;
    }
    const long events = monkeyEventsPerSeed(EVENTS_PER_SEED);
    std::printf("monkey seed %u, %ld events\n", seed, events);
    std::fflush(stdout);
    SCOPED_TRACE("replay with PAIRVANE_MONKEY_SEED=" + std::to_string(seed) +
                 " PAIRVANE_MONKEY_EVENTS=" + std::to_string(events));
    // Nothing may reach standard error: no failed blit or render, no sanitizer report.
    EXPECT_EXIT(runMonkey(seed, events), ::testing::ExitedWithCode(1), "^$");
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Range(0, SEED_SLOTS));

// Own sets beside the built-in ones, good and broken: a set of photos (one on its side),
// words and two-picture pairs, one that fails when chosen, one too small to list, and files
// that are no pictures at all.
std::string makeOwnSets()
{
    char pattern[] = "/tmp/pairvane-own-sets-XXXXXX";
    if (!mkdtemp(pattern))
        return std::string();
    const std::string sets = std::string(pattern) + "/pairvane/sets/";
    for (int i = 0; i < 16; ++i) {
        const Rgb colour{static_cast<std::uint8_t>(15 * i), 90, static_cast<std::uint8_t>(250 - 15 * i)};
        writeJpeg(
            sets + "photos/" + std::to_string(i) + ".jpg", 160, 90, [colour](int, int) { return colour; },
            i % 9);
    }
    writePng(sets + "photos/owl-a.png", solidPicture(40, 70, Rgb{200, 200, 0}, true));
    writePng(sets + "photos/owl-b.png", solidPicture(70, 40, Rgb{0, 200, 200}));
    writePng(sets + "photos/cover.png", solidPicture(100, 100, Rgb{20, 20, 20}));
    writeFile(sets + "photos/pairs.txt", "2.jpg | two\nhello | bonjour\nfar | too | many\n");
    std::string words;
    for (int i = 0; i < 22; ++i)
        words += "word " + std::to_string(i) + " | " + std::to_string(i * 7) + "\n";
    words += "Supercalifragilisticexpialidocious-and-more | long\n";
    writeFile(sets + "words/pairs.txt", words);
    for (int i = 0; i < 15; ++i)
        writePng(sets + "broken/" + std::to_string(i) + ".png",
                 solidPicture(30, 30, Rgb{9, 9, static_cast<std::uint8_t>(i)}));
    writeFile(sets + "broken/cut.jpg",
              jpegBytes(300, 300, [](int x, int y) {
                  return Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0};
              }).substr(0, 900));
    writeFile(sets + "broken/garbage.png", std::string("\x89PNG\r\n\x1a\n") + std::string(300, 'x'));
    writeFile(sets + "broken/text.gif", "GIF89a not really");
    writeFile(sets + "broken/notes.doc", "notes");
    writeFile(sets + "tiny/a.png", "");
    return pattern;
}

// The same monkey with own sets present: the only lines on standard error are the ones
// naming their bad files, never a failed blit, a render or a sanitizer report.
class MonkeyRunWithOwnSets : public MonkeyRun {};

TEST_P(MonkeyRunWithOwnSets, PlaysWithOwnSetsPresentBrokenOnesIncluded)
{
    std::uint32_t seed = static_cast<std::uint32_t>(GetParam()) + 101;
    std::uint32_t replay = 0;
    if (monkeyReplaySeed(&replay))
        seed = replay;
    // A death test's child runs this again: it finds the sets its parent made.
    std::string home = std::getenv("PAIRVANE_MONKEY_OWN_SETS") ? std::getenv("PAIRVANE_MONKEY_OWN_SETS") : "";
    const bool made = home.empty();
    if (made) {
        home = makeOwnSets();
        ASSERT_FALSE(home.empty());
        setenv("PAIRVANE_MONKEY_OWN_SETS", home.c_str(), 1);
    }
    const long events = monkeyEventsPerSeed(EVENTS_PER_SEED / 2);
    SCOPED_TRACE("replay with PAIRVANE_MONKEY_SEED=" + std::to_string(seed) +
                 " PAIRVANE_MONKEY_EVENTS=" + std::to_string(events));
    using ::testing::HasSubstr;
    using ::testing::Not;
    EXPECT_EXIT(runMonkey(seed, events, home.c_str()), ::testing::ExitedWithCode(1),
                ::testing::AllOf(HasSubstr(home + "/pairvane/sets/broken/notes.doc"), Not(HasSubstr("blit")),
                                 Not(HasSubstr("render")), Not(HasSubstr("Sanitizer")),
                                 Not(HasSubstr("runtime error")), Not(HasSubstr("monkey"))));
    if (made) {
        unsetenv("PAIRVANE_MONKEY_OWN_SETS");
        removeTree(home);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRunWithOwnSets, ::testing::Range(0, 3));

} // namespace
