// Input that comes while a picture set's pictures are made: kept in its order for the loop
// after the work (an Escape closes the selection screen, a Start's release brings the
// redraw of the running game), bounded, never filling SDL's queue, with q and the close
// request still acting at once. Events "arrive" as the display's would: through SDL's event
// filter, and into the queue when it lets them through.
#include "support/GameHarness.h"
#include "support/OwnSetHome.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "game/model/Board.h"
#include "game/pictures/DecodingWorkers.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/sets/PictureSets.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char* const SET_NAME = "loading";
constexpr int PICTURES = 19;

// As the library takes in an event read from the display.
void arrive(SDL_Event event)
{
    const SDL_EventFilter filter = SDL_GetEventFilter();
    if (!filter || filter(&event))
        SDL_PushEvent(&event);
}

// What the player does while the next picture is made, once armed; on a worker's thread.
std::mutex duringLock;
std::vector<SDL_Event> duringWork;
std::atomic<bool> armed{false};
void plainCardWithInput(PictureJob& job)
{
    if (armed.exchange(false)) {
        std::lock_guard<std::mutex> hold(duringLock);
        for (const SDL_Event& event : duringWork)
            arrive(event);
    }
    job.card = RgbaImage(CARD_TILE_SIDE, CARD_TILE_SIDE);
    std::fill(job.card.pixels.begin(), job.card.pixels.end(), 200);
    job.made = true;
}
void armWith(std::vector<SDL_Event> events)
{
    std::lock_guard<std::mutex> hold(duringLock);
    duringWork = std::move(events);
    armed = true;
}

std::string describe(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN: return std::string("key down ") + SDL_GetKeyName(event.key.keysym.sym);
    case SDL_KEYUP: return std::string("key up ") + SDL_GetKeyName(event.key.keysym.sym);
    case SDL_MOUSEBUTTONDOWN:
        return "press " + std::to_string(event.button.x) + "," + std::to_string(event.button.y);
    case SDL_MOUSEBUTTONUP:
        return "release " + std::to_string(event.button.x) + "," + std::to_string(event.button.y);
    case SDL_MOUSEMOTION: return "motion";
    default: return "type " + std::to_string(event.type);
    }
}

// Every event the game's polls hand out now, until none is left.
std::vector<std::string> pollAll()
{
    std::vector<std::string> seen;
    SDL_Event event;
    while (pollEvent(&event))
        seen.push_back(describe(event));
    return seen;
}

class InputDuringLoads : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        writeSolidPictures(home_.set(SET_NAME), PICTURES, 30, [](int i) {
            return Rgb{static_cast<std::uint8_t>(9 * i), 80, 1};
        });
        listOwnSets();
        ASSERT_EQ(pictureSetCount(), BUILT_IN_SET_COUNT + 1);
        armed = false;
        setCardMaker(plainCardWithInput);
    }
    void TearDown() override
    {
        setCardMaker(nullptr);
        forgetOwnSets();
        GameTest::TearDown();
    }

    OwnSetHome home_;
};

