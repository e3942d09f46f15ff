// A picture set of slow but legal JPEGs (progressive, hundreds of scans, each within the
// limit of one picture) on the selection screen's page and in a deal: the work has a time as
// a whole, and past it the pictures not made are refused for this run and never tried again,
// while the page or the deal goes on with what it has. The wall clock runs fast through its
// seam, so the time is over within a few of the work's waits.
#include "support/GameHarness.h"
#include "support/OwnSetHome.h"
#include "support/PictureFiles.h"

#include "engine/BrovikEngine.h"
#include "engine/Platform.h"
#include "game/model/Board.h"
#include "game/model/SetFolders.h"
#include "game/pictures/DecodingWorkers.h"
#include "game/pictures/PictureDecoding.h"
#include "game/pictures/formats/PictureDecoders.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/sets/PictureSets.h"

#include <fstream>
#include <map>
#include <mutex>

namespace {

const char* const SET_NAME = "slow";
constexpr int SLOW_PICTURES = 20;

// Half a second of the wall clock at every look: the work's time is over by its third wait.
std::int64_t racingMs = 0;
std::int64_t racingClock() { return racingMs += 500; }

// The real decoding, each picture counted, on the cards a worker makes.
std::mutex decodedLock;
std::map<std::string, int> decoded;
bool fastCards = false;
void countedDecoding(PictureJob& job)
{
    {
        std::lock_guard<std::mutex> hold(decodedLock);
        ++decoded[job.path.substr(job.path.rfind('/') + 1)];
    }
    RgbaImage picture;
    if (!fastCards && !decodePicture(job.path, FACE_ART_SIDE, &picture, &job.problem))
        return;
    job.card = RgbaImage(CARD_TILE_SIDE, CARD_TILE_SIDE);
    std::fill(job.card.pixels.begin(), job.card.pixels.end(), 200);
    job.made = true;
}

class SlowPictures : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        decoded.clear();
        fastCards = false;
        racingMs = 1'000'000;
        setCardMaker(countedDecoding);
    }
    void TearDown() override
    {
        setCardMaker(nullptr);
        forgetOwnSets();
        GameTest::TearDown();
    }
    // SLOW_PICTURES slow JPEGs, and `words` word pairs after them.
    void makeSet(int words)
    {
        static const std::string slow = jpegOfScans(480, 480, 400);
        for (int i = 0; i < SLOW_PICTURES; ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "/s%02d.jpg", i);
            writeFile(home_.set(SET_NAME) + file, slow);
        }
        std::ofstream pairs(home_.set(SET_NAME) + "/pairs.txt");
        for (int i = 0; i < words; ++i)
            pairs << "word" << i << "\n";
        pairs.close();
        testing::internal::CaptureStderr();
        listOwnSets();
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(pictureSetCount(), BUILT_IN_SET_COUNT + 1);
    }
    // What the game wrote since `CaptureStderr`, and whether each picture was decoded once
    // at most, whatever was asked again.
    static int linesPastTime(const std::string& errors)
    {
        int count = 0;
        for (const std::string& line : linesOf(errors))
            count += line.find(std::string(": ") + PAST_WORK_TIME) != std::string::npos;
        return count;
    }
    static void expectEachDecodedOnceAtMost()
    {
        std::lock_guard<std::mutex> hold(decodedLock);
        for (const auto& [file, times] : decoded)
            EXPECT_EQ(times, 1) << file << " decoded again after it was refused";
    }

    OwnSetHome home_;
};

TEST_F(SlowPictures, EachIsWithinTheLimitOfOnePicture)
{
    makeSet(0);
    std::string problem;
    RgbaImage picture;
    EXPECT_TRUE(decodePicture(home_.set(SET_NAME) + "/s00.jpg", FACE_ART_SIDE, &picture, &problem))
        << problem;
}

TEST_F(SlowPictures, ThePageGoesOnPastItsTimeAndDoesNotTryThemAgain)
{
    makeSet(0);
    setWallClockSource(racingClock);
    drawMainScreen();
    int checks = 0;
    testing::internal::CaptureStderr();
    std::string errors;
    // The page, then the first page and the set's page again: drawn anew each time.
    runScript({pressEvent(700, 460),
               [&] {
                   ++checks;
                   errors = testing::internal::GetCapturedStderr();
                   EXPECT_GE(linesPastTime(errors), 1) << errors;
                   EXPECT_LE(linesPastTime(errors), 3) << "the three samples asked, not the whole set";
                   EXPECT_FALSE(samplesMade(BUILT_IN_SET_COUNT)) << "stopped by the time, tried again later";
                   testing::internal::CaptureStderr();
               },
               pressEvent(360, 460), pressEvent(700, 460),
               [&] {
                   ++checks;
                   errors = testing::internal::GetCapturedStderr();
                   EXPECT_GE(linesPastTime(errors), 1) << "the next pictures, past the page's time again";
               }},
              [] { runIconSetScreen(); });
    EXPECT_EQ(checks, 2);
    expectEachDecodedOnceAtMost();
    std::lock_guard<std::mutex> hold(decodedLock);
    EXPECT_LT(decoded.size(), static_cast<std::size_t>(SLOW_PICTURES))
        << "the page never walks the whole set";
}

TEST_F(SlowPictures, ADealGoesOnPastItsTimeWithWhatItHasOrTheBuiltInSet)
{
    const struct {
        const char* name;
        int words;
        int setAfter; // the set the deal is of
    } cases[] = {
        {"word pairs enough: the set's own deal, the slow pictures passed over", 18, BUILT_IN_SET_COUNT},
        {"pictures only: too few left, the built-in set", 0, DEFAULT_PICTURE_SET},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetOwnSets();
        removeTree(home_.set(SET_NAME));
        makeSet(c.words);
        decoded.clear();
        setWallClockSource(nullptr);
        // Chosen on the small board with cards made at once: the larger deal is what makes
        // slow pictures.
        setBoardSize(2);
        fastCards = true;
        int pairsLeft = 0;
        ASSERT_TRUE(loadSetFaces(BUILT_IN_SET_COUNT, nullptr, &pairsLeft));
        iconSet = BUILT_IN_SET_COUNT;
        fastCards = false;
        setWallClockSource(racingClock);
        setBoardSize(6);
        testing::internal::CaptureStderr();
        const int faces = dealFaceCount(true);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_GE(linesPastTime(errors), 1) << errors;
        EXPECT_EQ(iconSet, c.setAfter);
        EXPECT_EQ(faces, c.setAfter == DEFAULT_PICTURE_SET ? FACES_PER_SET : pairsFor(6));
        for (int face = 1; face <= faces; ++face)
            EXPECT_NE(cardPicture(iconSet, face, 0), nullptr) << face;
        expectEachDecodedOnceAtMost();
    }
}

} // namespace
