// TIFF through libtiff: the size as libtiff itself takes it from the first directory (where a
// tag comes twice, libtiff keeps the first), its allocations capped, every strip or tile read
// through a stream that asks the budget first, and its messages kept for the game's one line.
#include "game/pictures/formats/PictureDecoders.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

struct TiffStream {
    const std::vector<std::uint8_t>* bytes;
    std::uint64_t at;
    const DecodingBudget* budget;
    const char* refusal; // set when the budget stopped the decoding
    char message[256];   // libtiff's first complaint
};

TiffStream& streamOf(thandle_t handle) { return *static_cast<TiffStream*>(handle); }

tmsize_t readTiff(thandle_t handle, void* out, tmsize_t size)
{
    TiffStream& s = streamOf(handle);
    if (!s.refusal)
        s.refusal = s.budget->stop();
    if (s.refusal || size < 0)
        return -1;
    const std::uint64_t left = s.at < s.bytes->size() ? s.bytes->size() - s.at : 0;
    const std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), left);
    std::memcpy(out, s.bytes->data() + s.at, count);
    s.at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t refuseTiffWrite(thandle_t, void*, tmsize_t) { return -1; }

toff_t seekTiff(thandle_t handle, toff_t offset, int whence)
{
    TiffStream& s = streamOf(handle);
    const std::uint64_t base = whence == SEEK_CUR ? s.at : whence == SEEK_END ? s.bytes->size() : 0;
    s.at = base + offset;
    return s.at;
}

int closeTiff(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return streamOf(handle).bytes->size(); }
// Not mapped: every strip and tile then comes through readTiff, which asks the budget.
int mapNoTiff(thandle_t, void**, toff_t*) { return 0; }
void unmapNoTiff(thandle_t, void*, toff_t) {}

int keepTiffError(TIFF*, void* user, const char*, const char* format, va_list arguments)
{
    TiffStream& s = streamOf(user);
    if (!s.message[0])
        std::vsnprintf(s.message, sizeof s.message, format, arguments);
    return 1;
}

// libtiff warns about much that it decodes well (unknown tags, unsorted directories).
int ignoreTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* openTiff(TiffStream& stream)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, MAX_TIFF_ALLOCATION);
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepTiffError, &stream);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffWarning, &stream);
    TIFF* tiff = TIFFClientOpenExt("picture", "rm", &stream, readTiff, refuseTiffWrite, seekTiff, closeTiff,
                                   tiffSize, mapNoTiff, unmapNoTiff, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

// libtiff hands out colour premultiplied by alpha, whether the file stores it so or not;
// grey it hands out as the file stores it.
bool premultipliedBy(const TIFFRGBAImage& image)
{
    const bool grey =
        image.photometric == PHOTOMETRIC_MINISBLACK || image.photometric == PHOTOMETRIC_MINISWHITE;
    return image.alpha == EXTRASAMPLE_ASSOCALPHA || (image.alpha == EXTRASAMPLE_UNASSALPHA && !grey);
}

void unpremultiply(RgbaImage* picture)
{
    std::uint8_t* p = picture->pixels.data();
    for (std::size_t i = 0; i < picture->pixels.size(); i += 4, p += 4)
        if (p[3] != 0 && p[3] != 255)
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(std::min(255, (p[c] * 255 + p[3] / 2) / p[3]));
}

bool readTiffPixels(TIFF* tiff, std::uint32_t width, std::uint32_t height, RgbaImage* picture,
                    std::string* problem)
{
    char message[1024] = "";
    TIFFRGBAImage image{};
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&image, tiff, 1, message)) {
        *problem = std::string("cannot be decoded (") + message + ")";
        return false;
    }
    image.req_orientation = ORIENTATION_TOPLEFT;
    bool ok = makePicture(static_cast<int>(width), static_cast<int>(height), picture, problem);
    // Each pixel comes as one 32-bit word, red in its lowest byte: R, G, B, A in memory here.
    ok = ok && TIFFRGBAImageGet(&image, reinterpret_cast<std::uint32_t*>(picture->pixels.data()), width,
                                height) != 0;
    const bool premultiplied = premultipliedBy(image);
    TIFFRGBAImageEnd(&image);
    if (ok && premultiplied)
        unpremultiply(picture);
    return ok;
}

} // namespace

bool decodeTiff(const std::vector<std::uint8_t>& bytes, const DecodingBudget& budget, RgbaImage* picture,
                std::string* problem)
{
    TiffStream stream{&bytes, 0, &budget, nullptr, ""};
    TIFF* tiff = openTiff(stream);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool ok = tiff && TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) &&
              TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (ok && !withinPixelLimit(width, height, problem)) {
        TIFFClose(tiff);
        return false;
    }
    problem->clear();
    ok = ok && readTiffPixels(tiff, width, height, picture, problem);
    if (tiff)
        TIFFClose(tiff);
    if (ok)
        return true;
    *picture = RgbaImage();
    if (stream.refusal)
        *problem = stream.refusal;
    else if (stream.message[0])
        *problem = std::string("cannot be decoded (") + stream.message + ")";
    else if (problem->empty())
        *problem = "cannot be decoded";
    return false;
}
