// WebP through libwebp: the size from libwebp's own read of the header (lossy, lossless or
// extended), then decoded straight into the picture a piece of the file at a time, asking
// the budget between pieces.
#include "game/pictures/formats/PictureDecoders.h"

#include <webp/decode.h>

#include <algorithm>

namespace {

// Small enough that the budget is asked often, large enough that a photo takes few calls.
constexpr std::size_t WEBP_PIECE_BYTES = 64 * 1024;

const char* webpProblem(VP8StatusCode status)
{
    switch (status) {
    case VP8_STATUS_NOT_ENOUGH_DATA: return "cut short: the file ends before the picture does";
    case VP8_STATUS_OUT_OF_MEMORY: return "not enough memory to decode it";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "cannot be decoded (a kind of WebP the game does not read)";
    default: return "cannot be decoded (damaged WebP data)";
    }
}

} // namespace

bool decodeWebp(const std::vector<std::uint8_t>& bytes, const DecodingBudget& budget, RgbaImage* picture,
                std::string* problem)
{
    WebPBitstreamFeatures features{};
    const VP8StatusCode header = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (header != VP8_STATUS_OK) {
        *problem = webpProblem(header);
        return false;
    }
    if (!withinPixelLimit(static_cast<std::uint64_t>(features.width),
                          static_cast<std::uint64_t>(features.height), problem))
        return false;
    if (features.has_animation) {
        *problem = "an animated WebP, which the game does not read";
        return false;
    }
    if (!makePicture(features.width, features.height, picture, problem))
        return false;
    WebPIDecoder* decoder =
        WebPINewRGB(MODE_RGBA, picture->pixels.data(), picture->pixels.size(), features.width * 4);
    VP8StatusCode status = decoder ? VP8_STATUS_SUSPENDED : VP8_STATUS_OUT_OF_MEMORY;
    const char* refusal = nullptr;
    for (std::size_t given = 0; status == VP8_STATUS_SUSPENDED && given < bytes.size();) {
        if ((refusal = budget.stop()))
            break;
        given = std::min(bytes.size(), given + WEBP_PIECE_BYTES);
        // The decoder reads from the file's own bytes, which stay put: nothing is copied.
        status = WebPIUpdate(decoder, bytes.data(), given);
    }
    WebPIDelete(decoder);
    if (status == VP8_STATUS_OK)
        return true;
    *picture = RgbaImage();
    *problem =
        refusal ? refusal : webpProblem(status == VP8_STATUS_SUSPENDED ? VP8_STATUS_NOT_ENOUGH_DATA : status);
    return false;
}
