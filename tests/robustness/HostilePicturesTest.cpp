// Pictures that lie about their size or ask for unbounded work, and pictures at the very edge
// of the limits, each decoded in a child process whose address space is capped: refused with
// the line that names the limit, or decoded, never more than a few hundred MB either way.
#include "support/JpegFiles.h"
#include "support/PictureFiles.h"
#include "support/ScratchFolder.h"

#include "game/pictures/PictureDecoding.h"
#include "game/pictures/formats/PictureDecoders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a decoding may take beyond what the child had before it: the file, a picture of 50
// megapixels in RGBA (200 MB) and what the decoding library holds beside it.
constexpr std::uint64_t MEMORY_ALLOWANCE = 640ull << 20;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space up front: only the resident peak is
// judged, with room for its own bookkeeping.
constexpr bool CAP_ADDRESS_SPACE = false;
constexpr std::uint64_t RESIDENT_ALLOWANCE = 2 * MEMORY_ALLOWANCE;
#else
constexpr bool CAP_ADDRESS_SPACE = true;
constexpr std::uint64_t RESIDENT_ALLOWANCE = MEMORY_ALLOWANCE;
#endif

struct ChildDecoding {
    bool exited = false; // normally, having written its result
    std::string result;  // "made W x H" or the problem
    std::uint64_t residentPeak = 0;
};

std::uint64_t addressSpaceNow()
{
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Decodes `path` in a child whose address space may grow by `allowance` at most.
// `timeBudget` replaces the decoding's own where a test judges something else than time.
ChildDecoding decodeInChild(const std::string& path,
                            std::chrono::milliseconds timeBudget = DECODING_TIME_BUDGET,
                            std::uint64_t allowance = MEMORY_ALLOWANCE)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (CAP_ADDRESS_SPACE) {
            const rlimit cap{addressSpaceNow() + allowance, addressSpaceNow() + allowance};
            setrlimit(RLIMIT_AS, &cap);
        }
        setDecodingTimeBudget(timeBudget);
        RgbaImage picture;
        std::string problem;
        const std::string result =
            decodePicture(path, 58, &picture, &problem)
                ? "made " + std::to_string(picture.width) + " x " + std::to_string(picture.height)
                : problem;
        const bool written =
            write(channel[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    ChildDecoding decoding;
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        decoding.result.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child) {
        decoding.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        decoding.residentPeak = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
    }
    return decoding;
}

class HostilePictures : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        return folder_.write(name, bytes);
    }

private:
    ScratchFolder folder_{"pairvane-hostile"};
};

std::string overLimit(std::uint64_t width, std::uint64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) +
           " pixels, over 50 megapixels, too big to decode safely";
}

