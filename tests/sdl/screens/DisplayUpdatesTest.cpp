// What reaches the display and when: an uncovered window is shown again on every screen
// without a redraw, and the game loop sleeps no longer than to the clock's next second.
// sdl_tests link with SDL_UpdateRect wrapped, so every update the game makes is seen here.
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "game/board/BoardCells.h"
#include "game/canvas/ScreenRegions.h"
#include "game/model/Board.h"
#include "game/model/Layout.h"
#include "game/model/Turns.h"
#include "game/play/Clock.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/text/Labels.h"
#include "game/text/TextFonts.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Update {
    Sint32 x, y;
    Uint32 w, h;
    bool operator==(const Update& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream& operator<<(std::ostream& out, const Update& u)
{
    return out << "(" << u.x << ", " << u.y << ", " << u.w << " x " << u.h << ")";
}
std::vector<Update> updates;
// For each update, whether the screen asked the library for an update that does not wait.
std::vector<bool> unwaited;

} // namespace

extern "C" void __real_SDL_UpdateRect(SDL_Surface* surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h);
extern "C" void __wrap_SDL_UpdateRect(SDL_Surface* surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    updates.push_back(Update{x, y, w, h});
    unwaited.push_back((surface->flags & SDL_ASYNCBLIT) != 0);
    __real_SDL_UpdateRect(surface, x, y, w, h);
}

