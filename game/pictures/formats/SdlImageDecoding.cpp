// GIF and BMP through SDL_image, from memory through a stream that asks the budget
// before every read, so a decoder that reads as it goes stops when the budget does.
#include "game/pictures/formats/PictureDecoders.h"

#include "game/model/PictureHeaders.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>

namespace {

// SDL_image keeps its error text and its loaded libraries in globals: one picture at a time,
// so the stream's state can be plain globals under the same lock.
std::mutex sdlImageLock;
const DecodingBudget* streamBudget = nullptr;
const char* streamRefusal = nullptr;
std::size_t streamSize = 0;
bool streamCut = false; // a read asked for more than the file holds
int(SDLCALL* readMemory)(SDL_RWops*, void*, int, int) = nullptr;

int SDLCALL readWithinBudget(SDL_RWops* stream, void* out, int size, int count)
{
    if (!streamRefusal)
        streamRefusal = streamBudget->stop();
    if (streamRefusal) {
        SDL_SetError("%s", streamRefusal);
        return -1;
    }
    const int at = stream->seek(stream, 0, RW_SEEK_CUR);
    if (at >= 0 && size > 0 && count > 0 &&
        static_cast<std::uint64_t>(size) * static_cast<std::uint64_t>(count) > streamSize - at)
        streamCut = true;
    return readMemory(stream, out, size, count);
}

} // namespace

bool decodeWithSdlImage(const std::vector<std::uint8_t>& bytes, const DecodingBudget& budget,
                        RgbaImage* picture, std::string* problem)
{
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    if (!readPictureSize(bytes.data(), bytes.size(), &width, &height)) {
        *problem = "cut short or damaged: its size cannot be read";
        return false;
    }
    if (!withinPixelLimit(width, height, problem))
        return false;
    const bool gif = pictureFormatOf(bytes.data(), bytes.size()) == PictureFormat::Gif;
    if (gif) {
        const std::uint64_t steps = gifDecodingSteps(bytes.data(), bytes.size());
        if (steps == 0) {
            *problem = "cannot be decoded (its first frame holds no picture data)";
            return false;
        }
        if (steps > MAX_GIF_STEPS) {
            *problem = "a GIF whose codes would take too long to decode safely";
            return false;
        }
    }
    std::lock_guard<std::mutex> hold(sdlImageLock);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream) {
        readMemory = stream->read;
        stream->read = readWithinBudget;
    }
    streamBudget = &budget;
    streamRefusal = nullptr;
    streamSize = bytes.size();
    streamCut = false;
    // Straight to the format's own loader: the file was told by its signature already.
    SDL_Surface* decoded = stream ? (gif ? IMG_LoadGIF_RW(stream) : IMG_LoadBMP_RW(stream)) : nullptr;
    if (stream)
        SDL_RWclose(stream);
    if (!decoded) {
        *problem = streamRefusal ? streamRefusal : std::string("cannot be decoded (") + IMG_GetError() + ")";
        return false;
    }
    // SDL_image's GIF decoder makes what it can of a frame whose data ends early.
    if (streamCut) {
        SDL_FreeSurface(decoded);
        *problem = "cut short: the file ends before the picture does";
        return false;
    }
    bool ok = makePicture(decoded->w, decoded->h, picture, problem);
    SDL_Surface* target =
        ok ? SDL_CreateRGBSurfaceFrom(picture->pixels.data(), decoded->w, decoded->h, 32, decoded->w * 4,
                                      0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000)
           : nullptr;
    if (target) {
        // Copied, not blended: the picture's own alpha goes along, and a transparent colour
        // leaves its pixels clear.
        SDL_SetAlpha(decoded, 0, SDL_ALPHA_OPAQUE);
        ok = SDL_BlitSurface(decoded, nullptr, target, nullptr) == 0;
        SDL_FreeSurface(target);
        if (!ok)
            *problem = std::string("cannot be converted (") + SDL_GetError() + ")";
    } else if (ok) {
        ok = false;
        *problem = "not enough memory to decode it";
    }
    SDL_FreeSurface(decoded);
    if (!ok)
        *picture = RgbaImage();
    return ok;
}
