// Loading a picture set when the system says no: a worker thread that cannot start, a
// picture whose buffers cannot be had, and a close request that comes behind hundreds of
// pointer motions while the pictures decode. Seams of the decoding workers stand in for
// the system and hold a load for as long as a test needs.
#include "support/GameHarness.h"
#include "support/OwnSetHome.h"

#include "engine/BrovikEngine.h"
#include "game/pictures/DecodingWorkers.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/sets/PictureSets.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

namespace {

constexpr int PICTURES = 19; // one more than a set needs, so one may fail
const char* const SET_NAME = "loading";

// How worker threads start, and what a worker does with a picture, for each case.
std::atomic<int> threadsAsked{0};
std::thread noThread(std::function<void()>)
{
    ++threadsAsked;
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}
std::thread oneThreadOnly(std::function<void()> work)
{
    if (threadsAsked++ > 0)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(work));
}
void plainCard(PictureJob& job)
{
    job.card = RgbaImage(CARD_TILE_SIDE, CARD_TILE_SIDE);
    std::fill(job.card.pixels.begin(), job.card.pixels.end(), 200);
    job.made = true;
}
// As if the buffers of the third picture made could not be had: what std::vector throws
// then. Which picture that is depends on the deal's draw.
std::atomic<int> cardsMade{0};
void noMemoryForTheThird(PictureJob& job)
{
    if (++cardsMade == 3)
        throw std::bad_alloc();
    plainCard(job);
}

// A picture's name in a line, whichever the draw brought: "p07.png" reads "p??.png".
std::string anyPicture(std::string line)
{
    const std::size_t at = line.find(".png:");
    if (at != std::string::npos && at >= 3 && line[at - 3] == 'p')
        line.replace(at - 2, 2, "??");
    return line;
}

// Holds every picture for ten seconds, far longer than a quit may wait for the picture in
// hand, or until the test lets go.
std::atomic<bool> heldPictureStarted{false};
std::atomic<bool> picturesLetGo{false};
void heldCard(PictureJob& job)
{
    heldPictureStarted = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!picturesLetGo && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    plainCard(job);
}

class PictureSetLoading : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        writeSolidPictures(folder(), PICTURES, 60, [](int i) {
            return Rgb{static_cast<std::uint8_t>(10 * i), 90, 140};
        });
        listOwnSets();
        ASSERT_EQ(pictureSetCount(), 4);
        threadsAsked = 0;
        heldPictureStarted = false;
        picturesLetGo = false;
    }
    void TearDown() override
    {
        setCardMaker(nullptr);
        setWorkerStart(nullptr);
        forgetOwnSets();
        GameTest::TearDown();
    }
    std::string folder() const { return home_.set(SET_NAME); }

    OwnSetHome home_;
};

TEST_F(PictureSetLoading, NeitherAThreadThatCannotStartNorAFailedAllocationEndsTheGame)
{
    const struct {
        const char* name;
        WorkerStart start;
        CardMaker maker;
        std::vector<std::string> lines; // after "BrovikEngine Error: ", the folder as {}
    } cases[] = {
        {"no thread at all: decoded on the game's own thread",
         noThread,
         nullptr,
         {"A thread to decode pictures cannot be started (Resource temporarily unavailable); they are "
          "decoded on the game's own thread"}},
        {"the second thread cannot start: the first decodes them all",
         oneThreadOnly,
         nullptr,
         {"A thread to decode pictures cannot be started (Resource temporarily unavailable); one decodes "
          "them all"}},
        {"a picture's buffers cannot be had on a worker: another pair is drawn in its place",
         nullptr,
         noMemoryForTheThird,
         {"{}/p??.png: not enough memory to decode it"}},
        {"and on the game's own thread",
         noThread,
         noMemoryForTheThird,
         {"A thread to decode pictures cannot be started (Resource temporarily unavailable); they are "
          "decoded on the game's own thread",
          "{}/p??.png: not enough memory to decode it"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetOwnSets();
        listOwnSets();
        threadsAsked = 0;
        cardsMade = 0;
        setWorkerStart(c.start);
        setCardMaker(c.maker);
        testing::internal::CaptureStderr();
        int pairsLeft = 0;
        const bool playable = loadSetFaces(3, nullptr, &pairsLeft);
        std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
        for (std::string& line : lines)
            line = anyPicture(line);
        EXPECT_TRUE(playable);
        // The first deal's pairs, every one with its faces, the refused one replaced.
        const int pairs = pairsFor(boardSize);
        EXPECT_EQ(setFaceCount(3), pairs);
        std::vector<std::string> expected;
        for (std::string line : c.lines) {
            const std::size_t at = line.find("{}");
            if (at != std::string::npos)
                line.replace(at, 2, folder());
            expected.push_back("BrovikEngine Error: " + line);
        }
        EXPECT_EQ(lines, expected);
        for (int face = 1; face <= pairs; ++face)
            EXPECT_NE(cardPicture(3, face, 0), nullptr) << face;
    }
}

// A close request behind more pointer motions than SDL's queue holds, sent while the page's
// samples are held: the game ends, and without waiting for the pictures in hand.
TEST_F(PictureSetLoading, ACloseRequestBehindHundredsOfMotionsEndsTheGameWhilePicturesDecode)
{
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            setCardMaker(heldCard);
            std::thread player([] {
                while (!heldPictureStarted)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Each event is sent again until the queue takes it, for up to five seconds
                // in all: a game that does not empty its queue never takes the close.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                const auto send = [&deadline](SDL_Event event) {
                    while (SDL_PushEvent(&event) != 0)
                        if (std::chrono::steady_clock::now() > deadline)
                            return false;
                        else
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    return true;
                };
                for (int i = 0; i < 300; ++i)
                    send(motionEvent(100 + i % 200, 100));
                // Not taken: the load goes on to its end, and the test fails without a wait.
                if (!send(quitEvent()))
                    picturesLetGo = true;
            });
            player.detach();
            drawMainScreen();
            runScript({pressEvent(700, 460), pressEvent(400, 90)}, [] { runIconSetScreen(); });
        },
        testing::ExitedWithCode(1), "");
    // The pictures are held ten seconds each; the quit may wait half a second for them.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(7));
}

} // namespace