TEST_F(InputDuringLoads, AnEscapeOrAPressOnCloseDuringALoadClosesTheScreenRightAfterIt)
{
    const struct {
        const char* name;
        std::vector<SDL_Event> during;
        std::vector<std::string> left; // for the main screen
    } cases[] = {
        {"Escape", {keyEvent(SDLK_ESCAPE), keyEvent(SDLK_ESCAPE, false)}, {"key up escape"}},
        {"a press on Close, the pointer moving",
         {motionEvent(300, 300), pressEvent(500, 460), releaseEvent(500, 460)},
         {"release 500,460"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetOwnSets();
        listOwnSets();
        drawMainScreen();
        bool closed = false;
        // Next shows the set's page (its samples made unarmed), then its row is chosen.
        runScript({pressEvent(700, 460), [&] { armWith(c.during); }, pressEvent(400, 90)}, [&] {
            runIconSetScreen();
            closed = true;
        });
        EXPECT_TRUE(closed) << "the screen is still open after the load";
        EXPECT_FALSE(armed) << "the set's faces were made, the input sent meanwhile";
        EXPECT_EQ(iconSet, BUILT_IN_SET_COUNT) << "the load the input came during ends with the set chosen";
        EXPECT_EQ(pollAll(), c.left) << "what the main screen takes next";
    }
}

TEST_F(InputDuringLoads, KeysAndPressesComeBackInTheirOrderAheadOfTheEventSource)
{
    push(keyEvent(SDLK_1)); // waiting before the work began
    startScript({keyEvent(SDLK_9)});
    {
        BusyInput busy;
        arrive(keyEvent(SDLK_2));
        arrive(motionEvent(5, 5));
        arrive(pressEvent(10, 20, SDL_BUTTON_RIGHT));
        answerWhileBusy();
        arrive(keyEvent(SDLK_f)); // toggles full screen at once, kept for nobody
        arrive(keyEvent(SDLK_2, false));
        arrive(motionEvent(6, 6));
        arrive(releaseEvent(10, 20, SDL_BUTTON_RIGHT));
        SDL_Event straight = keyEvent(SDLK_3); // put into SDL's queue past the filter
        SDL_PushEvent(&straight);
        {
            BusyInput nested; // a deal's work inside another
            arrive(keyEvent(SDLK_4));
        }
        arrive(keyEvent(SDLK_5));
        answerWhileBusy();
        EXPECT_EQ(SDL_PeepEvents(&straight, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0) << "SDL's queue is empty";
    }
    arrive(motionEvent(7, 7)); // after the work: the display's own again
    // Kept first, then the script; SDL's queue is polled again only once the script is gone.
    std::vector<std::string> seen;
    SDL_Event event;
    for (int i = 0; i < 9 && pollEvent(&event); ++i)
        seen.push_back(describe(event));
    stopScript();
    for (const std::string& later : pollAll())
        seen.push_back(later);
    // Key 3 went into SDL's queue past the filter: it is kept when the work next takes that
    // queue (as the nested work begins), and f there is answered and not kept.
    EXPECT_EQ(seen, (std::vector<std::string>{"key down 1", "key down 2", "press 10,20", "key up 2",
                                              "release 10,20", "key down 3", "key down 4", "key down 5",
                                              "key down 9", "motion"}));
}

// A loop that found its poll empty before the work kept a key does not sleep on it: the key
// would wait there for the display's next event.
static int sleeps = 0;
TEST_F(InputDuringLoads, KeptInputKeepsTheNextLoopFromSleeping)
{
    sleeps = 0;
    setInputWait([](std::uint32_t) { ++sleeps; });
    {
        BusyInput busy;
        arrive(keyEvent(SDLK_2));
    }
    waitForInput(NO_DEADLINE);
    EXPECT_EQ(sleeps, 0) << "slept with a key kept";
    EXPECT_EQ(pollAll(), std::vector<std::string>{"key down 2"});
    waitForInput(NO_DEADLINE);
    EXPECT_EQ(sleeps, 1) << "nothing kept: the loop sleeps";
    setInputWait(nullptr);
}

TEST_F(InputDuringLoads, AFloodIsKeptToItsBoundAndNeverFillsSdlsQueue)
{
    {
        BusyInput busy;
        for (int i = 0; i < 300; ++i) {
            arrive(pressEvent(i, 1));
            arrive(motionEvent(i, 2));
            arrive(releaseEvent(i, 1));
        }
        arrive(quitEvent());
        SDL_Event next;
        ASSERT_EQ(SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_ALLEVENTS), 1) << "the close request got in";
        EXPECT_EQ(next.type, SDL_QUIT);
    }
    const std::vector<std::string> seen = pollAll();
    ASSERT_EQ(seen.size(), KEPT_EVENTS_LIMIT);
    EXPECT_EQ(seen.front(), "press 0,1");
    EXPECT_EQ(seen.back(), "release 63,1") << "the first 64 presses and their releases";
}

TEST_F(InputDuringLoads, QAndTheCloseRequestEndTheGameAtOnceDuringTheWork)
{
    const struct {
        const char* name;
        SDL_Event event;
    } cases[] = {{"q", keyEvent(SDLK_q)}, {"the close request", quitEvent()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                BusyInput busy;
                arrive(c.event);
                answerWhileBusy();
                std::_Exit(7); // still busy: the game did not end
            },
            testing::ExitedWithCode(1), "");
    }
}

// The deal of a Start makes the faces of a larger board; the Start's release comes during
// it, the pointer still. That release is the event after which the running game is drawn.
TEST_F(InputDuringLoads, AStartWhoseDealMakesFacesShowsTheRunningGameAfterItsRelease)
{
    int pairsLeft = 0;
    ASSERT_TRUE(loadSetFaces(BUILT_IN_SET_COUNT, nullptr, &pairsLeft));
    iconSet = BUILT_IN_SET_COUNT;
    setBoardSize(6);
    drawMainScreen();
    armWith({releaseEvent(150, 440)});
    SDL_Surface* seen = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(seen, nullptr);
    int checks = 0;
    runScript({pressEvent(150, 440), [&] {
                   ++checks;
                   EXPECT_FALSE(armed) << "the deal made faces, the release sent meanwhile";
                   ASSERT_EQ(game.running, 1);
                   SDL_BlitSurface(screen, nullptr, seen, nullptr);
                   // What the screen shows is the running game's whole redraw: Stop, no sizes.
                   drawMainScreen();
                   for (int y = 0; y < 600; ++y)
                       for (int x = 0; x < 800; ++x)
                           if (!(surfacePixel(seen, x, y) == screenPixel(x, y))) {
                               ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                                             << int(surfacePixel(seen, x, y).r) << ","
                                             << int(surfacePixel(seen, x, y).g) << ","
                                             << int(surfacePixel(seen, x, y).b) << " before the redraw";
                               return;
                           }
               }});
    SDL_FreeSurface(seen);
    EXPECT_EQ(checks, 1);
}

} // namespace
