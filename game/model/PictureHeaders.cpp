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

// SDL_image decodes the first frame into a surface of that frame's size; the screen size is
// not used. Like SDL_image, bytes that start no block are passed over.
bool gifSize(const std::uint8_t* data, std::size_t size, std::uint64_t* width, std::uint64_t* height)
{
    if (size < 13)
        return false;
    std::size_t at = 13;
    if (data[10] & 0x80)
        at += 3u << ((data[10] & 0x07) + 1);
    while (at < size) {
        const std::uint8_t block = data[at++];
        if (block == 0x2C) {
            if (at + 9 > size)
                return false;
            *width = little16(data + at + 4);
            *height = little16(data + at + 6);
            return *width > 0 && *height > 0;
        }
        if (block != 0x21)
            continue;
        // An extension: its label, then sub-blocks up to an empty one.
        ++at;
        while (at < size && data[at] != 0)
            at += data[at] + 1u;
        ++at;
    }
    return false;
}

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

bool readPictureSize(const std::uint8_t* data, std::size_t size, std::uint64_t* width, std::uint64_t* height)
{
    switch (pictureFormatOf(data, size)) {
    case PictureFormat::Gif: return gifSize(data, size, width, height);
    case PictureFormat::Bmp: return bmpSize(data, size, width, height);
    default: return false;
    }
}
