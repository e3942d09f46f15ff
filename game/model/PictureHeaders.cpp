// Picture headers: the format by its signature, and the size of what SDL_image decodes.
#include "game/model/PictureHeaders.h"

#include <cstring>

namespace {

std::uint32_t little16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[1] << 8 | p[0]); }
std::uint32_t little32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

// Where the first frame's descriptor starts (after its 0x2C), or 0.
std::size_t gifFrameAt(const std::uint8_t* data, std::size_t size)
{
    if (size < 13)
        return 0;
    std::size_t at = 13;
    if (data[10] & 0x80)
        at += 3u << ((data[10] & 0x07) + 1);
    while (at < size) {
        const std::uint8_t block = data[at++];
        if (block == 0x2C)
            return at + 9 <= size ? at : 0;
        if (block != 0x21)
            continue;
        ++at;
        while (at < size && data[at] != 0)
            at += data[at] + 1u;
        ++at;
    }
    return 0;
}

// The codes of an LZW stream in GIF sub-blocks, least significant bit first.
class GifCodes {
public:
    GifCodes(const std::uint8_t* data, std::size_t size, std::size_t at) : data_(data), size_(size), at_(at)
    {
    }
    bool next(int bits, std::uint32_t* code)
    {
        while (held_ < bits) {
            if (left_ == 0) {
                if (at_ >= size_ || data_[at_] == 0)
                    return false;
                left_ = data_[at_++];
            }
            if (at_ >= size_)
                return false;
            pending_ |= static_cast<std::uint64_t>(data_[at_++]) << held_;
            held_ += 8;
            --left_;
        }
        *code = static_cast<std::uint32_t>(pending_ & ((1u << bits) - 1));
        pending_ >>= bits;
        held_ -= bits;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_, left_ = 0;
    std::uint64_t pending_ = 0;
    int held_ = 0;
};

// SDL_image reads the width and height as 16 bits in an OS/2 header (12 bytes) and as 32 in
// every later one; a negative height stores the rows top down.
bool bmpSize(const std::uint8_t* data, std::size_t size, std::uint64_t* width, std::uint64_t* height)
{
    if (size < 26)
        return false;
    if (little32(data + 14) == 12) {
        *width = little16(data + 18);
        *height = little16(data + 20);
    } else {
        if (size < 26 + 4)
            return false;
        *width = little32(data + 18);
        const auto rows = static_cast<std::int32_t>(little32(data + 22));
        *height = rows < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(rows))
                           : static_cast<std::uint64_t>(rows);
    }
    return *width > 0 && *height > 0;
}

} // namespace

PictureFormat pictureFormatOf(const std::uint8_t* data, std::size_t size)
{
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
        return PictureFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return PictureFormat::Gif;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return PictureFormat::Bmp;
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return PictureFormat::Webp;
    if (size >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0))
        return PictureFormat::Tiff;
    return PictureFormat::Unknown;
}

namespace {

// SDL_image decodes the first frame into a surface of that frame's size; the screen size is
// not used. Like SDL_image, bytes that start no block are passed over, and an extension is
// its label, then sub-blocks up to an empty one.
bool gifSize(const std::uint8_t* data, std::size_t size, std::uint64_t* width, std::uint64_t* height)
{
    const std::size_t frame = gifFrameAt(data, size);
    if (frame == 0)
        return false;
    *width = little16(data + frame + 4);
    *height = little16(data + frame + 6);
    return *width > 0 && *height > 0;
}

} // namespace

std::uint64_t gifDecodingSteps(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = gifFrameAt(data, size);
    if (at == 0)
        return 0;
    if (data[at + 8] & 0x80)
        at += 3u << ((data[at + 8] & 0x07) + 1);
    at += 9;
    if (at >= size || data[at] < 1 || data[at] > 11)
        return 0;
    // The decoder's own bookkeeping, step for step: the code size grows as the table fills.
    const std::uint32_t clear = 1u << data[at];
    const int firstSize = data[at] + 1;
    GifCodes codes(data, size, at + 1);
    std::uint64_t steps = 0;
    int codeSize = firstSize;
    std::uint32_t nextCode = clear + 2;
    std::uint32_t sizeLimit = 2 * clear;
    bool fresh = true;
    for (std::uint32_t code = 0; codes.next(codeSize, &code); ++steps) {
        if (fresh) {
            fresh = code == clear;
        } else if (code == clear) {
            steps += 8192;
            codeSize = firstSize;
            nextCode = clear + 2;
            sizeLimit = 2 * clear;
            if (!codes.next(codeSize, &code))
                break;
        } else if (code == clear + 1) {
            break;
        } else if (nextCode < 4096 && ++nextCode >= sizeLimit && sizeLimit < 4096) {
            sizeLimit *= 2;
            ++codeSize;
        }
    }
    return steps;
}

bool readPictureSize(const std::uint8_t* data, std::size_t size, std::uint64_t* width, std::uint64_t* height)
{
    switch (pictureFormatOf(data, size)) {
    case PictureFormat::Gif: return gifSize(data, size, width, height);
    case PictureFormat::Bmp: return bmpSize(data, size, width, height);
    default: return false;
    }
}
