// Making faces without decoding: picture sizes read from headers, area-averaged scaling of
// the centre square, turning by the EXIF orientation, the card tile, and word lines.
#include "game/model/FacePixels.h"
#include "game/model/PictureHeaders.h"
#include "game/model/WordLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds small hand-made inputs to the steps that turn a picture or a word into a card face, and
// compares the results with values worked out by hand. Picture headers are built byte by byte, and
// images are painted pixel by pixel and read back as this type. Its integer channels make
// comparisons exact and failure messages readable. The tests share only these helpers and no
// state, so they can run in any order.
struct Px {
    int r, g, b, a;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& out, const Px& p)
{
    return out << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

Px pixelAt(const RgbaImage& image, int x, int y)
{
    const std::uint8_t* p = image.at(x, y);
    return Px{p[0], p[1], p[2], p[3]};
}

// Channels must lie in 0 to 255, because the casts below keep only the low eight bits.
void setPixel(RgbaImage& image, int x, int y, Px p)
{
    std::uint8_t* out = image.at(x, y);
    out[0] = static_cast<std::uint8_t>(p.r);
    out[1] = static_cast<std::uint8_t>(p.g);
    out[2] = static_cast<std::uint8_t>(p.b);
    out[3] = static_cast<std::uint8_t>(p.a);
}

// Copies by the string's length, so zero bytes inside a header survive.
std::vector<std::uint8_t> bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(PictureHeaders, GifAndBmpSizesAreTheSurfaceSdlImageMakes)
{
    // The explicit lengths keep the zero bytes, at which a plain literal would end. The parts are
    // a 13-byte screen header, an 8-byte extension and the frame's descriptor, whose little-endian
    // size is 65535 x 16. Cutting at 21 = 13 + 8 below therefore drops exactly the descriptor.
    const std::string gifSmallScreenBigFrame = std::string("GIF89a\x02\0\x02\0\0\0\0", 13) +
                                               std::string("\x21\xF9\x04\0\0\0\0\0", 8) +
                                               std::string("\x2C\0\0\0\0\xFF\xFF\x10\0\0", 10);
    // A screen of 65535 x 65535 whose frame is 3 x 2, behind two bytes that start no block.
    const std::string gifBigScreenSmallFrame = std::string("GIF89a\xFF\xFF\xFF\xFF\0\0\0", 13) + "xy" +
                                               std::string("\x2C\0\0\0\0\x03\0\x02\0\0", 10);
    // A negative height marks rows stored from the top: FFFFE890 is -6000, reported as 6000. The
    // height takes bytes 22 to 25, so the cut at 24 below splits it.
    const std::string bmpTopDown = std::string("BM", 2) + std::string(12, '\0') +
                                   std::string("\x28\0\0\0", 4) + std::string("\x40\x1f\0\0", 4) +
                                   std::string("\x90\xe8\xff\xff", 4) + std::string(4, '\0');
    // This 12-byte header holds 16-bit sizes, 1F40 = 8000 and 1770 = 6000, where the 40-byte one
    // uses 32 bits each.
    const std::string bmpOs2 = std::string("BM", 2) + std::string(12, '\0') + std::string("\x0c\0\0\0", 4) +
                               std::string("\x40\x1f\x70\x17", 4) + std::string(4, '\0');
    // The header does hold 8000 x 6000, yet the expected answer is false: this reader leaves PNG
    // sizes to the decoder.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x1f\x40\0\0\x17\x70", 24);
    const struct {
        const char* name;
        std::string file;
        bool known;
        std::uint64_t width, height;
    } cases[] = {
        // name, file, size known, width, height
        {"GIF whose first frame is larger than its screen", gifSmallScreenBigFrame, true, 65535, 16},
        {"GIF whose screen is larger than its first frame", gifBigScreenSmallFrame, true, 3, 2},
        {"GIF cut before its first frame", gifSmallScreenBigFrame.substr(0, 21), false, 0, 0},
        {"BMP stored top down", bmpTopDown, true, 8000, 6000},
        {"BMP with an OS/2 header", bmpOs2, true, 8000, 6000},
        {"BMP cut in its header", bmpTopDown.substr(0, 24), false, 0, 0},
        {"PNG, whose size libpng reports", png, false, 0, 0},
        {"no picture", "hello, world, this is text", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> data = bytes(c.file);
        std::uint64_t w = 0;
        std::uint64_t h = 0;
        ASSERT_EQ(readPictureSize(data.data(), data.size(), &w, &h), c.known);
        if (c.known) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

TEST(FacePixels, TheCentreSquareIsScaledByTheAreaEachPixelCovers)
{
    // 6 x 4: the outer columns must be cut away; the middle 4 x 4 holds black, black,
    // white, white in every row.
    RgbaImage wide(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            setPixel(wide, x, y,
                     x == 0 || x == 5 ? Px{255, 0, 0, 255}
                     : x < 3          ? Px{0, 0, 0, 255}
                                      : Px{255, 255, 255, 255});
    // Four columns onto three gives each result pixel 4/3 of a column. The left one covers black
    // only, so any red in it would mean the outer columns were not cut.
    const RgbaImage three = scaleCentreSquare(wide, 3);
    ASSERT_EQ(three.width, 3);
    ASSERT_EQ(three.height, 3);
    // The middle pixel covers 2/3 of a black and 2/3 of a white column: grey, where taking
    // the nearest pixel would give black or white.
    EXPECT_EQ(pixelAt(three, 0, 1), (Px{0, 0, 0, 255}));
    // The exact mean is 127.5, so either rounding, 127 or 128, passes.
    EXPECT_NEAR(pixelAt(three, 1, 1).r, 127.5, 0.5);
    EXPECT_EQ(pixelAt(three, 1, 1).a, 255);
    EXPECT_EQ(pixelAt(three, 2, 1), (Px{255, 255, 255, 255}));

    // A clear pixel lends no colour, only its transparency.
    RgbaImage square(2, 2);
    for (int x = 0; x < 2; ++x) {
        setPixel(square, x, 0, Px{255, 0, 0, 0});
        setPixel(square, x, 1, Px{0, 0, 255, 255});
    }
    // Colour is weighted by alpha: the clear red pixels count for nothing and blue stays 255,
    // where a plain mean would mix in red. Alpha is averaged over all four pixels: 510 / 4 =
    // 127.5, rounded to 128.
    EXPECT_EQ(pixelAt(scaleCentreSquare(square, 1), 0, 0), (Px{0, 0, 255, 128}));
}

TEST(FacePixels, EachExifOrientationIsTurnedUpright)
{
    // Stored 3 wide and 2 high: A B C / D E F, each a different red.
    RgbaImage stored(3, 2);
    for (int i = 0; i < 6; ++i)
        setPixel(stored, i % 3, i / 3, Px{10 * (i + 1), 0, 0, 255});
    const int A = 10, B = 20, C = 30, D = 40, E = 50, F = 60;
    // Orientations 5 to 8 swap width and height. The top row alone tells all eight apart, as no
    // two share one. Values outside 1 to 8, here 0 and 9, leave the picture as stored.
    const struct {
        int orientation;
        int width, height;
        int topRow[3]; // the first row as shown, left to right (the first `width` entries)
    } cases[] = {
        {1, 3, 2, {A, B, C}}, {2, 3, 2, {C, B, A}}, {3, 3, 2, {F, E, D}}, {4, 3, 2, {D, E, F}},
        {5, 2, 3, {A, D}},    {6, 2, 3, {D, A}},    {7, 2, 3, {F, C}},    {8, 2, 3, {C, F}},
        {0, 3, 2, {A, B, C}}, {9, 3, 2, {A, B, C}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
        const RgbaImage upright = turnUpright(stored, c.orientation);
        ASSERT_EQ(upright.width, c.width);
        ASSERT_EQ(upright.height, c.height);
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(pixelAt(upright, x, 0).r, c.topRow[x]) << "column " << x;
    }
    (void)B;
    (void)E;
}

TEST(FacePixels, FacesLieOnTheCardTileAndCoversFillIt)
{
    const RgbaImage tile = plainCardTile();
    ASSERT_EQ(tile.width, 74);
    EXPECT_EQ(pixelAt(tile, 0, 0).a, 0) << "rounded corner";
    EXPECT_EQ(pixelAt(tile, 37, 0), (Px{196, 150, 84, 255})) << "edge";
    // Cream, from (255, 254, 250) at the top to (250, 241, 222) at the bottom.
    EXPECT_NEAR(pixelAt(tile, 37, 3).b, 249, 1);
    // Blue falls by 28 over the tile's height, so row 70 of 74 is near 250 - 27 = 223. The
    // tolerance of 1 allows for rounding.
    EXPECT_NEAR(pixelAt(tile, 37, 70).b, 223, 1);
    EXPECT_EQ(pixelAt(tile, 37, 70).a, 255);

    // The left half is opaque and the right half clear, so one picture tests both covering the
    // card and letting it show through.
    RgbaImage green(FACE_ART_SIDE, FACE_ART_SIDE);
    for (int y = 0; y < FACE_ART_SIDE; ++y)
        for (int x = 0; x < FACE_ART_SIDE; ++x)
            setPixel(green, x, y, Px{0, 200, 0, x < FACE_ART_SIDE / 2 ? 255 : 0});
    const RgbaImage face = faceOnTile(green);
    EXPECT_EQ(pixelAt(face, 8, 8), (Px{0, 200, 0, 255})) << "the art starts 8 pixels in";
    EXPECT_EQ(pixelAt(face, 7, 8), pixelAt(tile, 7, 8));
    // Tile column 60 is art column 52, in the clear half.
    EXPECT_EQ(pixelAt(face, 60, 30), pixelAt(tile, 60, 30)) << "clear art shows the card";

    // A 70-pixel cover centred on the 74-pixel tile leaves 2 pixels on each side, so column 2 is
    // already blue while row 0 keeps the tile's edge.
    RgbaImage blue(70, 70);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x)
            setPixel(blue, x, y, Px{0, 0, 255, 255});
    const RgbaImage cover = coverOnTile(blue);
    EXPECT_EQ(pixelAt(cover, 37, 37), (Px{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(cover, 2, 37), (Px{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(cover, 37, 0), pixelAt(tile, 37, 0)) << "the edge stays";
    EXPECT_EQ(pixelAt(cover, 0, 0).a, 0);
}

TEST(WordLines, WordsFillUpToThreeLinesOrDoNotFit)
{
    // At ten units a character, the limit of 60 below allows six characters a line. "spaced" just
    // fits, and "a bb ccc" would need 80, so it breaks before "ccc".
    const auto tenEach = [](const std::string& text) { return static_cast<int>(text.size()) * 10; };
    // An empty list means that the text cannot be shown whole: "sevenchr" is one word of 80 units
    // and is not split, and four words that need four lines are not cut to three. Text without
    // words gives the same empty list.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"chat", {"chat"}},
        {"a bb ccc", {"a bb", "ccc"}},
        {"  spaced   out  ", {"spaced", "out"}},
        {"one two three", {"one", "two", "three"}},
        {"one two three four", {}},
        {"sevenchr", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(breakIntoLines(c.text, 3, 60, tenEach), c.lines) << "\"" << c.text << "\"";
}

} // namespace
