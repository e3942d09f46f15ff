// The two mouse cursors: their bit maps as SDL keeps them, the hot spot, and the cache.
#include "support/GameHarness.h"

#include "engine/Cursor.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Two bytes per row, most significant bit first: data is black, mask is visible.
struct CursorRow {
    // Row of the cursor, 0 to 15: it is used as an index into bit maps of two bytes a row.
    int row;
    Uint8 data[2];
    Uint8 mask[2];
};

// Checks just the rows listed, so a test can pick the telling ones. A null cursor ends this helper
// but not the test that called it.
void expectRows(const SDL_Cursor* cursor, const std::vector<CursorRow>& rows)
{
    ASSERT_NE(cursor, nullptr);
    for (const CursorRow& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.row));
        // Row r starts at byte 2 * r, so row 7 is bytes 14 and 15: columns 0 to 7 in the first, 8
        // to 15 in the second.
        EXPECT_EQ(cursor->data[2 * r.row], r.data[0]);
        EXPECT_EQ(cursor->data[2 * r.row + 1], r.data[1]);
        EXPECT_EQ(cursor->mask[2 * r.row], r.mask[0]);
        EXPECT_EQ(cursor->mask[2 * r.row + 1], r.mask[1]);
    }
}

// A blank 32 x 32 image with the hot spot given, whose rows a test overwrites.
struct CustomImage {
    // Four header lines, 32 rows and the hot spot: 4 + 32 + 1 = 37 entries, with row r at 4 + r.
    std::array<std::string, 37> text;
    // Points into text, so it holds only while text is alive and unchanged; build() fills it.
    std::array<const char*, 37> entries{};

    explicit CustomImage(const char* hotSpot = "0,0")
    {
        text[0] = "32 32 3 1";
        text[1] = "x c #000000";
        text[2] = ". c #ffffff";
        text[3] = "  c None";
        for (int r = 0; r < 32; ++r)
            text[static_cast<std::size_t>(4 + r)] = std::string(32, ' ');
        text[36] = hotSpot;
    }
    // Overwrites the row from column 0 and leaves the columns after the given pixels as they were.
    // r runs from 0 to 31, and pixels should have at most 32 characters, or the row grows beyond
    // its width.
    void setRow(int r, const std::string& pixels)
    {
        std::string& row = text[static_cast<std::size_t>(4 + r)];
        row.replace(0, pixels.size(), pixels);
    }
    // The cursor stays the image's, and goes with it.
    const SDL_Cursor* build()
    {
        // The pointers are taken only now, after every setRow(), since changing a string may move
        // its characters.
        for (std::size_t i = 0; i < text.size(); ++i)
            entries[i] = text[i].c_str();
        // Call this once an image: the destructor frees only the cursor held last. The result is
        // null when SDL refuses the hot spot.
        built = buildCursor(entries.data());
        return built;
    }
    ~CustomImage()
    {
        // Still null when build() was not called or gave no cursor.
        if (built)
            SDL_FreeCursor(built);
    }
    // A copy would free the same cursor a second time, and its entries would point into the other
    // image's text.
    CustomImage(const CustomImage&) = delete;
    CustomImage& operator=(const CustomImage&) = delete;

private:
    SDL_Cursor* built = nullptr;
};

} // namespace

class CursorTest : public GameTest {};

TEST_F(CursorTest, ArrowBitsMatchItsPicture)
{
    const SDL_Cursor* arrow = getArrowCursor();
    // Row 2, ".x.", shows the coding: only column 1 is black, so data is 0100 0000 = 0x40, while
    // all three columns are visible, so mask is 1110 0000 = 0xE0.
    expectRows(arrow, {
                          {0, {0x00, 0x00}, {0x80, 0x00}},  // "."
                          {1, {0x00, 0x00}, {0xC0, 0x00}},  // ".."
                          {2, {0x40, 0x00}, {0xE0, 0x00}},  // ".x."
                          {7, {0x7E, 0x00}, {0xFF, 0x00}},  // ".xxxxxx."
                          {9, {0x7F, 0x80}, {0xFF, 0xC0}},  // ".xxxxxxxx."
                          {10, {0x7C, 0x00}, {0xFF, 0xE0}}, // ".xxxxx....."
                          {12, {0x46, 0x00}, {0xEF, 0x00}}, // ".x. .xx."
                          {14, {0x03, 0x00}, {0x87, 0x80}}, // ".    .xx."
                          {15, {0x03, 0x00}, {0x07, 0x80}}, // "     .xx."
                      });
}

TEST_F(CursorTest, HandBitsMatchItsPicture)
{
    const SDL_Cursor* hand = getHandCursor();
    // In row 6 the first eight pixels are " xx x..x": black gives 0110 1001 = 0x69, and the two
    // dots add their bits to the mask only, 0110 1111 = 0x6F.
    expectRows(hand, {
                         {0, {0x06, 0x00}, {0x06, 0x00}},  // "     xx": the corner pixel is transparent
                         {4, {0x09, 0xD0}, {0x0F, 0xD0}},  // "    x..xxx x"
                         {6, {0x69, 0x2A}, {0x6F, 0xFE}},  // " xx x..x..x.x.x"
                         {7, {0x98, 0x02}, {0xFF, 0xFE}},  // "x..xx.........x"
                         {15, {0x03, 0xD0}, {0x03, 0xD0}}, // "      xxxx x"
                     });
}

