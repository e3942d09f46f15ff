// Picture files by their first bytes: the format by its signature, and the size of a GIF or
// BMP read the way SDL_image 1.2 reads it before it makes the surface it decodes into.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PictureFormat { Unknown, Png, Jpeg, Gif, Bmp, Webp, Tiff };

PictureFormat pictureFormatOf(const std::uint8_t* data, std::size_t size);
// Width and height of the surface SDL_image will make for a GIF (its first frame's, not the
// screen's) or a BMP; false when the header is cut or makes no sense. The other formats'
// sizes come from the library that decodes them, after it has read the header.
bool readPictureSize(const std::uint8_t* data, std::size_t size, std::uint64_t* width, std::uint64_t* height);
// What SDL_image 1.2's LZW decoder will do for a GIF's first frame, in steps: one a code, and
// 8192 each time a clear code makes it empty its two tables of 4096 entries. It goes on
// through the whole frame whatever it meets, even past the end of the file, so the only bound
// is the one taken before it starts. Zero when the frame cannot be found.
std::uint64_t gifDecodingSteps(const std::uint8_t* data, std::size_t size);
