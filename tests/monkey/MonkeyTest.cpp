// Long seeded random runs of the whole game: whatever the player does, the game keeps its
// state consistent, never crashes and ends only when asked to, with status 1.
#include "monkey/Monkey.h"

#include <gtest/gtest.h>

#include <cstdio>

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

} // namespace
