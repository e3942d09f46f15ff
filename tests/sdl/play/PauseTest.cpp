// Pausing a game in process: the clock through the time seam (paused time counts nowhere, not
// in the panel, not in the records), the board hidden under the panel, what works and what
// rests while paused, minimising the window, and pauses asked for during a miss or a fade.
#include "support/Expected.h"
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/board/BoardCells.h"
#include "game/board/FadingCards.h"
#include "game/board/KeyboardFocus.h"
#include "game/play/Clock.h"
#include "game/play/Play.h"
#include "game/records/Records.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

ScriptStep action(std::function<void()> body) { return ScriptStep(std::move(body)); }

SDL_Event pressStartStop() { return pressEvent(150, 440); }
// Gives the game loop an event to go round on without making a move, so that it looks at the
// clocks or takes a fade a step further.
SDL_Event idleEvent() { return keyEvent(SDLK_x, false); }
// SDL_Event is a union, so `type` and `active.type` name the same leading byte. The kind of change
// is in `state` (window shown, keyboard focus, mouse focus) and its direction in `gain`: 0 for
// lost, 1 for gained.
SDL_Event activeEvent(Uint8 gain, Uint8 state)
{
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.type = SDL_ACTIVEEVENT;
    e.active.gain = gain;
    e.active.state = state;
    return e;
}
SDL_Event minimise() { return activeEvent(0, SDL_APPACTIVE); }
SDL_Event restore() { return activeEvent(1, SDL_APPACTIVE); }

// During a fade one event goes with one fade step, so FADE_STEPS of these bring a fade to its end.
// A test that sends other events during the fade takes their number off the count.
void appendIdle(std::vector<ScriptStep>& steps, int count)
{
    for (int i = 0; i < count; ++i)
        steps.push_back(idleEvent());
}

const std::vector<std::pair<std::string, int>> PAUSE_LINES = {
    {"Paused", 50}, {"Press p or click here", 110}, {"to go on", 150}};
// The square of the largest board, and the panel's band around it.
const SDL_Rect BOARD_PLACE{315, 42, 455, 450};

// The whole rectangle has to be of one colour, so a focus frame or a part of a face left on the
// cell fails as well.
bool cellShows(Cell c, Rgb colour)
{
    const SDL_Rect r = cellRect(c.x, c.y);
    return screenIsUniform(r.x, r.y, r.w, r.h, colour);
}

std::string recordsText() { return readFile(recordsFilePath()); }

class Pause : public GameTest {};
using PauseDeathTest = Pause;

// Play of 3 s and 2 s lies around an absence of 100 + 50 s, so the clock, the panel and the record
// must all say 5. The pairs are worked out before the deal, because the whole script is put
// together before any step of it runs.
TEST_F(Pause, PausedTimeCountsNeitherOnTheClockNorOnThePanelNorInTheRecords)
{
    const auto pairs = foreseePairs(2);
    // Filled in by the step just after the pause and compared after the jump of 100 s. It is
    // declared out here because the two steps are separate lambdas that share it by reference.
    int ticksWhilePaused = -1;
    std::vector<ScriptStep> steps{pressStartStop(),
                                  action([] { pinnedNow += 3; }),
                                  idleEvent(),
                                  action([] { ASSERT_EQ(game.elapsedSeconds, 3); }),
                                  keyEvent(SDLK_p),
                                  action([&] {
                                      // A failed ASSERT leaves only this lambda, not the test: the
                                      // script would go on with the time not moved and
                                      // ticksWhilePaused still at -1.
                                      ASSERT_EQ(game.paused, 1);
                                      ticksWhilePaused = nextChannel;
                                      pinnedNow += 100; // the player is away
                                  }),
                                  motionEvent(500, 300),
                                  ScriptStep::idle(3),
                                  idleEvent(),
                                  action([&] {
                                      EXPECT_EQ(game.elapsedSeconds, 3) << "the clock stands";
                                      EXPECT_EQ(nextChannel, ticksWhilePaused) << "no tick while paused";
                                      // No idle event follows this jump, so the next p is the
                                      // first thing the loop sees after it. Going on must leave
                                      // these 50 s out by itself.
                                      pinnedNow += 50;
                                  }),
                                  keyEvent(SDLK_p),
                                  action([] {
                                      EXPECT_EQ(game.paused, 0);
                                      EXPECT_EQ(game.elapsedSeconds, 3)
                                          << "goes on from the second it showed";
                                      pinnedNow += 2;
                                  }),
                                  idleEvent(),
                                  action([] { EXPECT_EQ(game.elapsedSeconds, 5); })};
    // Each pair's fade is played out before the next press. After the second pair the board is
    // empty, and the congratulations are due once its fade has ended.
    for (const auto& [a, b] : pairs) {
        steps.push_back(pressCell(a));
        steps.push_back(pressCell(b));
        appendIdle(steps, expected::FADE_STEPS);
    }
    steps.push_back(action([] {
        EXPECT_EQ(game.congratsShown, 1);
        EXPECT_EQ(game.elapsedSeconds, 5);
        EXPECT_TRUE(showsOnlyPanelLines(BOARD_PLACE, {{"Congratulations!", 50},
                                                      {"You completed in", 110},
                                                      {"5 seconds", 150},
                                                      {"and in", 190},
                                                      {"2 trys", 230},
                                                      {"Total pairs: 2", 290},
                                                      {"New best!", 350}}));
        // The newlines on both sides make this match one whole line of the file. Its 5 and 2 are
        // the seconds and the trys that the panel has just shown.
        EXPECT_NE(recordsText().find("\n2x2 5 2 food\n"), std::string::npos) << recordsText();
    }));
    runScript(std::move(steps));
}

