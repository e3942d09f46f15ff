// A picture's size from the first bytes of its file, so that a picture too large to decode
// safely is refused before any decoder allocates for it.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PictureFormat { Unknown, Png, Jpeg, Gif, Bmp, Webp, Tiff };

PictureFormat pictureFormatOf(const std::uint8_t* data, std::size_t size);
// Width and height from the header of a PNG, GIF, BMP, WebP or TIFF file; false when the
// header is cut or makes no sense. JPEG sizes come from the JPEG decoder's own header read.
bool readPictureSize(const std::uint8_t* data, std::size_t size, std::uint64_t* width, std::uint64_t* height);
