// JPEG through libjpeg: the size as libjpeg reads it from the header, decoded at a fraction
// of it in the decoder's own transform, its scans counted and its memory bounded, the EXIF
// orientation through libexif, CMYK turned into RGB by what its Adobe marker says.
#include "game/pictures/formats/PictureDecoders.h"

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <libexif/exif-data.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace {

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

// Everything libjpeg's hooks reach, through client_data. Kept apart from anything with a
// destructor: an error leaves the decoding functions through longjmp.
struct JpegDecoding {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    const DecodingBudget* budget;
    const char* refusal; // set when the budget or the scan count stopped the decoding
    bool cut;
    char message[JMSG_LENGTH_MAX];
};

JpegDecoding& decodingOf(j_common_ptr info) { return *static_cast<JpegDecoding*>(info->client_data); }

void failJpeg(j_common_ptr info)
{
    JpegDecoding& d = decodingOf(info);
    // Past MAX_JPEG_MEMORY libjpeg asks for a backing store it does not have.
    if (info->err->msg_code == JERR_NO_BACKING_STORE)
        d.refusal = "needs over 384 MB to decode, too big to decode safely";
    else if (info->err->msg_code == JERR_OUT_OF_MEMORY)
        d.refusal = "not enough memory to decode it";
    (*info->err->format_message)(info, d.message);
    std::longjmp(d.jump, 1);
}

// Warnings are not printed; the one that matters, a file that ends too early, is noted.
void noteJpegWarning(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        decodingOf(info).cut = true;
}

// libjpeg calls this between rows and, while it takes in a progressive file's scans, between
// parts of each scan.
void checkJpegProgress(j_common_ptr info)
{
    JpegDecoding& d = decodingOf(info);
    d.refusal = d.budget->stop();
    if (!d.refusal && d.info.input_scan_number > MAX_JPEG_SCANS)
        d.refusal = "over 500 scans, more than any real JPEG holds";
    if (d.refusal)
        std::longjmp(d.jump, 1);
}

void startJpeg(JpegDecoding& d, const std::vector<std::uint8_t>& bytes, const DecodingBudget& budget)
{
    d.budget = &budget;
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = failJpeg;
    d.errors.emit_message = noteJpegWarning;
    d.progress.progress_monitor = checkJpegProgress;
    jpeg_create_decompress(&d.info);
    d.info.client_data = &d;
    d.info.progress = &d.progress;
    d.info.mem->max_memory_to_use = MAX_JPEG_MEMORY;
    jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
}

// The header read and the output size chosen; false with d.message or d.refusal set.
bool readJpegHeader(JpegDecoding& d, int neededSide)
{
    if (setjmp(d.jump))
        return false;
    jpeg_read_header(&d.info, TRUE);
    const unsigned smaller = std::min(d.info.image_width, d.info.image_height);
    // The decoder scales by 1/2, 1/4 or 1/8 in its transform, far cheaper than decoding it all.
    unsigned scale = 8;
    while (scale > 1 && smaller / scale < static_cast<unsigned>(neededSide))
        scale /= 2;
    d.info.scale_num = 1;
    d.info.scale_denom = scale;
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(&d.info);
    return true;
}

bool readJpegRows(JpegDecoding& d, RgbaImage* picture)
{
    if (setjmp(d.jump))
        return false;
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = picture->at(0, static_cast<int>(d.info.output_scanline));
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

// Photoshop, and every program since that writes an Adobe marker, stores CMYK inverted (255
// is no ink); without the marker, CMYK is stored as it is (0 is no ink).
void cmykToRgb(RgbaImage* picture, bool inverted)
{
    std::uint8_t* p = picture->pixels.data();
    for (std::size_t i = 0; i < picture->pixels.size(); i += 4, p += 4) {
        const int k = inverted ? p[3] : 255 - p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<std::uint8_t>(((inverted ? p[c] : 255 - p[c]) * k + 127) / 255);
        p[3] = 255;
    }
}

} // namespace

bool decodeJpeg(const std::vector<std::uint8_t>& bytes, int neededSide, const DecodingBudget& budget,
                RgbaImage* picture, int* orientation, std::string* problem)
{
    JpegDecoding d{};
    startJpeg(d, bytes, budget);
    bool ok = readJpegHeader(d, neededSide);
    if (ok) {
        if (!withinPixelLimit(d.info.image_width, d.info.image_height, problem) ||
            !makePicture(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height),
                         picture, problem)) {
            jpeg_destroy_decompress(&d.info);
            return false;
        }
        *orientation = exifOrientation(d.info.marker_list);
        ok = readJpegRows(d, picture);
    }
    const bool cmyk = d.info.out_color_space == JCS_CMYK;
    const bool inverted = d.info.saw_Adobe_marker;
    jpeg_destroy_decompress(&d.info);
    if (!ok) {
        *picture = RgbaImage();
        *problem = d.refusal ? d.refusal : std::string("cannot be decoded (") + d.message + ")";
        return false;
    }
    if (d.cut) {
        *picture = RgbaImage();
        *problem = "cut short: the file ends before the picture does";
        return false;
    }
    if (cmyk)
        cmykToRgb(picture, inverted);
    return true;
}
