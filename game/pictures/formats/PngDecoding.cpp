// PNG through libpng: the size from libpng's own read of the header, then row by row into
// 8-bit RGBA, asking the budget before each row. Gamma is corrected only where the file
// states its own; 16-bit samples are rounded to 8 bits as an 8-bit copy of the file holds them.
#include "game/pictures/formats/PictureDecoders.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

// Everything libpng's hooks reach. Kept apart from anything with a destructor: an error
// leaves the decoding functions through longjmp.
struct PngDecoding {
    png_structp png;
    png_infop info;
    std::jmp_buf jump;
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    const DecodingBudget* budget;
    const char* refusal; // set when the budget stopped the decoding or the file ended early
    char message[256];
};

constexpr const char* CUT_SHORT = "cut short: the file ends before the picture does";
// Text, profiles and suggested palettes do nothing for a card; their compressed forms cost
// time and memory to take in.
constexpr png_byte IGNORED_CHUNKS[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf";
constexpr int IGNORED_CHUNK_COUNT = 6;
constexpr png_alloc_size_t MAX_PNG_CHUNK_BYTES = 8 * 1024 * 1024;

PngDecoding& decodingOf(png_structp png) { return *static_cast<PngDecoding*>(png_get_error_ptr(png)); }

void failPng(png_structp png, png_const_charp message)
{
    PngDecoding& d = decodingOf(png);
    std::strncpy(d.message, message, sizeof d.message - 1);
    std::longjmp(d.jump, 1);
}

// libpng's warnings would go to standard error beside the game's one line.
void ignorePngWarning(png_structp, png_const_charp) {}

void readPngBytes(png_structp png, png_bytep out, png_size_t length)
{
    PngDecoding& d = decodingOf(png);
    if (length > d.size - d.at) {
        d.refusal = CUT_SHORT;
        std::longjmp(d.jump, 1);
    }
    std::memcpy(out, d.data + d.at, length);
    d.at += length;
}

// The header, and the transformations to 8-bit RGBA; false with d.message or d.refusal set.
bool readPngHeader(PngDecoding& d, int* passes)
{
    if (setjmp(d.jump))
        return false;
    png_set_chunk_malloc_max(d.png, MAX_PNG_CHUNK_BYTES);
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, IGNORED_CHUNKS, IGNORED_CHUNK_COUNT);
    png_read_info(d.png, d.info);
    const int colour = png_get_color_type(d.png, d.info);
    const int depth = png_get_bit_depth(d.png, d.info);
    const bool transparentColour = png_get_valid(d.png, d.info, PNG_INFO_tRNS) != 0;
    if (depth == 16)
        png_set_scale_16(d.png);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(d.png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(d.png);
    if (transparentColour)
        png_set_tRNS_to_alpha(d.png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(d.png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !transparentColour)
        png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
    // A file without gAMA is shown as its numbers say, as every viewer does, whatever its depth.
    double fileGamma = 0;
    if (!png_get_valid(d.png, d.info, PNG_INFO_sRGB) && png_get_gAMA(d.png, d.info, &fileGamma) &&
        fileGamma > 0)
        png_set_gamma(d.png, PNG_DEFAULT_sRGB, fileGamma);
    *passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    return true;
}

bool readPngRows(PngDecoding& d, int passes, RgbaImage* picture)
{
    if (setjmp(d.jump))
        return false;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < picture->height; ++y) {
            if ((d.refusal = d.budget->stop()))
                return false;
            png_read_row(d.png, picture->at(0, y), nullptr);
        }
    return true;
}

} // namespace

bool decodePng(const std::vector<std::uint8_t>& bytes, const DecodingBudget& budget, RgbaImage* picture,
               std::string* problem)
{
    PngDecoding d{};
    d.data = bytes.data();
    d.size = bytes.size();
    d.budget = &budget;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, failPng, ignorePngWarning);
    d.info = d.png ? png_create_info_struct(d.png) : nullptr;
    if (!d.info) {
        png_destroy_read_struct(&d.png, nullptr, nullptr);
        *problem = "not enough memory to decode it";
        return false;
    }
    png_set_read_fn(d.png, &d, readPngBytes);
    int passes = 1;
    bool ok = readPngHeader(d, &passes);
    if (ok) {
        const png_uint_32 width = png_get_image_width(d.png, d.info);
        const png_uint_32 height = png_get_image_height(d.png, d.info);
        if (!withinPixelLimit(width, height, problem) ||
            !makePicture(static_cast<int>(width), static_cast<int>(height), picture, problem)) {
            png_destroy_read_struct(&d.png, &d.info, nullptr);
            return false;
        }
        ok = png_get_rowbytes(d.png, d.info) == static_cast<png_size_t>(width) * 4 &&
             readPngRows(d, passes, picture);
        if (!ok && !d.refusal && !d.message[0])
            std::strcpy(d.message, "an unexpected pixel format");
    }
    png_destroy_read_struct(&d.png, &d.info, nullptr);
    if (!ok) {
        *picture = RgbaImage();
        *problem = d.refusal ? d.refusal : std::string("cannot be decoded (") + d.message + ")";
    }
    return ok;
}