namespace {

const Update WHOLE_SCREEN{0, 0, 0, 0};

SDL_Event exposeEvent()
{
    SDL_Event event{};
    event.type = SDL_VIDEOEXPOSE;
    return event;
}

// A mark that any drawing of the screen would paint over: the main screen's and the modal
// screens' (inside their panel), but not the fade's, which restores only its two cells.
constexpr SDL_Rect MARK{330, 60, 10, 10};
const Rgb MARK_COLOUR{255, 0, 255};

ScriptStep markAndForget()
{
    return ScriptStep([] {
        redrawPending = 0;
        SDL_Rect mark = MARK;
        SDL_FillRect(screen, &mark, SDL_MapRGB(screen->format, MARK_COLOUR.r, MARK_COLOUR.g, MARK_COLOUR.b));
        updates.clear();
    });
}

// The first pair of the dealt board, found once the deal is known.
std::pair<Cell, Cell> firstPair()
{
    for (int a = 0; a < boardSize * boardSize; ++a)
        for (int b = a + 1; b < boardSize * boardSize; ++b)
            if (board[a % boardSize][a / boardSize].face == board[b % boardSize][b / boardSize].face)
                return {Cell{a % boardSize, a / boardSize}, Cell{b % boardSize, b / boardSize}};
    return {Cell{0, 0}, Cell{0, 0}};
}

class DisplayUpdates : public GameTest {};

TEST_F(DisplayUpdates, AnUncoveredWindowIsShownAgainWholeWithoutARedrawOnEveryScreen)
{
    // The fade goes on restoring its two cells after each event it takes; nothing else may be
    // updated, and the whole screen only once.
    const std::vector<ScriptStep> expose = {
        markAndForget(), exposeEvent(), [] {
            ASSERT_FALSE(updates.empty());
            EXPECT_EQ(updates.front(), WHOLE_SCREEN);
            EXPECT_EQ(std::count(updates.begin(), updates.end(), WHOLE_SCREEN), 1);
            EXPECT_TRUE(screenIsUniform(MARK.x, MARK.y, MARK.w, MARK.h, MARK_COLOUR))
                << "the screen was drawn again";
        }};
    struct Case {
        const char* screen;
        std::vector<ScriptStep> before;
        std::function<void()> body;
    };
    bool closed = false;
    const std::vector<Case> cases = {
        {"main screen", {motionEvent(400, 590)}, {}},
        {"game running", {pressEvent(150, 440)}, {}},
        {"fade of a found pair",
         {pressEvent(150, 440),
          [] {
              const auto [a, b] = firstPair();
              runNext({pressCell(a), pressCell(b), motionEvent(400, 590)});
          }},
         {}},
        {"help screen",
         {},
         [&] {
             runHelpScreen();
             closed = true;
         }},
        {"selection screen",
         {},
         [&] {
             runIconSetScreen();
             closed = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        resetGame();
        drawMainScreen();
        std::vector<ScriptStep> steps = c.before;
        steps.insert(steps.end(), expose.begin(), expose.end());
        bool faded = false;
        if (std::string(c.screen) == "fade of a found pair")
            steps.push_back([&] { faded = game.hits == 1 && game.pairsLeft == 8; });
        runScript(steps, c.body);
        EXPECT_FALSE(closed) << "the expose closed the screen";
        if (std::string(c.screen) == "fade of a found pair") {
            EXPECT_TRUE(faded) << "the expose did not come during the fade";
        }
    }
}

// A full redraw reaches the display once, whole: the labels, the clock and the panels drawn
// on the way make no updates of their own, which would show a half-drawn screen (and, at
// start-up, hold back the first frame by a round trip to the display each).
TEST_F(DisplayUpdates, AFullRedrawIsShownInOneWholeScreenUpdate)
{
    struct Case {
        const char* state;
        void (*arrange)();
    };
    const Case cases[] = {
        {"idle", [] {}},
        {"game running", [] { game.running = 1, game.elapsedSeconds = 1234; }},
        {"game paused", [] { game.running = 1, game.paused = 1; }},
        {"game won", [] { game.congratsShown = 1, game.misses = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        resetGame();
        c.arrange();
        updates.clear();
        drawMainScreen();
        EXPECT_EQ(updates, std::vector<Update>{WHOLE_SCREEN});
        // A single label drawn on its own still shows at once.
        updates.clear();
        drawLabel("Quit", normalColour, 20, 20, largeFont, 0);
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_FALSE(updates.front() == WHOLE_SCREEN) << updates.front();
    }
}

// The clock's second is the one update a running game makes every second: on the classic
// library it does not wait for the display, so the second costs one wake-up. Every other
// update waits as it always has, and the screen's flags are left as they were.
TEST_F(DisplayUpdates, OnlyTheClocksSecondIsShownWithoutWaiting)
{
    struct Case {
        const char* what;
        bool clock;
        void (*draw)();
    };
    const Case cases[] = {
        {"the clock alone", true, [] { drawClock(); }},
        {"the clock over the players box", true,
         [] {
             turns = startTurns(1);
             drawClock();
         }},
        {"the clock's next second", true,
         [] {
             ++pinnedNow;
             clockTick();
             --pinnedNow;
         }},
        {"a label", false, [] { drawLabel("Quit", normalColour, 20, 20, largeFont, 0); }},
        {"a card", false, [] { updateRect(cellRect(0, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        game.running = 1;
        game.startTime = pinnedNow;
        const Uint32 flags = screen->flags;
        updates.clear();
        unwaited.clear();
        c.draw();
        ASSERT_EQ(unwaited.size(), 1u);
        EXPECT_EQ(unwaited[0], c.clock && !carriedBySdl2());
        EXPECT_EQ(screen->flags, flags) << "later drawing would lock the screen and wait";
        EXPECT_FALSE(SDL_MUSTLOCK(screen));
    }
}

// Where the library waits for the display at every update it shows (SDL 2), the clock's
// second goes straight into the window. The library must get it with its next update of any
// part, which shows its whole copy of the screen again: else the window would go back to an
// older second. And the second goes to the library instead where it may still hold an update
// back to show later from that copy.
std::vector<Update> putPastLibrary;

TEST_F(DisplayUpdates, TheClocksSecondPutPastTheLibraryGoesToItWithItsNextUpdate)
{
    const Update clock{CLOCK_REGION_X, CLOCK_REGION_Y, CLOCK_REGION_W, CLOCK_REGION_H};
    const SDL_Rect card = cellRect(0, 0);
    const Update cardUpdate{card.x, card.y, card.w, card.h};
    struct Case {
        const char* what;
        void (*steps)();
        std::vector<Update> put;
        std::vector<Update> library;
    };
    const Case cases[] = {
        {"a quiet second, then a card",
         [] {
             drawClock();
             updateRect(cellRect(0, 0));
         },
         {clock},
         {clock, cardUpdate}},
        {"two quiet seconds, then a card",
         [] {
             drawClock();
             drawClock();
             updateRect(cellRect(0, 0));
         },
         {clock, clock},
         {clock, cardUpdate}},
        {"a card, then the second at once",
         [] {
             updateRect(cellRect(0, 0));
             drawClock();
         },
         {},
         {cardUpdate, clock}},
        {"a second, the whole screen, then a card",
         [] {
             drawClock();
             updateWholeScreen();
             updateRect(cellRect(0, 0));
         },
         {clock},
         {WHOLE_SCREEN, cardUpdate}},
    };
    setWindowPut([](Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
        putPastLibrary.push_back(Update{x, y, w, h});
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        game.running = 1;
        game.startTime = pinnedNow;
        drawMainScreen(); // nothing held back by the library after it
        updates.clear();
        putPastLibrary.clear();
        c.steps();
        EXPECT_EQ(putPastLibrary, c.put);
        EXPECT_EQ(updates, c.library);
    }
    setWindowPut(nullptr);
}

// The timeout each sleep of the game loop asks for, and a way out of the loop.
std::vector<std::uint32_t> inputWaits;
struct Slept {};

TEST_F(DisplayUpdates, TheGameLoopSleepsOnlyToTheClocksNextSecond)
{
    const std::int64_t secondMs = static_cast<std::int64_t>(pinnedNow) * 1000;
    struct Case {
        const char* when;
        std::int64_t wallClockMs;
    };
    // clang-format off
    const Case cases[] = {
        // when the game loop first sleeps          wall clock
        {"as the second begins",                    secondMs},
        {"in the middle of the second",             secondMs + 500},
        {"late in the second",                      secondMs + 950},
        {"a millisecond before the change",         secondMs + 999},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        resetGame();
        pinnedWallClockMs = c.wallClockMs;
        inputWaits.clear();
        setInputWait([](std::uint32_t timeoutMs) {
            inputWaits.push_back(timeoutMs);
            throw Slept{};
        });
        push(pressEvent(150, 440));
        try {
            while (handleMainEvent()) {
            }
            ADD_FAILURE() << "the game loop never slept";
        } catch (const Slept&) {
        }
        setInputWait(nullptr);
        ASSERT_EQ(game.running, 1);
        ASSERT_EQ(inputWaits.size(), 1u);
        const std::int64_t toNextSecond = secondMs + 1000 - c.wallClockMs;
        EXPECT_GE(inputWaits[0], toNextSecond) << "woke before the second changed";
        EXPECT_LE(inputWaits[0], toNextSecond + CALENDAR_LAG_MS) << "slept past the clock's next second";
    }
}

} // namespace
