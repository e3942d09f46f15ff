// The game clock on screen: the digits in their slots, the region restored under them, one
// tick per change of the count however large.
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/Sound.h"
#include "game/play/Clock.h"

#include <SDL_mixer.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct DigitAt {
    int digit, x;
};

// Checks every pixel of the clock region: each digit picture as a solid block of its colour
// at (x, 500), the background everywhere else. Reports the first few wrong pixels.
void expectClockShows(const std::vector<DigitAt>& digits)
{
    int wrong = 0;
    for (int y = 500; y < 600; ++y)
        for (int x = 400; x < 800; ++x) {
            Rgb expected = fixture::backgroundPixel(x, y);
            for (const auto& d : digits) {
                const int width = d.digit == 1 ? fixture::ONE_WIDTH : fixture::ZERO_WIDTH;
                if (x >= d.x && x < d.x + width && y < 500 + fixture::DIGIT_HEIGHT)
                    expected = fixture::digitColour(d.digit);
            }
            const Rgb actual = screenPixel(x, y);
            if (!(actual == expected) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(actual.r) << ","
                              << int(actual.g) << "," << int(actual.b) << ", expected " << int(expected.r)
                              << "," << int(expected.g) << "," << int(expected.b);
        }
    EXPECT_EQ(wrong, 0);
}

void scribbleOverClock()
{
    SDL_Rect region{400, 500, 400, 100};
    SDL_FillRect(screen, &region, SDL_MapRGB(screen->format, 255, 0, 255));
}

ScriptStep action(std::function<void()> body) { return ScriptStep(std::move(body)); }

class Clock : public GameTest {};

TEST_F(Clock, DrawsTheSecondsRightAlignedOverARestoredRegion)
{
    const struct {
        int seconds;
        std::vector<DigitAt> digits;
    } cases[] = {
        {0, {}},
        {7, {{7, 710}}},
        {10, {{0, 710}, {1, 680}}},
        {111, {{1, 720}, {1, 680}, {1, 640}}},
        {2059, {{9, 710}, {5, 670}, {0, 630}, {2, 590}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " seconds");
        scribbleOverClock();
        game.elapsedSeconds = c.seconds;
        drawClock();
        expectClockShows(c.digits);
    }
}

TEST_F(Clock, ANegativeCountShowsAnEmptyClock)
{
    scribbleOverClock();
    game.elapsedSeconds = -12;
    drawClock();
    expectClockShows({});
}

TEST_F(Clock, TicksOnceForEveryChangeHoweverLarge)
{
    game.running = 1;
    game.startTime = pinnedNow;
    game.elapsedSeconds = 0;

    // Within the same second nothing is played or drawn.
    scribbleOverClock();
    clockTick();
    EXPECT_EQ(nextChannel, 0);
    EXPECT_EQ(screenPixel(710, 510), (Rgb{255, 0, 255}));

    // A jump of several seconds, as after a pause in which the clock was not advanced.
    pinnedNow += 13;
    clockTick();
    EXPECT_EQ(game.elapsedSeconds, 13);
    EXPECT_EQ(nextChannel, 1) << "one sound for the whole jump";
    EXPECT_EQ(Mix_GetChunk(0), game.tickSound);
    expectClockShows({{3, 710}, {1, 680}});

    clockTick();
    EXPECT_EQ(nextChannel, 1) << "no tick without a change";

    pinnedNow += 1;
    clockTick();
    EXPECT_EQ(game.elapsedSeconds, 14);
    EXPECT_EQ(nextChannel, 2);
    EXPECT_EQ(Mix_GetChunk(1), game.tickSound);
}

TEST_F(Clock, ACalendarSetBackBeforeTheDealShowsZero)
{
    game.running = 1;
    game.startTime = pinnedNow;
    pinnedNow += 5;
    clockTick();
    ASSERT_EQ(game.elapsedSeconds, 5);

    pinnedNow -= 20;
    clockTick();
    EXPECT_EQ(game.elapsedSeconds, 0);
    expectClockShows({});
}

// Once a game is over its seconds are what its panel and its record say; a fade that
// outlives a Stop does not count them on either.
TEST_F(Clock, StandsWhenNoGameRuns)
{
    game.running = 1;
    game.startTime = pinnedNow;
    pinnedNow += 7;
    clockTick();
    ASSERT_EQ(game.elapsedSeconds, 7);
    const int played = nextChannel;

    game.running = 0;
    scribbleOverClock();
    pinnedNow += 3;
    clockTick();
    EXPECT_EQ(game.elapsedSeconds, 7);
    EXPECT_EQ(nextChannel, played) << "no tick";
    EXPECT_EQ(screenPixel(710, 510), (Rgb{255, 0, 255})) << "nothing drawn";
}

TEST_F(Clock, TheGameLoopAdvancesTheClock)
{
    const SDL_Event start = pressEvent(150, 440);
    const SDL_Event idle = keyEvent(SDLK_x, false);
    runScript({start, action([] { pinnedNow += 1; }), idle, action([] {
                   EXPECT_EQ(game.elapsedSeconds, 1);
                   expectClockShows({{1, 720}});
                   pinnedNow += 9;
               }),
               idle, action([] {
                   EXPECT_EQ(game.elapsedSeconds, 10);
                   expectClockShows({{0, 710}, {1, 680}});
               })});
    EXPECT_EQ(game.running, 1);
}

} // namespace
