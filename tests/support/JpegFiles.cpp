// Writing JPEG files through libjpeg, with an EXIF orientation block when asked.
#include "support/JpegFiles.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <vector>

// Follows libjpeg's fixed order: settings, start, extra markers, rows, finish. The standard error
// manager prints a message and exits the process on a fatal error, so there is no failure to
// return.
std::string encodeJpeg(int width, int height, const JpegEncoding& encoding,
                       const std::function<void(int, int, unsigned char*)>& samples, int* scans)
{
    const int components = encoding.cmyk ? 4 : 3;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself and leaves it to the caller, hence the
    // free below. Pointer and size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = encoding.cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so that has to be set first.
    jpeg_set_defaults(&info);
    if (encoding.cmyk) {
        // jpeg_set_colorspace sets write_Adobe_marker itself, so the wanted value must be assigned
        // after it.
        jpeg_set_colorspace(&info, JCS_CMYK);
        info.write_Adobe_marker = encoding.adobeMarker ? TRUE : FALSE;
    }
    jpeg_set_quality(&info, encoding.quality, TRUE);
    if (encoding.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // An extra marker may be written only between jpeg_start_compress and the first row.
    // Orientations outside 2..8 get no block at all.
    if (encoding.orientation >= 2 && encoding.orientation <= 8) {
        // Exif header, a big-endian TIFF header, one directory holding the orientation.
        const unsigned char turn = static_cast<unsigned char>(encoding.orientation);
        // The entry is tag 0x0112, type 3 (16 bits), count 1; the value fills the first half of
        // its four bytes, so orientation 6 reads 0, 6, 0, 0.
        const unsigned char exif[] = {'E',  'x',  'i', 'f', 0, 0, 'M', 'M', 0, 42,   0, 0, 0, 8, 0, 1,
                                      0x01, 0x12, 0,   3,   0, 0, 0,   1,   0, turn, 0, 0, 0, 0, 0, 0};
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif, sizeof exif);
    }
    // One buffer serves every row, so `samples` must store all components of each pixel or the
    // previous row shows through.
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            samples(x, y, row.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(components));
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    if (scans)
        *scans = info.num_scans;
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::string jpegBytes(int width, int height, const std::function<Rgb(int, int)>& colour, int orientation,
                      int quality)
{
    JpegEncoding encoding;
    encoding.quality = quality;
    encoding.orientation = orientation;
    // JPEG is lossy: the decoded colours come close to these but need not equal them.
    return encodeJpeg(width, height, encoding, [&](int x, int y, unsigned char* out) {
        const Rgb c = colour(x, y);
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
    });
}

void writeJpeg(const std::string& path, int width, int height, const std::function<Rgb(int, int)>& colour,
               int orientation)
{
    writeFile(path, jpegBytes(width, height, colour, orientation));
}
