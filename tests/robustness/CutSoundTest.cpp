// Sounds cut short, loaded in-process: a cut keeps the stream's headers and loads as the
// beginning of the whole sound, or loses them and does not load; what loads plays like any
// other effect.
#include "robustness/ChildRuns.h"
#include "robustness/DamagedData.h"
#include "support/FixtureTree.h"
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/Sound.h"
#include "game/model/Board.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

namespace {

// A cut sound either keeps its stream headers and loads as the beginning of the whole sound
// (nothing at all when only the headers are left), or loses them and does not load.
class CutSound : public GameTest {};

TEST_F(CutSound, EverySoundCutInHalfLoadsAsItsBeginningOrNotAtAll)
{
    DataCopy copy;
    for (const std::string& relative : dataFiles()) {
        if (!isSound(relative))
            continue;
        SCOPED_TRACE(relative);
        Mix_Chunk* whole = loadSound(copy.path(relative).c_str());
        ASSERT_NE(whole, nullptr);
        const std::string left = damage(copy.root(), relative, Damage::CutInHalf, 0);
        Mix_Chunk* half = loadSound(copy.path(relative).c_str());
        if (!vorbisSurvivesCut(left)) {
            EXPECT_EQ(half, nullptr);
        } else {
            ASSERT_NE(half, nullptr);
            EXPECT_LT(half->alen, whole->alen);
            // The first quarter of what is left is the start of the whole sound, sample for sample.
            EXPECT_EQ(std::memcmp(half->abuf, whole->abuf, half->alen / 4), 0);
            Mix_FreeChunk(half);
        }
        Mix_FreeChunk(whole);
    }
}

enum class Left { Nothing, EmptySound, ShorterSound };

struct Cut {
    const char* name;
    std::function<std::size_t(const std::string& whole)> at;
    Left left;
};

void PrintTo(const Cut& cut, std::ostream* os) { *os << cut.name; }

class CheeringCut : public GameTest, public ::testing::WithParamInterface<Cut> {};

// The cheering is the longest sound: cut around its headers and in its middle.
TEST_P(CheeringCut, LoadsOnceItsHeadersAreWholeAndPlaysWhatIsLeft)
{
    DataCopy copy;
    const std::string path = copy.path("sounds/cheering.ogg");
    const std::string whole = readFile(path);
    ASSERT_GT(vorbisHeadersEnd(whole), 0u);
    ASSERT_LT(vorbisHeadersEnd(whole), whole.size() / 2)
        << "the shipped cheering holds sound in its first half";
    writeFile(path, whole.substr(0, GetParam().at(whole)));

    Mix_Chunk* cut = loadSound(path.c_str());

    switch (GetParam().left) {
    case Left::Nothing: EXPECT_EQ(cut, nullptr); return;
    case Left::EmptySound:
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->alen, 0u);
        break;
    case Left::ShorterSound:
        ASSERT_NE(cut, nullptr);
        EXPECT_GT(cut->alen, 0u);
        break;
    }
    // What is left is played like any other effect, on the next channel, even when it is nothing.
    playSound(cut);
    playSound(game.flipSound);
    EXPECT_EQ(nextChannel, 2);
    EXPECT_EQ(Mix_GetChunk(1), game.flipSound);
    if (GetParam().left == Left::ShorterSound) {
        EXPECT_EQ(Mix_GetChunk(0), cut);
    }
    Mix_HaltChannel(-1);
    Mix_FreeChunk(cut);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CheeringCut,
    ::testing::Values(Cut{"OneByteShortOfTheHeaders",
                          [](const std::string& w) { return vorbisHeadersEnd(w) - 1; }, Left::Nothing},
                      Cut{"JustTheHeaders", [](const std::string& w) { return vorbisHeadersEnd(w); },
                          Left::EmptySound},
                      Cut{"InHalf", [](const std::string& w) { return w.size() / 2; }, Left::ShorterSound}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
