// Where the clock's digits go: right-aligned at x 750 in slots as wide as the zero picture.
#include "game/model/Layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Placed {
    int digit, x;
    bool operator==(const Placed& o) const { return digit == o.digit && x == o.x; }
};

std::ostream& operator<<(std::ostream& out, const Placed& p) { return out << p.digit << "@" << p.x; }

std::vector<Placed> place(std::int64_t seconds, int zeroWidth, int oneWidth, int capacity = 12)
{
    DigitPlacement out[12]{};
    const int count = placeClockDigits(seconds, zeroWidth, oneWidth, out, capacity);
    std::vector<Placed> placed;
    for (int i = 0; i < count; ++i)
        placed.push_back({out[i].digit, out[i].x});
    return placed;
}

TEST(ClockLayout, DigitsGoFromTheUnitsLeftwards)
{
    const struct {
        std::int64_t seconds;
        int zeroWidth, oneWidth;
        std::vector<Placed> expected;
    } cases[] = {
        {0, 40, 20, {}},
        {7, 40, 20, {{7, 710}}},
        // The narrow one sits in its slot shifted by its own width less ten.
        {10, 40, 20, {{0, 710}, {1, 680}}},
        {111, 40, 20, {{1, 720}, {1, 680}, {1, 640}}},
        {2059, 40, 20, {{9, 710}, {5, 670}, {0, 630}, {2, 590}}},
        // The slot follows the zero picture and the shift the one picture, whatever they are.
        {10, 30, 12, {{0, 720}, {1, 692}}},
        {61, 50, 6, {{1, 696}, {6, 650}}},
        // A clock set back before the deal has nothing to show.
        {-1, 40, 20, {}},
        {-37, 40, 20, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(place(c.seconds, c.zeroWidth, c.oneWidth), c.expected) << c.seconds << " seconds";
}

TEST(ClockLayout, StopsAtTheRoomItIsGiven)
{
    EXPECT_EQ(place(98765, 40, 20, 2), (std::vector<Placed>{{5, 710}, {6, 670}}));
    EXPECT_EQ(place(2'147'483'647, 40, 20).size(), 10u);
}

} // namespace
