// Decoding the pictures of own sets: any file the player puts in a set's folder, checked
// before it is decoded, turned upright and made into a card face.
#pragma once

#include "game/model/FacePixels.h"

#include <cstdint>
#include <string>

// What tells one version of a picture file from another: its size and modification time,
// and what a hand cannot put back (the file's inode and the time of its last change), so that
// bytes replaced under the same size and time still tell.
struct PictureStamp {
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t inode = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
};

struct stat;
// The stamp of the file `info` describes.
PictureStamp stampOf(const struct stat& info);

// Reads and decodes one picture file into straight RGBA, turned upright by its EXIF
// orientation. A JPEG is decoded at 1/2, 1/4 or 1/8 of its size when that still leaves a
// square of `neededSide`. False with a description in `problem` (without the file's name)
// when the file cannot be used; nothing is decoded past the size and pixel limits, and no
// decoding runs past its time budget. `stamp`, when given, is filled from the very file that was
// read, so that what is kept of it is told apart from a later version. Safe to call from
// several threads at once; never throws.
bool decodePicture(const std::string& path, int neededSide, RgbaImage* picture, std::string* problem,
                   PictureStamp* stamp = nullptr);

// What can be told of a picture file without decoding it: that it is a plain file within the
// size limit, of a format the game reads by its first bytes. False with the problem, worded as
// decodePicture words it, when it is not. Reads a few bytes; never throws.
bool checkPictureFile(const std::string& path, std::string* problem);

// For quitting: every decoding in progress gives up within a tenth of a second with the
// problem "abandoned", and so does every later one at once. Safe from any thread; for good.
void abandonPictureDecoding();
// For a batch of pictures past its time: while `cut` holds, every decoding in progress gives
// up within a tenth of a second with the problem "abandoned", and every new one at once. Safe
// from any thread.
void cutPictureDecodings(bool cut);
