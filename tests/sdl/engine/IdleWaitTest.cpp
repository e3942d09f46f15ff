// How the loops sleep when nothing happens: until input on every still screen, to the clock's
// next second in a game, never past the audio device's rest; and the short rest where there
// is no display connection (the dummy driver here), which each loop takes only once its own
// poll found the queue empty.
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/start/Entry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

TEST(NextSecond, SleepsUntilJustAfterTheCalendarSecondChanges)
{
    const std::time_t second = 1'700'000'000;
    const std::int64_t secondMs = static_cast<std::int64_t>(second) * 1000;
    struct Case {
        const char* what;
        std::int64_t wallClockMs;
        std::uint32_t expected;
    };
    // clang-format off
    const Case cases[] = {
        // what                                          wall clock           sleep
        {"the second has just begun",                    secondMs,            1000 + CALENDAR_LAG_MS},
        {"in the middle of the second",                  secondMs + 400,      600 + CALENDAR_LAG_MS},
        {"a millisecond before the change",              secondMs + 999,      1 + CALENDAR_LAG_MS},
        {"the wall clock changed, the calendar not yet", secondMs + 1000,     CALENDAR_RETRY_MS},
        {"the calendar far behind the wall clock",       secondMs + 60'000,   CALENDAR_RETRY_MS},
        {"the calendar ahead of the wall clock",         secondMs - 60'000,   1000 + CALENDAR_LAG_MS},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(millisecondsToNextSecond(second, c.wallClockMs), c.expected) << c.what;
}

class IdleWait : public GameTest {};

TEST_F(IdleWait, WithoutADisplayConnectionEveryWaitIsTheShortRest)
{
    for (std::uint32_t timeout : {1u, 250u, NO_DEADLINE}) {
        recordedWaits.clear();
        waitForInput(timeout);
        EXPECT_EQ(recordedWaits, std::vector<unsigned>{IDLE_WAIT_MS}) << "timeout " << timeout;
    }
}

// Counts what the loop under test takes, and stops a loop that polls an empty queue over and
// over without ever resting.
int eventsTaken = 0;
int emptyPollsInARow = 0;
struct Spinning {};
struct Rested {};

int countingPoll(SDL_Event* event)
{
    const int taken = SDL_PollEvent(event);
    if (taken) {
        ++eventsTaken;
        emptyPollsInARow = 0;
    } else if (++emptyPollsInARow > 1000) {
        throw Spinning{};
    }
    return taken;
}

int queuedEvents()
{
    SDL_Event events[16];
    return SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

TEST_F(IdleWait, EveryLoopTakesAllThatIsQueuedAndThenRests)
{
    struct Case {
        const char* loop;
        std::vector<SDL_Event> queued;
        std::function<void()> run;
    };
    const SDL_Event ignored = keyEvent(SDLK_x, false);
    const SDL_Event start = pressEvent(150, 440);
    const std::vector<Case> cases = {
        {"main loop", {ignored, ignored, ignored}, [] { mainLoop(); }},
        {"game loop", {start, ignored, ignored, ignored}, [] { handleMainEvent(); }},
        {"help screen", {ignored, ignored, ignored}, [] { runHelpScreen(); }},
        {"selection screen", {ignored, ignored, ignored}, [] { runIconSetScreen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        resetGame();
        setEventSource(countingPoll);
        eventsTaken = 0;
        emptyPollsInARow = 0;
        int queuedAtRest = -1, takenAtRest = -1;
        onWait = [&](unsigned ms) {
            if (ms != IDLE_WAIT_MS)
                return;
            queuedAtRest = queuedEvents();
            takenAtRest = eventsTaken;
            throw Rested{};
        };
        for (const SDL_Event& e : c.queued)
            push(e);
        try {
            c.run();
            ADD_FAILURE() << "the loop ended";
        } catch (const Rested&) {
        } catch (const Spinning&) {
            ADD_FAILURE() << "the loop polls an empty queue without resting";
        }
        EXPECT_EQ(queuedAtRest, 0) << "rested with events waiting";
        EXPECT_EQ(takenAtRest, static_cast<int>(c.queued.size()));
        EXPECT_EQ(recordedWaits, std::vector<unsigned>{IDLE_WAIT_MS});
    }
    setEventSource(nullptr);
}

// The timeout each loop asks its first sleep for, and a way out of the loop.
struct Slept {};
std::vector<std::uint32_t> sleeps;

void recordSleep(std::uint32_t timeoutMs)
{
    sleeps.push_back(timeoutMs);
    throw Slept{};
}

std::uint32_t firstSleepOf(const std::function<void()>& loop)
{
    sleeps.clear();
    setInputWait(recordSleep);
    try {
        loop();
        ADD_FAILURE() << "the loop ended without sleeping";
    } catch (const Slept&) {
    }
    setInputWait(nullptr);
    return sleeps.empty() ? 0 : sleeps.front();
}

// Takes what is queued, as the main loop does, and then runs it until it sleeps.
void mainLoopUntilAsleep()
{
    while (handleMainEvent()) {
    }
    mainLoop();
}

TEST_F(IdleWait, AStillScreenSleepsUntilInputAndAGameToTheClocksNextSecond)
{
    const SDL_Event start = pressEvent(150, 440);
    struct Case {
        const char* screen;
        std::vector<SDL_Event> queued;
        std::function<void()> loop;
        bool untilInput;
    };
    const std::vector<Case> cases = {
        {"main screen", {}, mainLoopUntilAsleep, true},
        {"help screen", {}, [] { runHelpScreen(); }, true},
        {"selection screen", {}, [] { runIconSetScreen(); }, true},
        {"game running", {start}, [] { handleMainEvent(); }, false},
        {"game paused", {start, keyEvent(SDLK_p)}, [] { handleMainEvent(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        resetGame();
        // Without sound, so that only the loop's own deadline counts (the next test has the
        // device's).
        audioUnavailable = 1;
        for (const SDL_Event& e : c.queued)
            push(e);
        const std::uint32_t timeout = firstSleepOf(c.loop);
        audioUnavailable = 0;
        if (c.untilInput)
            EXPECT_EQ(timeout, NO_DEADLINE);
        else
            EXPECT_EQ(timeout, millisecondsToNextSecond());
    }
}

TEST_F(IdleWait, NoSleepOutlastsTheAudioDevicesRest)
{
    resetGame();
    push(keyEvent(SDLK_h)); // the screen opens with the device awake
    pinnedWallClockMs += 1000;
    playSound(game.clickSound);
    pinnedWallClockMs += 400;
    EXPECT_EQ(firstSleepOf([] { mainLoop(); }), SOUND_REST_AFTER_MS - 400)
        << "the help screen's sleep ends when the device is due to rest";
    EXPECT_FALSE(soundDeviceResting());
}

} // namespace