// The JPEG `jpeg` with the size in its frame header replaced: the decoder meets the new size
// before any pixel data.
std::string withJpegSize(std::string jpeg, std::uint16_t width, std::uint16_t height)
{
    const std::size_t frame = jpeg.find("\xFF\xC0");
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

// A GIF of one pixel whose first frame says it is width x height.
std::string gifFrameOf(std::uint16_t width, std::uint16_t height)
{
    std::string gif = gifBytes(1, 1, 0, 0, 0);
    const std::size_t frame = gif.find('\x2C', 13);
    gif[frame + 5] = static_cast<char>(width & 0xFF);
    gif[frame + 6] = static_cast<char>(width >> 8);
    gif[frame + 7] = static_cast<char>(height & 0xFF);
    gif[frame + 8] = static_cast<char>(height >> 8);
    return gif;
}

std::string oneColourJpeg(int width, int height)
{
    return jpegBytes(
        width, height,
        [](int, int) {
            return Rgb{90, 140, 200};
        },
        0, 50);
}

TEST_F(HostilePictures, LyingOrUnboundedPicturesAreRefusedWithTheirLineAndBoundedMemory)
{
    const std::string photo = jpegBytes(256, 256, [](int x, int y) {
        return Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                   static_cast<std::uint8_t>(x ^ y)};
    });
    const std::string png = pngBytes(64, 64, 2, 8, [](int x, int y, int c) {
        return static_cast<std::uint16_t>((x * 4 + y * 2 + c * 60) & 0xFF);
    });
    std::vector<TiffEntry> duplicated = tiffEntries(60000, 60000, 1, 8, 1);
    duplicated.push_back({256, 4, 1});
    duplicated.push_back({257, 4, 1});
    const std::string tiffStrip(4096, '\x40');
    const std::string tiff = tiffBytes(tiffEntries(64, 64, 1, 8, 1), tiffStrip);
    std::string bmpTall = bmpBytes(1, 1, 0, 0, 0);
    bmpTall.replace(22, 4, std::string("\x00\x79\x6C\xFC", 4)); // -60,000,000 rows: top down
    const std::string gif = gifBytes(64, 64, 10, 20, 30);
    const std::string webp = webpBytes(64, 64, 10, 20, 30);
    const struct {
        const char* name;
        std::string file;
        std::string problem; // the whole problem, or its start when it ends in "("
    } cases[] = {
        // name, file, problem
        {"TIFF whose size tags come twice, 60000 x 60000 first and 1 x 1 last", tiffBytes(duplicated, "\x40"),
         overLimit(60000, 60000)},
        {"deflated TIFF of a few KB holding 64 megapixels",
         tiffBytes(tiffEntries(8192, 8192, 1, 8, 8), deflatedZeros(8192ull * 8192)), overLimit(8192, 8192)},
        {"deflated TIFF of a few KB holding 268 megapixels",
         tiffBytes(tiffEntries(16384, 16384, 1, 1, 8), deflatedZeros(16384ull * 16384 / 8)),
         overLimit(16384, 16384)},
        {"progressive JPEG whose last scan repeats to 501 scans", jpegOfScans(64, 64, 501),
         "over 500 scans, more than any real JPEG holds"},
        {"JPEG whose header claims 60000 x 60000", withJpegSize(photo, 60000, 60000),
         overLimit(60000, 60000)},
        {"PNG whose header claims 60000 x 60000", pngHeaderOnly(60000, 60000), overLimit(60000, 60000)},
        {"GIF of one pixel whose first frame claims 65535 x 65535", gifFrameOf(65535, 65535),
         overLimit(65535, 65535)},
        {"BMP of 60,000,000 rows of one pixel", bmpTall, overLimit(1, 60000000)},
        {"GIF whose table is cleared before every second pixel", gifOfClears(3000, 3000, 1, 2, 3),
         "a GIF whose codes would take too long to decode safely"},
        {"WebP of 30 bytes claiming 16383 x 16383", webpBytes(16383, 16383, 1, 2, 3),
         overLimit(16383, 16383)},
        {"JPEG cut in half", photo.substr(0, photo.size() / 2),
         "cut short: the file ends before the picture does"},
        {"PNG cut in half", png.substr(0, png.size() / 2),
         "cut short: the file ends before the picture does"},
        {"TIFF cut in its strip", tiff.substr(0, tiff.size() - 2048), "cannot be decoded ("},
        {"GIF cut in its frame", gif.substr(0, gif.size() / 2),
         "cut short: the file ends before the picture does"},
        {"WebP cut in its data", webp.substr(0, webp.size() - 6),
         "cut short: the file ends before the picture does"},
        {"a PNG signature and nothing else", std::string("\x89PNG\r\n\x1a\n", 8),
         "cut short: the file ends before the picture does"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildDecoding decoding = decodeInChild(write("hostile", c.file));
        ASSERT_TRUE(decoding.exited) << decoding.result;
        if (c.problem.back() == '(')
            EXPECT_EQ(decoding.result.rfind(c.problem, 0), 0u) << decoding.result;
        else
            EXPECT_EQ(decoding.result, c.problem);
        EXPECT_LT(decoding.residentPeak, RESIDENT_ALLOWANCE);
    }
}

// Memory that cannot be had, in the game's own buffers or in a library's, refuses the picture
// with one line; nothing is thrown out of decodePicture.
TEST_F(HostilePictures, AFailedAllocationRefusesThePictureWithItsLine)
{
    if (!CAP_ADDRESS_SPACE)
        GTEST_SKIP() << "AddressSanitizer's allocator does not fail the way a capped process does";
    const std::string notEnough = "not enough memory to decode it";
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        // name, file of 9 megapixels: 36 MB in RGBA
        {"progressive JPEG, whose coefficients libjpeg holds", jpegOfScans(3000, 3000, 10)},
        {"PNG", pngBytes(3000, 3000, 0, 1, [](int, int, int) { return std::uint16_t{1}; })},
        {"TIFF", tiffBytes(tiffEntries(3000, 3000, 1, 1, 8), deflatedZeros(375ull * 3000))},
        {"GIF", gifBytes(3000, 3000, 1, 2, 3)},
        {"BMP", bmpBytes(3000, 3000, 1, 2, 3)},
        {"WebP", webpBytes(3000, 3000, 1, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildDecoding decoding =
            decodeInChild(write("tight", c.file), DECODING_TIME_BUDGET, 16ull << 20);
        ASSERT_TRUE(decoding.exited) << decoding.result;
        EXPECT_EQ(decoding.result, notEnough);
    }
}

// Every decoder asks the budget as it goes: with none left, each gives up at its first question.
TEST_F(HostilePictures, EveryFormatGivesUpWhenItsTimeIsSpent)
{
    const std::string tooSlow = "still not decoded after 2 seconds, too slow to decode safely";
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        // name, file
        {"JPEG", oneColourJpeg(640, 480)},
        {"PNG",
         pngBytes(640, 480, 0, 8, [](int x, int, int) { return static_cast<std::uint16_t>(x & 0xFF); })},
        {"TIFF", tiffBytes(tiffEntries(640, 480, 1, 8, 8), deflatedZeros(640 * 480))},
        {"GIF", gifBytes(640, 480, 1, 2, 3)},
        {"BMP", bmpBytes(640, 480, 1, 2, 3)},
        {"WebP", webpBytes(640, 480, 1, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("slow", c.file);
        // A JPEG is decoded at the fraction of its size that still covers a card: 1/8.
        EXPECT_EQ(decodeInChild(path).result,
                  std::string(c.name) == "JPEG" ? "made 80 x 60" : "made 640 x 480");
        EXPECT_EQ(decodeInChild(path, std::chrono::milliseconds(0)).result, tooSlow);
    }
}

// Exactly 50 megapixels decode, in every format; one pixel more (14041 x 3561) is refused,
// JPEG's check of its own included. The time budget is lifted: these judge only the size.
TEST_F(HostilePictures, PicturesOfExactlyTheLimitDecodeAndOnePixelMoreIsRefused)
{
    const std::chrono::milliseconds noHurry(120'000);
    const struct {
        const char* name;
        std::function<std::string(int, int)> make;
    } formats[] = {
        // name, maker of a picture of that size
        // Over the limit, JPEG's frame header is all the decoder reads: a small one's will do.
        {"JPEG",
         [](int w, int h) {
             return std::uint64_t(w) * h > 50'000'000 ? withJpegSize(oneColourJpeg(16, 16), w, h)
                                                      : oneColourJpeg(w, h);
         }},
        {"PNG",
         [](int w, int h) { return pngBytes(w, h, 0, 1, [](int, int, int) { return std::uint16_t{1}; }); }},
        {"TIFF",
         [](int w, int h) {
             return tiffBytes(tiffEntries(w, h, 1, 1, 8), deflatedZeros((w + 7ull) / 8 * h));
         }},
        {"GIF", [](int w, int h) { return gifBytes(w, h, 9, 8, 7); }},
        {"BMP", [](int w, int h) { return bmpBytes(w, h, 9, 8, 7); }},
        {"WebP", [](int w, int h) { return webpBytes(w, h, 9, 8, 7); }},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        const std::string at = write("at-limit", format.make(10000, 5000));
        const ChildDecoding atLimit = decodeInChild(at, noHurry);
        EXPECT_EQ(atLimit.result,
                  std::string(format.name) == "JPEG" ? "made 1250 x 625" : "made 10000 x 5000");
        EXPECT_LT(atLimit.residentPeak, RESIDENT_ALLOWANCE);
        const std::string over = write("over-limit", format.make(14041, 3561));
        EXPECT_EQ(decodeInChild(over, noHurry).result, overLimit(14041, 3561));
    }
}

} // namespace
