// JPEG files made by the tests and the benchmarks: photos of known colours, optionally with
// the EXIF orientation a camera writes.
#pragma once

#include "support/FixtureTree.h"

#include <functional>
#include <string>

// How a test JPEG is encoded. The defaults are a baseline RGB photo.
struct JpegEncoding {
    int quality = 90;
    bool cmyk = false;        // four samples a pixel, cyan, magenta, yellow and black
    bool adobeMarker = false; // with cmyk: the marker Photoshop writes, announcing inverted samples
    bool progressive = false; // libjpeg's simple progression of scans
    int orientation = 0;      // 2..8: an EXIF block carries it
};

// Encodes a JPEG of `width` x `height`; samples(x, y, out) stores the pixel's 3 samples (4 in
// CMYK) as they go into the file. `scans`, when given, receives how many scans libjpeg wrote.
std::string encodeJpeg(int width, int height, const JpegEncoding& encoding,
                       const std::function<void(int, int, unsigned char*)>& samples, int* scans = nullptr);

// Writes a JPEG of `width` x `height` whose pixel (x, y) is colour(x, y); with an orientation
// of 2..8 an EXIF block carries it, as a phone stores a photo taken on its side.
std::string jpegBytes(int width, int height, const std::function<Rgb(int, int)>& colour, int orientation = 0,
                      int quality = 90);
void writeJpeg(const std::string& path, int width, int height, const std::function<Rgb(int, int)>& colour,
               int orientation = 0);