// The wall clock and the calendar pinned together, in milliseconds since the epoch.
std::int64_t wallNow = 0;
// Both clocks must move together, since the count follows whole calendar seconds while the waits
// are worked out in milliseconds. The division drops the rest: a deal 700 ms into a second still
// has that second in pinnedNow, and 300 ms later pinnedNow steps on by one.
void setWallClock(std::int64_t ms)
{
    wallNow = ms;
    pinnedNow = static_cast<std::time_t>(ms / 1000);
}
// The timeout most recently handed to the input wait. The hook that the timing test installs
// writes it and returns at once, so nothing really sleeps.
std::uint32_t lastInputWait = 0;

// p pressed at these moments (in ms after the deal), alternately pausing and going on.
struct PauseTiming {
    const char* what;
    int dealPhase; // the deal's milliseconds into its calendar second
    // In ascending order, since playedBy stops at the first press later than the moment asked for.
    // The first press pauses, the second goes on, and so by turns.
    std::vector<int> presses;
    int end;     // ms after the deal
    // Equal to dealPhase plus the milliseconds played, divided by 1000 and rounded down. For the
    // long pause: 500 + 2300 + 1900 = 4700, so 4.
    int counted; // the clock's seconds then
};

// A pause `before` ms ahead of every change of the calendar second and a going on `after`
// ms past it (negative: before it), for seconds 1 to `rounds`.
std::vector<int> aroundEverySecond(int before, int after, int rounds)
{
    // With 40, 60 the presses are 960, 1060, 1960, 2060 and so on, so each change of the second
    // falls inside a pause. With -40, 960 they are 1040, 1960, 2040, 2960: only 80 ms are played
    // around each later change.
    std::vector<int> presses;
    for (int k = 1; k <= rounds; ++k) {
        presses.push_back(1000 * k - before);
        presses.push_back(1000 * k + after);
    }
    return presses;
}

// `length` has to stay below `every`, or the presses would no longer ascend. With 20, 200, 30 they
// are 100, 130, 300, 330 up to 3930, which takes 600 ms out of the 4000.
std::vector<int> shortPauses(int count, int every, int length)
{
    std::vector<int> presses;
    for (int j = 0; j < count; ++j) {
        presses.push_back(every * j + 100);
        presses.push_back(every * j + 100 + length);
    }
    return presses;
}

// The milliseconds played from the deal to `at`: every stretch between a going on (or the deal)
// and the next pause.
std::int64_t playedBy(const PauseTiming& c, int at)
{
    // `since` is the latest press, or the deal. A stretch is added only if it was being played
    // when the press ended it. For presses at 2300 and 102800, asked at 104700: 2300, then nothing
    // for the pause, then 1900, which makes 4200.
    std::int64_t played = 0;
    int since = 0;
    bool paused = false;
    for (int press : c.presses) {
        // A press at the very moment `at` counts as made. The sum is the same either way, because
        // the stretch it begins has no length yet; this is why one value serves the checks before
        // and after the key.
        if (press > at)
            break;
        if (!paused)
            played += press - since;
        since = press;
        paused = !paused;
    }
    if (!paused)
        played += at - since;
    return played;
}

