// Decoding own pictures: every format at the edge of its limits, the colours of unusual
// encodings against their 8-bit RGB copies, and decodings cut short by the budget or by
// quitting.
#include "support/FixtureTree.h"
#include "support/PictureFiles.h"

#include "game/PictureDecoders.h"
#include "game/PictureDecoding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

class PictureDecoding : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pairvane-pictures-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { removeTree(root_); }
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = root_ + "/" + name;
        writeFile(path, bytes);
        return path;
    }

private:
    std::string root_;
};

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
