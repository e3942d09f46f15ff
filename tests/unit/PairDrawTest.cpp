// Drawing a deal's pairs from a picture set whose broken pictures show only when drawn.
#include "game/model/PairDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

struct DrawCase {
    const char* name;
    int pairs;
    int count;
    std::vector<int> broken; // pairs whose pictures cannot be made
};

// Deals the way the game does: the pairs drawn go to be made, the broken ones come back
// refused and the draw goes on past them.
std::vector<int> dealOnce(PairDraw& draw, const DrawCase& c, int* rounds)
{
    *rounds = 0;
    return draw.draw(c.count, [&](const std::vector<int>& drawn) {
        ++*rounds;
        std::vector<int> failed;
        for (int pair : drawn)
            if (std::count(c.broken.begin(), c.broken.end(), pair))
                failed.push_back(pair);
        return failed;
    });
}

TEST(PairDrawTest, EveryUsablePairHasTheSameChanceWhateverFailsOnTheWay)
{
    const std::vector<DrawCase> cases = {
        {"a large board from a large set, none broken", 200, 18, {}},
        {"every third pair broken", 40, 18, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39}},
        {"the first pairs broken, as a folder sorted by name might have",
         30,
         8,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a small board, one broken pair at the end", 20, 2, {19}},
    };
    constexpr int DEALS = 20000;
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> dealt(static_cast<std::size_t>(c.pairs), 0);
        for (int seed = 1; seed <= DEALS; ++seed) {
            PairDraw draw(c.pairs, static_cast<std::uint64_t>(seed));
            int rounds = 0;
            const std::vector<int> pairs = dealOnce(draw, c, &rounds);
            ASSERT_EQ(static_cast<int>(pairs.size()), c.count);
            ASSERT_EQ(std::set<int>(pairs.begin(), pairs.end()).size(), pairs.size()) << "a pair dealt twice";
            for (int pair : pairs)
                ++dealt[static_cast<std::size_t>(pair)];
        }
        const int usable = c.pairs - static_cast<int>(c.broken.size());
        const double p = static_cast<double>(c.count) / usable;
        const double expected = DEALS * p;
        const double spread = std::sqrt(DEALS * p * (1 - p));
        for (int pair = 0; pair < c.pairs; ++pair) {
            const int times = dealt[static_cast<std::size_t>(pair)];
            if (std::count(c.broken.begin(), c.broken.end(), pair)) {
                EXPECT_EQ(times, 0) << "broken pair " << pair << " was dealt";
                continue;
            }
            // Five standard deviations: a pair drawn in place of a broken neighbour, or the
            // front of the set preferred, lies far outside.
            EXPECT_NEAR(times, expected, 5 * spread) << "pair " << pair;
        }
    }
}

TEST(PairDrawTest, RefusedPairsStayOutOfEveryLaterDeal)
{
    PairDraw draw(25, 7);
    int rounds = 0;
    const DrawCase c{"", 25, 18, {2, 4, 8, 16}};
    dealOnce(draw, c, &rounds);
    for (int deal = 0; deal < 200; ++deal) {
        draw.shuffle();
        const std::vector<int> pairs = draw.drawn(18);
        ASSERT_EQ(pairs.size(), 18u);
        for (int pair : pairs)
            EXPECT_FALSE(draw.refused(pair)) << "deal " << deal;
    }
}

TEST(PairDrawTest, ASetWithTooFewGoodPairsDealsWhatItHasAndSaysSoByItsLength)
{
    // 20 pairs, 5 broken: an 18-pair board cannot be dealt; every broken one is found out.
    const DrawCase c{"", 20, 18, {1, 5, 9, 13, 17}};
    PairDraw draw(c.pairs, 3);
    int rounds = 0;
    const std::vector<int> pairs = dealOnce(draw, c, &rounds);
    EXPECT_EQ(pairs.size(), 15u);
    EXPECT_EQ(draw.left(), 15);
    for (int pair : c.broken)
        EXPECT_TRUE(draw.refused(pair));
}

TEST(PairDrawTest, MadeFailuresOutsideTheDrawStillEndTheDraw)
{
    // A maker that keeps naming an already refused pair must not make the draw go round for ever.
    PairDraw draw(30, 11);
    draw.refuse(4);
    const std::vector<int> pairs = draw.draw(8, [](const std::vector<int>&) { return std::vector<int>{4}; });
    EXPECT_EQ(pairs.size(), 8u);
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), 4), 0);
}

} // namespace
