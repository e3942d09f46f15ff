// JPEG files made by the tests and the benchmarks: photos of known colours, optionally with
// the EXIF orientation a camera writes.
#pragma once

#include "support/FixtureTree.h"

#include <functional>
#include <string>

// Writes a JPEG of `width` x `height` whose pixel (x, y) is colour(x, y); with an orientation
// of 2..8 an EXIF block carries it, as a phone stores a photo taken on its side.
std::string jpegBytes(int width, int height, const std::function<Rgb(int, int)>& colour, int orientation = 0,
                      int quality = 90);
void writeJpeg(const std::string& path, int width, int height, const std::function<Rgb(int, int)>& colour,
               int orientation = 0);
