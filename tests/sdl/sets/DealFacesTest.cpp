// A player's picture set makes only the faces its deals draw: choosing it makes the first
// deal's, each later deal only those it has not made, and a picture that breaks when its
// pair is drawn is named once and passed over, until too few pairs are left to play.
#include "support/GameHarness.h"
#include "support/OwnSetHome.h"

#include "game/model/Board.h"
#include "game/model/SetFolders.h"
#include "game/pictures/DecodingWorkers.h"
#include "game/sets/PictureSets.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

namespace {

const char* const SET_NAME = "class";

// Every picture the workers were handed, in order; two workers write it at once.
std::mutex picturesMadeLock;
std::vector<std::string> picturesMade;
void countedCard(PictureJob& job)
{
    {
        std::lock_guard<std::mutex> hold(picturesMadeLock);
        picturesMade.push_back(job.path.substr(job.path.rfind('/') + 1));
    }
    job.card = RgbaImage(CARD_TILE_SIDE, CARD_TILE_SIDE);
    std::fill(job.card.pixels.begin(), job.card.pixels.end(), 200);
    job.made = job.path.find("broken") == std::string::npos;
    if (!job.made)
        job.problem = "cannot be decoded (a test's broken picture)";
}

class DealFaces : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        picturesMade.clear();
        setCardMaker(countedCard);
    }
    void TearDown() override
    {
        setCardMaker(nullptr);
        forgetOwnSets();
        GameTest::TearDown();
    }
    std::string folder() const { return home_.set(SET_NAME); }
    // `good` pictures, and `broken` more whose headers pass and whose decoding fails.
    void makeSet(int good, int broken)
    {
        for (int i = 0; i < good; ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "/p%03d.png", i);
            writePng(folder() + file, solidPicture(20, 20, Rgb{static_cast<std::uint8_t>(i), 90, 140}));
        }
        for (int i = 0; i < broken; ++i)
            writePng(folder() + "/broken" + std::to_string(i) + ".png", solidPicture(20, 20, Rgb{9, 9, 9}));
        listOwnSets();
        ASSERT_EQ(pictureSetCount(), BUILT_IN_SET_COUNT + 1);
    }

    OwnSetHome home_;
};

TEST_F(DealFaces, ChoosingAndEachDealMakeOnlyTheFacesTheyDrawAndNeverOneTwice)
{
    makeSet(200, 0);
    const int set = BUILT_IN_SET_COUNT;
    int pairsLeft = 0;
    ASSERT_TRUE(loadSetFaces(set, nullptr, &pairsLeft));
    iconSet = set;
    EXPECT_EQ(picturesMade.size(), static_cast<std::size_t>(pairsFor(4)))
        << "a 4 x 4 board's pairs, not the folder's 200";
    EXPECT_EQ(setFaceCount(set), pairsFor(4));

    struct Step {
        const char* what;
        int size;
        bool shown; // a game's deal, or the covered board after Stop
    };
    const Step steps[] = {
        {"the covered board after Stop makes nothing", 4, false},
        {"the Start after it deals the board drawn then", 4, true},
        {"a larger board makes only the pairs it adds or draws afresh", 6, true},
        {"a smaller one", 2, true},
        {"and again", 6, true},
    };
    std::set<std::string> made(picturesMade.begin(), picturesMade.end());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        setBoardSize(step.size);
        picturesMade.clear();
        const int faces = dealFaceCount(step.shown);
        EXPECT_EQ(faces, pairsFor(step.size));
        EXPECT_EQ(iconSet, set);
        if (!step.shown) {
            EXPECT_TRUE(picturesMade.empty());
            continue;
        }
        // Each picture made now is one of the deal's and was never made before.
        for (const std::string& picture : picturesMade)
            EXPECT_TRUE(made.insert(picture).second) << picture << " made twice";
        EXPECT_LE(picturesMade.size(), static_cast<std::size_t>(faces));
        for (int face = 1; face <= faces; ++face) {
            EXPECT_NE(cardPicture(set, face, 0), nullptr) << face;
            EXPECT_EQ(cardPicture(set, face, 0), cardPicture(set, face, 1)) << "one picture, both cards";
        }
    }
    // The deals drew afresh: far more of the folder was seen than one board holds.
    EXPECT_GT(made.size(), static_cast<std::size_t>(pairsFor(6)));
}

TEST_F(DealFaces, APictureThatBreaksLateIsNamedOnceAndTheSetGivesWayWhenTooFewAreLeft)
{
    // Just the pairs a set needs, one of them broken: playable until a deal meets it.
    makeSet(MIN_SET_PAIRS - 1, 1);
    const int set = BUILT_IN_SET_COUNT;
    setBoardSize(2);
    testing::internal::CaptureStderr();
    int pairsLeft = 0;
    const bool chosen = loadSetFaces(set, nullptr, &pairsLeft);
    std::string errors = testing::internal::GetCapturedStderr();
    if (!chosen) {
        // The first deal met it already: the set is kept from play at once.
        EXPECT_EQ(pairsLeft, MIN_SET_PAIRS - 1);
    } else {
        iconSet = set;
        // Two pairs a deal: the broken one comes up within a few hundred deals.
        int deals = 0;
        testing::internal::CaptureStderr();
        while (iconSet == set && deals < 500) {
            ++deals;
            const int faces = dealFaceCount(true);
            if (iconSet == set) {
                ASSERT_EQ(faces, 2);
                for (int face = 1; face <= faces; ++face)
                    ASSERT_NE(cardPicture(set, face, 0), nullptr) << "deal " << deals;
            } else {
                EXPECT_EQ(faces, FACES_PER_SET) << "the deal goes on with the built-in set";
            }
        }
        errors += testing::internal::GetCapturedStderr();
        EXPECT_EQ(iconSet, DEFAULT_PICTURE_SET);
    }
    EXPECT_EQ(linesOf(errors),
              (std::vector<std::string>{"BrovikEngine Error: " + folder() +
                                            "/broken0.png: cannot be decoded (a test's broken picture)",
                                        "BrovikEngine Error: " + folder() +
                                            ": only 17 pairs left, a set needs at "
                                            "least 18; it cannot be chosen"}))
        << "each said once";
    // Chosen again, it says why on its row without a word more on standard error.
    testing::internal::CaptureStderr();
    picturesMade.clear();
    EXPECT_FALSE(loadSetFaces(set, nullptr, &pairsLeft));
    EXPECT_EQ(pairsLeft, MIN_SET_PAIRS - 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(picturesMade.empty());
}

} // namespace
