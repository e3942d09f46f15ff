// What the decoders of own pictures share: the budget every decoding runs under (the game's
// wish to stop, a time limit) and the size limits, checked on the size each decoding library
// reports after reading the header and before any pixel buffer exists.
#pragma once

#include "game/model/FacePixels.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Beyond this much work a decoding is refused, whatever the file holds: no picture a player
// means to use takes this long. Counted in the decoding thread's own processor time, so a
// busy machine does not refuse a photo that an idle one decodes.
constexpr std::chrono::milliseconds DECODING_TIME_BUDGET{2000};
// More scans than any camera or program writes (they write at most a dozen or so); each scan
// can cost as much as decoding the whole picture once more.
constexpr int MAX_JPEG_SCANS = 500;
// SDL_image's GIF decoder cannot be stopped once it starts (it reads on past errors and the
// file's end to the last pixel); the steps it will take are counted first (see
// gifDecodingSteps). A real GIF takes fewer steps than it has pixels; this is about a second.
constexpr std::uint64_t MAX_GIF_STEPS = 16'000'000'000;
// What libjpeg may hold at once, for a progressive picture's coefficients above all.
constexpr long MAX_JPEG_MEMORY = 384L * 1024 * 1024;
// libtiff's largest single buffer (a strip, a tile, the picture's rows).
constexpr long MAX_TIFF_ALLOCATION = 256L * 1024 * 1024;

// The time each decoding started from now gets; DECODING_TIME_BUDGET unless a test sets it.
void setDecodingTimeBudget(std::chrono::milliseconds budget);

class DecodingBudget {
public:
    DecodingBudget();
    // Null while the decoding may go on; else why it must stop ("abandoned", or too slow).
    // Decoders ask between rows, scans or strips, so they stop within a fraction of a second.
    const char* stop() const;

private:
    std::chrono::nanoseconds deadline_; // on the decoding thread's processor clock
};

// True when width x height fits the pixel limit; else false with the problem saying so.
bool withinPixelLimit(std::uint64_t width, std::uint64_t height, std::string* problem);
// A pixel buffer of width x height, or false with the problem when memory cannot be had.
bool makePicture(int width, int height, RgbaImage* picture, std::string* problem);

// Each false with the problem (without the file's name) when the picture is refused.
bool decodeJpeg(const std::vector<std::uint8_t>& bytes, int neededSide, const DecodingBudget& budget,
                RgbaImage* picture, int* orientation, std::string* problem);
bool decodePng(const std::vector<std::uint8_t>& bytes, const DecodingBudget& budget, RgbaImage* picture,
               std::string* problem);
bool decodeTiff(const std::vector<std::uint8_t>& bytes, const DecodingBudget& budget, RgbaImage* picture,
                std::string* problem);
bool decodeWebp(const std::vector<std::uint8_t>& bytes, const DecodingBudget& budget, RgbaImage* picture,
                std::string* problem);
// GIF and BMP, through SDL_image.
bool decodeWithSdlImage(const std::vector<std::uint8_t>& bytes, const DecodingBudget& budget,
                        RgbaImage* picture, std::string* problem);
