// Picture headers: the format by its signature, and the size without decoding.
#include "game/model/PictureHeaders.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t big16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] << 8 | p[1]); }
std::uint32_t big32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}
std::uint32_t little16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[1] << 8 | p[0]); }
std::uint32_t little32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

bool tiffSize(const std::uint8_t* data, std::size_t size, std::uint64_t* width, std::uint64_t* height)
{
    const bool little = data[0] == 'I';
    auto read16 = [&](std::size_t at) { return little ? little16(data + at) : big16(data + at); };
    auto read32 = [&](std::size_t at) { return little ? little32(data + at) : big32(data + at); };
    const std::uint32_t directory = read32(4);
    if (directory > size || size - directory < 2)
        return false;
    const std::uint32_t count = read16(directory);
    *width = 0;
    *height = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + static_cast<std::size_t>(i) * 12;
        if (entry + 12 > size)
            return false;
        const std::uint32_t tag = read16(entry);
        const std::uint32_t type = read16(entry + 2);
        // A SHORT value sits in the first two bytes of the value field, a LONG fills it.
        const std::uint32_t value = type == 3 ? read16(entry + 8) : type == 4 ? read32(entry + 8) : 0;
        if (tag == 256)
            *width = value;
        else if (tag == 257)
            *height = value;
    }
    return *width > 0 && *height > 0;
}

// The decoder sizes its surface by the first frame, which may be larger than the screen the
// header announces: the larger of the two counts.
bool gifSize(const std::uint8_t* data, std::size_t size, std::uint64_t* width, std::uint64_t* height)
{
    if (size < 13)
        return false;
    *width = little16(data + 6);
    *height = little16(data + 8);
    std::size_t at = 13;
    if (data[10] & 0x80)
        at += 3u << ((data[10] & 0x07) + 1);
    while (at < size) {
        if (data[at] == 0x2C) {
            if (at + 9 > size)
                return false;
            *width = std::max<std::uint64_t>(*width, little16(data + at + 5));
            *height = std::max<std::uint64_t>(*height, little16(data + at + 7));
            return *width > 0 && *height > 0;
        }
        if (data[at] != 0x21 || at + 2 > size)
            return false;
        // An extension: its label, then sub-blocks up to an empty one.
        at += 2;
        while (at < size && data[at] != 0)
            at += data[at] + 1u;
        ++at;
    }
    return false;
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
    case PictureFormat::Png:
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
            return false;
        *width = big32(data + 16);
        *height = big32(data + 20);
        break;
    case PictureFormat::Gif: return gifSize(data, size, width, height);
    case PictureFormat::Bmp: {
        if (size < 26)
            return false;
        const std::uint32_t header = little32(data + 14);
        if (header == 12) {
            *width = little16(data + 18);
            *height = little16(data + 20);
        } else {
            if (size < 26 + 4)
                return false;
            *width = little32(data + 18);
            // A negative height stores the rows top down.
            const auto rows = static_cast<std::int32_t>(little32(data + 22));
            *height = rows < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(rows))
                               : static_cast<std::uint64_t>(rows);
        }
        break;
    }
    case PictureFormat::Webp:
        if (size < 30)
            return false;
        if (std::memcmp(data + 12, "VP8 ", 4) == 0) {
            *width = little16(data + 26) & 0x3FFF;
            *height = little16(data + 28) & 0x3FFF;
        } else if (std::memcmp(data + 12, "VP8L", 4) == 0) {
            const std::uint32_t bits = little32(data + 21);
            *width = (bits & 0x3FFF) + 1;
            *height = ((bits >> 14) & 0x3FFF) + 1;
        } else if (std::memcmp(data + 12, "VP8X", 4) == 0) {
            *width = (static_cast<std::uint64_t>(data[24]) | data[25] << 8 | data[26] << 16) + 1;
            *height = (static_cast<std::uint64_t>(data[27]) | data[28] << 8 | data[29] << 16) + 1;
        } else {
            return false;
        }
        break;
    case PictureFormat::Tiff:
        if (size < 8)
            return false;
        return tiffSize(data, size, width, height);
    default: return false;
    }
    return *width > 0 && *height > 0;
}