// True after an odd number of presses up to and including `at`, so it gives the state just after a
// press made at that moment.
bool pausedAt(const PauseTiming& c, int at)
{
    bool paused = false;
    for (int press : c.presses)
        if (press <= at)
            paused = !paused;
    return paused;
}

TEST_F(Pause, TheClockCountsThePlayedTimeWhateverTheMomentsOfThePauses)
{
    // clang-format off
    const PauseTiming cases[] = {
        // what                                        deal  presses                         end     counted
        {"no pause: the calendar's whole seconds",     700,  {},                             4400,   5},
        {"no pause, dealt at a whole second",          0,    {},                             4999,   4},
        {"p 40 ms before each second, again 60 after", 0,    aroundEverySecond(40, 60, 10),  10060,  9},
        {"p 40 ms after each second, again 40 before", 0,    aroundEverySecond(-40, 960, 9), 9960,   1},
        {"a long pause inside a second",               500,  {2300, 102800},                 104700, 4},
        {"twenty pauses of 30 ms",                     250,  shortPauses(20, 200, 30),       4000,   3},
        {"pauses of whole seconds",                    900,  {1500, 3500, 4000, 9000},       9900,   3},
    };
    // clang-format on
    const std::int64_t deal = std::int64_t{1'700'000'000} * 1000;
    for (const PauseTiming& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        setWallClockSource([] { return wallNow; });
        setInputWait([](std::uint32_t timeoutMs) { lastInputWait = timeoutMs; });
        const std::int64_t dealt = deal + c.dealPhase;
        // The steps run later, inside runScript, so the moment is copied into each of them. A
        // reference to `ms` would be dangling by then.
        auto setAt = [dealt](int ms) { return action([dealt, ms] { setWallClock(dealt + ms); }); };
        // Whenever the game loop has looked at the clocks, the count is within a second of the
        // time played.
        auto check = [&c](int ms) {
            return action([&c, ms] {
                const std::int64_t played = playedBy(c, ms);
                // The count may be ahead of the played time as well as behind it, because it
                // follows the calendar's seconds. Dealt at 700 ms into a second and left alone for
                // 4400 ms it shows 5, which is 600 ms ahead.
                EXPECT_LT(std::abs(game.elapsedSeconds * std::int64_t{1000} - played), 1000)
                    << game.elapsedSeconds << " s counted at " << ms << " ms after the deal, " << played
                    << " ms played";
            });
        };
        // The clocks are set before the press that deals, so that the game starts at exactly
        // `dealt`.
        std::vector<ScriptStep> steps{setAt(0), pressStartStop()};
        // At each press the time moves first, then an idle event lets the loop see it, and only
        // then comes p. The count is checked on both sides of the key, so neither pausing nor
        // going on may make it jump.
        for (int press : c.presses) {
            steps.push_back(setAt(press));
            steps.push_back(idleEvent());
            steps.push_back(check(press));
            steps.push_back(keyEvent(SDLK_p));
            steps.push_back(check(press));
            // Takes the loop round once more after the key, so that lastInputWait tells of the
            // state p has led to and not of the one before.
            steps.push_back(ScriptStep::idle(1));
            steps.push_back(action([&c, press] {
                EXPECT_EQ(game.paused, pausedAt(c, press) ? 1 : 0);
                if (game.paused)
                    return;
                // Going on, the clock's next change is due when the time played reaches its next
                // whole second, and the loop never sleeps past it (it may wake sooner, for the
                // audio device's rest).
                const std::int64_t toNext = 1000 - (playedBy(c, press) + c.dealPhase) % 1000;
                const std::int64_t due = millisecondsToNextClockSecond();
                EXPECT_GE(due, toNext) << "after going on at " << press;
                EXPECT_LE(due, toNext + CALENDAR_LAG_MS) << "after going on at " << press;
                EXPECT_LE(lastInputWait, toNext + CALENDAR_LAG_MS) << "after going on at " << press;
            }));
        }
        steps.push_back(setAt(c.end));
        steps.push_back(idleEvent());
        steps.push_back(check(c.end));
        // The check above allows two neighbouring counts in most places: with 3400 ms played both
        // 3 and 4 would pass. The exact figure settles which one it is.
        steps.push_back(action([&c] { EXPECT_EQ(game.elapsedSeconds, c.counted); }));
        runScript(std::move(steps));
    }
    setInputWait(nullptr);
}

TEST_F(Pause, HidesTheBoardAndTheFocusAndShowsThemAsTheyWereOnGoingOn)
{
    const auto pairs = foreseePairs(4);
    // A card of the first pair that is not in the corner cell, where the focus frame is looked
    // for. If the first card lies there, its partner cannot.
    const Cell up = pairs[0].first.x == 0 && pairs[0].first.y == 0 ? pairs[0].second : pairs[0].first;
    auto showsTheBoard = [up] {
        EXPECT_TRUE(keyboardFocusShown());
        const SDL_Rect focused = cellRect(0, 0);
        EXPECT_EQ(screenPixel(focused.x, focused.y), (Rgb{255, 255, 255})) << "the focus frame";
        const SDL_Rect turned = cellRect(up.x, up.y);
        EXPECT_EQ(screenPixel(turned.x + 37, turned.y + 37),
                  fixture::faceColour(iconSet, board[up.x][up.y].face));
        // A third cell, neither the turned one nor the focused one. When `up` is in column 3 the
        // cell is taken from column 2, so the two cannot meet.
        const Cell down = up.x == 3 ? Cell{2, 3} : Cell{3, 3};
        EXPECT_TRUE(cellShows(down, fixture::coverColour()));
    };
    // The same checks run before the pause and after going on, so the turned card, the focus and
    // the covers must all come back. In between, v changes the volume and so has the screen drawn
    // anew while the panel is up.
    runScript({pressStartStop(), pressCell(up), keyEvent(SDLK_RIGHT), idleEvent(), action(showsTheBoard),
               keyEvent(SDLK_p), action([] {
                   ASSERT_EQ(game.paused, 1);
                   EXPECT_FALSE(keyboardFocusShown());
                   EXPECT_TRUE(showsOnlyPanelLines(BOARD_PLACE, PAUSE_LINES));
               }),
               // Redraws while paused keep it hidden.
               keyEvent(SDLK_v), idleEvent(),
               action([] { EXPECT_TRUE(showsOnlyPanelLines(BOARD_PLACE, PAUSE_LINES)); }), keyEvent(SDLK_p),
               action([&] {
                   EXPECT_EQ(game.paused, 0);
                   EXPECT_EQ(game.oneCardUp, 1);
                   showsTheBoard();
               })});
}

// One event given to a paused 4 x 4 game with a card up, and what became of the game.
struct WhilePaused {
    const char* what;
    SDL_Event event;
    bool stillPaused;
    bool stillRunning;
    bool volumeStepped;
};

TEST_F(Pause, WhatWorksAndWhatRestsWhilePaused)
{
    // The point (506, 230): from (395, 119) one cell of 74 pixels further and half of another,
    // both across and down. It lies inside the panel's place, so the press must go on with the
    // game and not turn the card beneath.
    const SDL_Event onBoard = pressEvent(395 + 74 + 37, 119 + 74 + 37);
    // clang-format off
    const WhilePaused cases[] = {
        // what                          event                    paused running volume
        {"e",                            keyEvent(SDLK_e),        true,  true,  false},
        {"h",                            keyEvent(SDLK_h),        true,  true,  false},
        {"an arrow",                     keyEvent(SDLK_DOWN),     true,  true,  false},
        {"Space",                        keyEvent(SDLK_SPACE),    true,  true,  false},
        {"Return",                       keyEvent(SDLK_RETURN),   true,  true,  false},
        {"1",                            keyEvent(SDLK_1),        true,  true,  false},
        {"a press beside the panel",     pressEvent(250, 150),    true,  true,  false},
        {"v",                            keyEvent(SDLK_v),        true,  true,  true},
        {"the volume icon",              pressEvent(170, 70),     true,  true,  true},
        {"p",                            keyEvent(SDLK_p),        false, true,  false},
        {"Pause",                        keyEvent(SDLK_PAUSE),    false, true,  false},
        {"a press on the panel's text",  pressEvent(537, 70),     false, true,  false},
        {"a press on a hidden card",     onBoard,                 false, true,  false},
        {"s",                            keyEvent(SDLK_s),        false, false, false},
        {"Stop",                         pressStartStop(),        false, false, false},
    };
    // clang-format on
    for (const WhilePaused& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh game, since some of them stop it, let it go on or change
        // the volume.
        resetGame();
        const auto pairs = foreseePairs(4);
        runScript(
            {pressStartStop(), pressCell(pairs[0].first), keyEvent(SDLK_p), idleEvent(), c.event, action([&] {
                 EXPECT_EQ(game.paused, c.stillPaused ? 1 : 0);
                 EXPECT_EQ(game.running, c.stillRunning ? 1 : 0);
                 // 230 stands for the volume before any step, so only the v key and the volume
                 // icon may move it away from there.
                 EXPECT_EQ(volume != 230, c.volumeStepped);
                 // Nothing opened a modal screen over the panel, and no card turned.
                 EXPECT_EQ(screenPixel(790, 10), fixture::backgroundPixel(790, 10));
                 if (c.stillRunning) {
                     EXPECT_EQ(game.oneCardUp, 1);
                     int up = 0;
                     // Counting the faces over all 16 cells catches a card turned by the event
                     // even if oneCardUp still says 1.
                     for (int x = 0; x < 4; ++x)
                         for (int y = 0; y < 4; ++y)
                             up += board[x][y].faceUp;
                     EXPECT_EQ(up, 1);
                 }
                 if (c.stillPaused) {
                     EXPECT_TRUE(showsOnlyPanelLines(BOARD_PLACE, PAUSE_LINES));
                 }
             })});
    }
}

// GoogleTest runs suites whose names end in DeathTest before the others, which is why this test
// goes by the alias and not by Pause.
TEST_F(PauseDeathTest, QuitWorksWhilePaused)
{
    const SDL_Event ways[] = {keyEvent(SDLK_q), quitEvent(), pressEvent(150, 490)};
    for (const SDL_Event& way : ways) {
        resetGame();
        // The script runs in a child process, so the exit does not end the test program. The empty
        // pattern accepts whatever the child prints; a script that came to its end without
        // quitting would fail.
        EXPECT_EXIT(runScript({pressStartStop(), keyEvent(SDLK_p), idleEvent(), way}),
                    testing::ExitedWithCode(1), "");
    }
}

TEST_F(Pause, MinimisingPausesAndComingBackStaysPaused)
{
    // Only the loss of SDL_APPACTIVE pauses. Each loss of focus is followed by an idle event, so
    // that a pause put off to the loop's next round would show too.
    runScript({pressStartStop(), activeEvent(0, SDL_APPINPUTFOCUS), idleEvent(),
               action([] { EXPECT_EQ(game.paused, 0) << "losing the keyboard is not minimising"; }),
               activeEvent(0, SDL_APPMOUSEFOCUS), idleEvent(), action([] { EXPECT_EQ(game.paused, 0); }),
               minimise(), action([] {
                   EXPECT_EQ(game.paused, 1);
                   EXPECT_TRUE(showsOnlyPanelLines(BOARD_PLACE, PAUSE_LINES));
               }),
               restore(), idleEvent(), action([] { EXPECT_EQ(game.paused, 1); }),
               // Minimised and back again while paused: still paused, not gone on.
               minimise(), restore(), action([] { EXPECT_EQ(game.paused, 1); }), keyEvent(SDLK_p),
               action([] { EXPECT_EQ(game.paused, 0); })});

    // With no game running there is nothing to pause.
    resetGame();
    // A request kept from before the deal would show up here as a game that is paused as soon as
    // it starts.
    runScript({minimise(), restore(), pressStartStop(), action([] {
                   EXPECT_EQ(game.running, 1);
                   EXPECT_EQ(game.paused, 0);
               })});
}

TEST_F(Pause, MinimisedOverAModalScreenItPausesWhenTheScreenCloses)
{
    runScript({pressStartStop(), keyEvent(SDLK_h), minimise(), action([] {
                   EXPECT_EQ(game.paused, 0) << "the help screen stays open";
                   // The request is kept in pauseAsked while the help screen is open and is
                   // carried out once Escape has closed it.
                   EXPECT_EQ(game.pauseAsked, 1);
               }),
               restore(), keyEvent(SDLK_ESCAPE), action([] {
                   EXPECT_EQ(game.paused, 1);
                   EXPECT_TRUE(showsOnlyPanelLines(BOARD_PLACE, PAUSE_LINES));
               })});
}

TEST_F(Pause, AskedForDuringAMissPauseItStartsWhenTheCardsHaveTurnedBack)
{
    // One card from each of two pairs, so that the second press makes a miss.
    const auto pairs = foreseePairs(4);
    const Cell first = pairs[0].first, second = pairs[1].first;
    onWait = [](unsigned ms) {
        // The key arrives while both faces are up; SDL queues it behind the pause.
        if (ms == expected::MISS_PAUSE_MS) {
            EXPECT_EQ(game.paused, 0);
            // Put in from within the wait, the key comes before the script's last step, which
            // already expects the pause.
            runNext({keyEvent(SDLK_p)});
        }
    };
    runScript({pressStartStop(), pressCell(first), pressCell(second), action([&] {
                   EXPECT_EQ(game.paused, 1);
                   EXPECT_EQ(board[first.x][first.y].faceUp + board[second.x][second.y].faceUp, 0);
                   EXPECT_TRUE(showsOnlyPanelLines(BOARD_PLACE, PAUSE_LINES));
               })});
}

TEST_F(Pause, AskedForDuringAFadeItStartsWhenTheFadeIsOver)
{
    const auto pairs = foreseePairs(4);
    const auto [a, b] = pairs[0];
    int fadePauses = 0;
    onWait = [&](unsigned ms) {
        if (ms != expected::FADE_STEP_MS)
            return;
        ++fadePauses;
        EXPECT_EQ(game.paused, 0) << "the fade goes on to its end";
    };
    std::vector<ScriptStep> steps{pressStartStop(), pressCell(a), pressCell(b), keyEvent(SDLK_p)};
    // One step fewer, because the p pressed during the fade goes with a fade step itself. The
    // count of fadePauses confirms that the fade had its full length.
    appendIdle(steps, expected::FADE_STEPS - 1);
    steps.push_back(action([&] {
        EXPECT_EQ(fadePauses, expected::FADE_STEPS);
        EXPECT_EQ(game.paused, 1);
        // A 4 x 4 board has 8 pairs, and the faded one is already taken off when the pause begins.
        EXPECT_EQ(game.pairsLeft, 7);
        EXPECT_TRUE(showsOnlyPanelLines(BOARD_PLACE, PAUSE_LINES));
    }));
    runScript(std::move(steps));

    // Asked for twice during one fade, it is taken back: no pause.
    resetGame();
    std::vector<ScriptStep> twice{pressStartStop(), pressCell(a), pressCell(b), keyEvent(SDLK_p),
                                  keyEvent(SDLK_p)};
    // Two fewer here, one for each p.
    appendIdle(twice, expected::FADE_STEPS - 2);
    twice.push_back(action([] { EXPECT_EQ(game.paused, 0); }));
    runScript(std::move(twice));

    // Asked for during the fade of the last pair: the game is over, nothing to pause.
    resetGame();
    const auto small = foreseePairs(2);
    std::vector<ScriptStep> last{pressStartStop(), pressCell(small[0].first), pressCell(small[0].second)};
    // The first pair's fade gets its full number of idle events, as nothing else is sent during
    // it. Only the second fade has the request in it.
    appendIdle(last, expected::FADE_STEPS);
    last.push_back(pressCell(small[1].first));
    last.push_back(pressCell(small[1].second));
    last.push_back(minimise());
    appendIdle(last, expected::FADE_STEPS - 1);
    last.push_back(action([] {
        EXPECT_EQ(game.running, 0);
        EXPECT_EQ(game.congratsShown, 1);
        EXPECT_EQ(game.paused, 0);
        // The request must be dropped, not just left without effect: still set, it could pause the
        // game started next.
        EXPECT_EQ(game.pauseAsked, 0);
    }));
    last.push_back(pressStartStop());
    last.push_back(action([] { EXPECT_EQ(game.paused, 0) << "the next game starts unpaused"; }));
    runScript(std::move(last));
}

} // namespace
