// Picture decoding for own sets: JPEG through libjpeg (scaled while decoding, EXIF orientation
// through libexif), PNG through libpng, the other formats through SDL_image, every one sized
// up before decoding.
#include "game/PictureDecoding.h"

#include "game/model/PictureHeaders.h"
#include "game/model/SetFolders.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string pixelCount(std::uint64_t width, std::uint64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// The whole file, read only when it is a plain file within the size limit. Opened without
// blocking, so a pipe put there in place of a picture cannot stall the game.
bool readPictureFile(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* problem)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem = "cannot be read";
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) {
        *problem = "not a plain file";
    } else if (info.st_size == 0) {
        *problem = "an empty file";
        ok = false;
    } else if (static_cast<std::uint64_t>(info.st_size) > MAX_PICTURE_FILE_BYTES) {
        *problem = "over 64 MB, too big to decode safely";
        ok = false;
    }
    if (ok) {
        bytes->resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        bytes->resize(done);
        if (done == 0) {
            *problem = "cannot be read";
            ok = false;
        }
    }
    close(fd);
    return ok;
}

int exifOrientation(jpeg_saved_marker_ptr markers)
{
    for (jpeg_saved_marker_ptr marker = markers; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1 || marker->data_length < 6 ||
            std::memcmp(marker->data, "Exif\0\0", 6) != 0)
            continue;
        ExifData* exif = exif_data_new_from_data(marker->data, marker->data_length);
        if (!exif)
            continue;
        int orientation = 1;
        ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION);
        if (entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data &&
            entry->size >= 2)
            orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
        exif_data_unref(exif);
        return orientation;
    }
    return 1;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool cut;
    char message[JMSG_LENGTH_MAX];
};

void failJpeg(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are not printed; the one that matters, a file that ends too early, is noted.
void noteJpegWarning(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegErrors*>(info->err)->cut = true;
}

// Kept apart from anything with a destructor: a decoding error leaves it through longjmp.
bool decodeJpeg(const std::vector<std::uint8_t>& bytes, int neededSide, RgbaImage* picture, int* orientation,
                std::string* problem)
{
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failJpeg;
    errors.manager.emit_message = noteJpegWarning;
    std::uint8_t* volatile pixels = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(pixels);
        *problem = std::string("cannot be decoded (") + errors.message + ")";
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    const std::uint64_t width = info.image_width;
    const std::uint64_t height = info.image_height;
    if (width * height > MAX_PICTURE_PIXELS) {
        jpeg_destroy_decompress(&info);
        *problem = pixelCount(width, height) + ", over 50 megapixels, too big to decode safely";
        return false;
    }
    *orientation = exifOrientation(info.marker_list);
    // The decoder scales by 1/2, 1/4 or 1/8 in its transform, far cheaper than decoding it all.
    unsigned scale = 8;
    while (scale > 1 && std::min(width, height) / scale < static_cast<std::uint64_t>(neededSide))
        scale /= 2;
    info.scale_num = 1;
    info.scale_denom = scale;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 4;
    pixels = static_cast<std::uint8_t*>(std::malloc(rowBytes * info.output_height));
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        *problem = "not enough memory to decode it";
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const int w = static_cast<int>(info.output_width);
    const int h = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    if (errors.cut) {
        std::free(pixels);
        *problem = "cut short: the file ends before the picture does";
        return false;
    }
    *picture = RgbaImage(w, h);
    std::uint8_t* out = picture->pixels.data();
    const std::uint8_t* in = pixels;
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i, in += 4, out += 4) {
        if (cmyk) {
            // Photoshop writes its CMYK JPEGs inverted, and so do nearly all others.
            out[0] = static_cast<std::uint8_t>(in[0] * in[3] / 255);
            out[1] = static_cast<std::uint8_t>(in[1] * in[3] / 255);
            out[2] = static_cast<std::uint8_t>(in[2] * in[3] / 255);
            out[3] = 255;
        } else {
            std::copy_n(in, 4, out);
        }
    }
    std::free(pixels);
    return true;
}

// PNG through libpng's own simple reader: SDL_image's use of libpng writes libpng's
// complaints about a damaged file to standard error, beside the game's one line.
bool decodePng(const std::vector<std::uint8_t>& bytes, RgbaImage* picture, std::string* problem)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        *problem = std::string("cannot be decoded (") + image.message + ")";
        return false;
    }
    if (static_cast<std::uint64_t>(image.width) * image.height > MAX_PICTURE_PIXELS) {
        *problem = pixelCount(image.width, image.height) + ", over 50 megapixels, too big to decode safely";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    *picture = RgbaImage(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, picture->pixels.data(), 0, nullptr)) {
        *problem = std::string("cannot be decoded (") + image.message + ")";
        *picture = RgbaImage();
        return false;
    }
    return true;
}

// SDL_image keeps its error text and its loaded libraries in globals: one picture at a time.
std::mutex sdlImageLock;

bool decodeWithSdlImage(const std::vector<std::uint8_t>& bytes, RgbaImage* picture, std::string* problem)
{
    std::lock_guard<std::mutex> hold(sdlImageLock);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        *problem = std::string("cannot be decoded (") + IMG_GetError() + ")";
        return false;
    }
    *picture = RgbaImage(decoded->w, decoded->h);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceFrom(picture->pixels.data(), decoded->w, decoded->h, 32, decoded->w * 4,
                                 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    bool ok = target != nullptr;
    if (ok) {
        // Copied, not blended: the picture's own alpha goes along, and a transparent colour
        // leaves its pixels clear.
        SDL_SetAlpha(decoded, 0, SDL_ALPHA_OPAQUE);
        ok = SDL_BlitSurface(decoded, nullptr, target, nullptr) == 0;
        SDL_FreeSurface(target);
    }
    SDL_FreeSurface(decoded);
    if (!ok)
        *problem = std::string("cannot be converted (") + SDL_GetError() + ")";
    return ok;
}

} // namespace

bool decodePicture(const std::string& path, int neededSide, RgbaImage* picture, std::string* problem)
{
    std::vector<std::uint8_t> bytes;
    if (!readPictureFile(path, &bytes, problem))
        return false;
    const PictureFormat format = pictureFormatOf(bytes.data(), bytes.size());
    if (format == PictureFormat::Unknown) {
        *problem = "not a picture the game can read";
        return false;
    }
    if (format == PictureFormat::Jpeg) {
        int orientation = 1;
        if (!decodeJpeg(bytes, neededSide, picture, &orientation, problem))
            return false;
        *picture = turnUpright(*picture, orientation);
        return true;
    }
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    if (!readPictureSize(bytes.data(), bytes.size(), &width, &height)) {
        *problem = "cut short or damaged: its size cannot be read";
        return false;
    }
    if (width * height > MAX_PICTURE_PIXELS) {
        *problem = pixelCount(width, height) + ", over 50 megapixels, too big to decode safely";
        return false;
    }
    if (format == PictureFormat::Png)
        return decodePng(bytes, picture, problem);
    if (format == PictureFormat::Tiff) {
        // libtiff would write its own lines about a damaged file; the game writes one.
        std::lock_guard<std::mutex> hold(sdlImageLock);
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    }
    return decodeWithSdlImage(bytes, picture, problem);
}