TEST_F(CursorTest, BothCursorsAre16By16WithTheHotSpotInTheCorner)
{
    for (const SDL_Cursor* cursor : {getArrowCursor(), getHandCursor()}) {
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->area.w, 16);
        EXPECT_EQ(cursor->area.h, 16);
        EXPECT_EQ(cursor->hot_x, 0);
        EXPECT_EQ(cursor->hot_y, 0);
    }
}

// Each cursor is asked for again after the other, so a cache with room for just one would show
// here.
TEST_F(CursorTest, RequestsReturnTheSameCursor)
{
    SDL_Cursor* hand = getHandCursor();
    SDL_Cursor* arrow = getArrowCursor();
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(hand, arrow);
    EXPECT_EQ(getHandCursor(), hand);
    EXPECT_EQ(getArrowCursor(), arrow);
}

// A dot sets the mask bit alone, which SDL draws white; any other character tried here, the
// capital X included, must leave both bits clear.
TEST_F(CursorTest, OnlyLowerCaseXAndDotAreVisible)
{
    struct Case {
        char pixel;
        bool black;
        bool visible;
    };
    const Case cases[] = {
        {'x', true, true},   {'.', false, true},  {'X', false, false},
        {' ', false, false}, {'#', false, false}, {'o', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("pixel '") + c.pixel + "'");
        CustomImage image;
        // The pixel at column 9 of row 3 lands in the second byte of the row, bit 6.
        image.setRow(3, std::string(9, ' ') + c.pixel);
        const SDL_Cursor* cursor = image.build();
        ASSERT_NE(cursor, nullptr);
        for (int byte = 0; byte < 32; ++byte) {
            // Byte 2 * 3 + 1 = 7 holds columns 8 to 15 of row 3, and column 9 is its second
            // highest bit, 0x40. The other 31 bytes must stay zero, so a pixel put in the wrong
            // place fails too.
            const bool target = byte == 2 * 3 + 1;
            EXPECT_EQ(cursor->data[byte], target && c.black ? 0x40 : 0x00) << "byte " << byte;
            EXPECT_EQ(cursor->mask[byte], target && c.visible ? 0x40 : 0x00) << "byte " << byte;
        }
    }
}

TEST_F(CursorTest, PixelsBeyondTheTopLeft16By16AreLeftOut)
{
    // Like the end of the arrow's stem in rows 16 and 17: stored, but outside the cursor.
    CustomImage image;
    // The right half of the upper rows here and the whole of the lower rows below: everything
    // black except the top left quarter, which stays blank.
    for (int r = 0; r < 16; ++r)
        image.setRow(r, std::string(16, ' ') + std::string(16, 'x'));
    for (int r = 16; r < 32; ++r)
        image.setRow(r, std::string(32, 'x'));
    const SDL_Cursor* cursor = image.build();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->area.w, 16);
    EXPECT_EQ(cursor->area.h, 16);
    // 16 rows of two bytes are 32 bytes, the whole of each bit map.
    for (int byte = 0; byte < 32; ++byte) {
        EXPECT_EQ(cursor->data[byte], 0) << "byte " << byte;
        EXPECT_EQ(cursor->mask[byte], 0) << "byte " << byte;
    }
}

TEST_F(CursorTest, HotSpotIsReadFromTheLastEntry)
{
    struct Case {
        const char* hotSpot;
        bool built;
        // Compared only when a cursor is built.
        int x, y;
    };
    // SDL refuses a hot spot outside the 16 x 16 cursor.
    const Case cases[] = {
        {"3,5", true, 3, 5},   {"15,15", true, 15, 15}, {"20,20", false, 0, 0},
        {"16,0", false, 0, 0}, {"0,16", false, 0, 0},
    };
    // 15 is the last place accepted on either axis and 16 the first refused. 20,20 lies within the
    // 32 x 32 image, so its refusal shows that the cursor's size counts, not the image's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hotSpot);
        CustomImage image(c.hotSpot);
        image.setRow(0, "x.");
        const SDL_Cursor* cursor = image.build();
        if (!c.built) {
            EXPECT_EQ(cursor, nullptr);
            // There is no cursor whose hot spot could be read.
            continue;
        }
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->hot_x, c.x);
        EXPECT_EQ(cursor->hot_y, c.y);
    }
}

TEST_F(CursorTest, ImagesKeepTheirTextLayout)
{
    for (const CursorImage* image : {&arrowCursorImage, &handCursorImage}) {
        EXPECT_STREQ((*image)[0], "32 32 3 1");
        EXPECT_STREQ((*image)[1], "x c #000000");
        EXPECT_STREQ((*image)[2], ". c #ffffff");
        EXPECT_STREQ((*image)[3], "  c None");
        for (int r = 0; r < 32; ++r) {
            const char* row = (*image)[4 + r];
            // The length comes first and ends the test if wrong, because the next check reads from
            // column 16 on.
            ASSERT_EQ(std::strlen(row), 32u) << "row " << r;
            EXPECT_EQ(std::string(row + 16), std::string(16, ' ')) << "row " << r;
            // Rows 16 and 17 are let through, as the arrow's stem runs on into them; their right
            // half has been checked as blank above.
            if (r >= 18) {
                EXPECT_EQ(std::string(row), std::string(32, ' ')) << "row " << r;
            }
        }
        EXPECT_STREQ((*image)[36], "0,0");
    }
    // The stem's end, stored but outside the cursor.
    EXPECT_EQ(std::string(arrowCursorImage[4 + 16]).substr(0, 10), "      .x..");
    // Row 17 is entry 21. Only its first 9 columns are compared, up to the end of the stem.
    EXPECT_EQ(std::string(arrowCursorImage[4 + 17]).substr(0, 9), "      ...");
}
