// Picture files made by the tests, byte by byte, in every format own sets take: pictures of
// known colours for comparing decoders, pictures at and just over the size limits (cheap to
// make, however many pixels they claim), and files that lie or ask for unbounded work.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A PNG of the given colour type (0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA) and bit
// depth; sample(x, y, channel) gives each sample at that depth. Rows are compressed as they
// are made, so a picture of 50 megapixels costs no more memory than a row.
std::string pngBytes(int width, int height, int colourType, int depth,
                     const std::function<std::uint16_t(int, int, int)>& sample);

// A PNG of that size whose chunks are all sound but whose pixel data is junk.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height);

struct TiffEntry {
    std::uint16_t tag, type; // type 3 SHORT, 4 LONG
    std::uint32_t value;
};
// A TIFF of one strip holding `strip` (already compressed when `compression` is 8, deflate)
// and the entries given, in their order: a test may repeat a tag. The strip's offset and
// byte count entries are added.
std::string tiffBytes(const std::vector<TiffEntry>& entries, const std::string& strip);
// The usual entries of a picture of `samples` 8-bit (or 1-bit) samples a pixel, one strip.
std::vector<TiffEntry> tiffEntries(std::uint32_t width, std::uint32_t height, int samples, int depth,
                                   int compression);
std::string deflated(const std::string& bytes);
// `count` zero bytes deflated, without holding them all.
std::string deflatedZeros(std::uint64_t count);

// A GIF of one frame in one colour, of any size, in few bytes: each code stands for one pixel
// more than the one before, as an encoder writes a run.
std::string gifBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// The same picture with a clear code before every second pixel: each clear makes SDL_image's
// decoder empty its tables, thousands of steps for one pixel.
std::string gifOfClears(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// A 1-bit BMP in one colour.
std::string bmpBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// A lossless WebP in one colour: a few dozen bytes whatever its size (every code has one
// symbol, so the pixels take no bits at all).
std::string webpBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// A JPEG in CMYK, with or without the Adobe marker; with it the samples are stored inverted,
// as Photoshop writes them.
std::string cmykJpegBytes(int width, int height, const std::function<std::uint32_t(int, int)>& cmyk,
                          bool adobeMarker);
// A progressive JPEG whose last scan is repeated until it holds `scans` scans.
std::string jpegOfScans(int width, int height, int scans);
