// Decoding own pictures: every format at the edge of its limits, the colours of unusual
// encodings against their 8-bit RGB copies, and decodings cut short by the budget or by
// quitting.
#include "support/FixtureTree.h"
#include "support/JpegFiles.h"
#include "support/PictureFiles.h"
#include "support/ScratchFolder.h"

#include "game/model/SetFolders.h"
#include "game/pictures/PictureDecoding.h"
#include "game/pictures/formats/PictureDecoders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

class PictureDecoding : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        return folder_.write(name, bytes);
    }

private:
    ScratchFolder folder_{"pairvane-pictures"};
};

struct Decoded {
    bool made = false;
    RgbaImage picture;
    std::string problem;
};

Decoded decode(const std::string& path)
{
    Decoded d;
    d.made = decodePicture(path, 58, &d.picture, &d.problem);
    return d;
}

// Every pixel of `seen` within `by` of the same pixel of `expected`, in all four channels.
testing::AssertionResult sameColours(const RgbaImage& seen, const RgbaImage& expected, int by)
{
    if (seen.width != expected.width || seen.height != expected.height)
        return testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < seen.height; ++y)
        for (int x = 0; x < seen.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (std::abs(seen.at(x, y)[c] - expected.at(x, y)[c]) > by)
                    return testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") channel " << c << ": "
                           << int{seen.at(x, y)[c]} << " where the 8-bit RGB copy shows "
                           << int{expected.at(x, y)[c]};
    return testing::AssertionSuccess();
}

TEST_F(PictureDecoding, FilesOfExactlyTheByteLimitAreReadAndOneByteMoreIsRefused)
{
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        // name, a small picture that the padding follows
        {"JPEG", jpegBytes(16, 16,
                           [](int, int) {
                               return Rgb{1, 2, 3};
                           })},
        {"PNG", pngBytes(16, 16, 2, 8, [](int, int, int) { return std::uint16_t{7}; })},
        {"TIFF", tiffBytes(tiffEntries(16, 16, 1, 8, 1), std::string(256, '\x10'))},
        {"GIF", gifBytes(16, 16, 1, 2, 3)},
        {"BMP", bmpBytes(16, 16, 1, 2, 3)},
        {"WebP", webpBytes(16, 16, 1, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("padded", c.file);
        // Zeros after the picture's end, which every decoder leaves unread.
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(MAX_PICTURE_FILE_BYTES)), 0);
        const Decoded atLimit = decode(path);
        EXPECT_TRUE(atLimit.made) << atLimit.problem;
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(MAX_PICTURE_FILE_BYTES + 1)), 0);
        EXPECT_EQ(decode(path).problem, "over 64 MB, too big to decode safely");
    }
}

// The same colours at 16 bits (each 8-bit value times 257, plus less than half a step), in
// grey with alpha, in the fewer bits of grey: each shows what its 8-bit RGBA copy shows.
TEST_F(PictureDecoding, PngsOfEveryDepthAndColourTypeShowTheColoursOfTheir8BitRgbCopy)
{
    auto value = [](int x, int y, int c) {
        return static_cast<std::uint16_t>((x * 16 + y * 5 + c * 70) % 256);
    };
    auto alpha = [](int x, int) { return static_cast<std::uint16_t>(255 - x * 8); };
    const struct {
        const char* name;
        int colourType, depth;
        std::function<std::uint16_t(int, int, int)> sample;
        std::function<std::uint32_t(int, int)> rgba8; // what the 8-bit RGBA copy holds
    } cases[] = {
        // name, colour type, depth, samples, the 8-bit copy as 0xRRGGBBAA
        {"16-bit RGB without gAMA", 2, 16,
         [&](int x, int y, int c) {
             return static_cast<std::uint16_t>(value(x, y, c) * 257 + (value(x, y, c) < 255 ? 100 : 0));
         },
         [&](int x, int y) {
             return std::uint32_t(value(x, y, 0)) << 24 | value(x, y, 1) << 16 | value(x, y, 2) << 8 | 255;
         }},
        {"16-bit RGBA", 6, 16,
         [&](int x, int y, int c) {
             return static_cast<std::uint16_t>((c == 3 ? alpha(x, y) : value(x, y, c)) * 257);
         },
         [&](int x, int y) {
             return std::uint32_t(value(x, y, 0)) << 24 | value(x, y, 1) << 16 | value(x, y, 2) << 8 |
                    alpha(x, y);
         }},
        {"8-bit grey with alpha", 4, 8,
         [&](int x, int y, int c) { return c == 1 ? alpha(x, y) : value(x, y, 0); },
         [&](int x, int y) { return std::uint32_t(value(x, y, 0)) * 0x01010100u | alpha(x, y); }},
        {"16-bit grey with alpha", 4, 16,
         [&](int x, int y, int c) {
             return static_cast<std::uint16_t>((c == 1 ? alpha(x, y) : value(x, y, 0)) * 257);
         },
         [&](int x, int y) { return std::uint32_t(value(x, y, 0)) * 0x01010100u | alpha(x, y); }},
        {"2-bit grey", 0, 2, [&](int x, int, int) { return static_cast<std::uint16_t>(x % 4); },
         [&](int x, int) { return std::uint32_t(x % 4 * 85) * 0x01010100u | 255; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded seen = decode(write("unusual.png", pngBytes(32, 16, c.colourType, c.depth, c.sample)));
        const Decoded copy =
            decode(write("copy.png", pngBytes(32, 16, 6, 8, [&](int x, int y, int ch) {
                             return static_cast<std::uint16_t>(c.rgba8(x, y) >> (24 - 8 * ch) & 0xFF);
                         })));
        ASSERT_TRUE(seen.made) << seen.problem;
        ASSERT_TRUE(copy.made) << copy.problem;
        EXPECT_TRUE(sameColours(seen.picture, copy.picture, 0));
    }
}

// Inks as a printer counts them (0 no ink); their RGB copy is what they print on white.
TEST_F(PictureDecoding, CmykJpegsShowTheColoursOfTheirRgbCopyWithAndWithoutTheAdobeMarker)
{
    // Blocks of 16 x 16 of one ink each, so that compression leaves their middles alone.
    const std::uint32_t inks[] = {0x00000000, 0xFF000000, 0x00FF0000, 0x0000FF00,
                                  0x000000FF, 0x20408010, 0x80200040, 0x10102080};
    auto inkAt = [&](int x, int y) { return inks[(x / 16 + y / 16 * 4) % 8]; };
    auto printed = [&](int x, int y) {
        const std::uint32_t ink = inkAt(x, y);
        const int k = 255 - static_cast<int>(ink & 0xFF);
        auto channel = [&](int shift) {
            return static_cast<std::uint8_t>((255 - static_cast<int>(ink >> shift & 0xFF)) * k / 255);
        };
        return Rgb{channel(24), channel(16), channel(8)};
    };
    const Decoded copy = decode(write("copy.jpg", jpegBytes(64, 32, printed, 0, 95)));
    ASSERT_TRUE(copy.made) << copy.problem;
    for (const bool adobe : {true, false}) {
        SCOPED_TRACE(adobe ? "with the Adobe marker, stored inverted" : "without it, stored as they are");
        const Decoded seen = decode(write("cmyk.jpg", cmykJpegBytes(64, 32, inkAt, adobe)));
        ASSERT_TRUE(seen.made) << seen.problem;
        for (int y = 8; y < 32; y += 16)
            for (int x = 8; x < 64; x += 16) {
                SCOPED_TRACE(testing::Message() << "block at (" << x << ", " << y << ")");
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(seen.picture.at(x, y)[c], copy.picture.at(x, y)[c], 6);
            }
    }
}

// libtiff hands out colour premultiplied by alpha and grey as it is stored; the card needs
// both straight, as PNG gives them.
TEST_F(PictureDecoding, TiffsWithAlphaShowTheColoursOfTheirRgbaPngCopy)
{
    auto sample = [](int x, int y, int c) {
        return static_cast<std::uint8_t>(c == 3 ? 255 - y * 16 : x * 8 + c * 5);
    };
    const Decoded copy = decode(write("copy.png", pngBytes(32, 8, 6, 8, sample)));
    ASSERT_TRUE(copy.made) << copy.problem;
    for (const int channels : {2, 4}) {
        SCOPED_TRACE(channels == 2 ? "grey with alpha" : "RGB with alpha");
        std::string samples;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 32; ++x)
                for (int c : channels == 2 ? std::vector<int>{0, 3} : std::vector<int>{0, 1, 2, 3})
                    samples.push_back(static_cast<char>(sample(x, y, channels == 2 && c == 0 ? 0 : c)));
        const Decoded seen =
            decode(write("alpha.tif", tiffBytes(tiffEntries(32, 8, channels, 8, 1), samples)));
        ASSERT_TRUE(seen.made) << seen.problem;
        RgbaImage expected = copy.picture;
        if (channels == 2)
            for (std::size_t i = 0; i < expected.pixels.size(); i += 4)
                expected.pixels[i + 1] = expected.pixels[i + 2] = expected.pixels[i];
        // Premultiplied and back loses at most a step where alpha is over half.
        EXPECT_TRUE(sameColours(seen.picture, expected, 1));
    }
}

// 50 megapixels of one grey, at one bit a pixel: 6 MB to decode into 200 MB.
std::string limitPng()
{
    return pngBytes(10000, 5000, 0, 1, [](int, int, int) { return std::uint16_t{1}; });
}

// Quitting gives up the picture being decoded and every later one. For good, so in a child.
void abandonWhileDecoding(const std::string& path)
{
    RgbaImage picture;
    std::string problem;
    bool made = true;
    std::thread decoding([&] { made = decodePicture(path, 58, &picture, &problem); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    abandonPictureDecoding();
    decoding.join();
    std::string later;
    const bool laterMade = decodePicture(path, 58, &picture, &later);
    std::fprintf(stderr, "%s, then %s\n", made ? "made" : problem.c_str(),
                 laterMade ? "made" : later.c_str());
    std::exit(made || laterMade ? 1 : 0);
}

TEST_F(PictureDecoding, QuittingAbandonsTheDecodingInHandAndEveryLaterOne)
{
    const std::string path = write("big.png", limitPng());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(abandonWhileDecoding(path), testing::ExitedWithCode(0), "abandoned, then abandoned");
}

} // namespace
