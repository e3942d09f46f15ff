// Finished card faces and covers kept on disk between runs, so that a picture seen before is
// not decoded again: one file an entry under $XDG_CACHE_HOME/pairvane, bounded in size.
#pragma once

#include "game/model/FacePixels.h"
#include "game/pictures/PictureDecoding.h"

#include <cstdint>
#include <string>

// Bump whenever making a face or a cover changes what it draws (a decoder's colours, the
// scaling, the card tiles): every entry made before then no longer matches and is made again.
constexpr std::uint32_t FACE_FORMAT_VERSION = 1;
// The most the entries may hold together; the least recently used go first beyond it.
constexpr std::uint64_t FACE_CACHE_LIMIT = 64ull * 1024 * 1024;

// What one entry is made from: the picture as the game names it, the stamp of the bytes that
// were decoded (their inode and change time too, so that a picture replaced under its old size
// and time is made again), and whether it is a face or a cover. The device is left out: the
// path names the place, and a stick mounted again may come back under another number.
struct FaceKey {
    std::string path;
    PictureStamp stamp;
    bool cover = false;
};

// $XDG_CACHE_HOME/pairvane (~/.cache/pairvane when that is unset, empty or relative); empty
// when neither names a place, and then nothing is kept.
std::string faceCacheFolder();

// The stamp of the picture at `path` as it is now, following links as decoding does; false
// when it cannot be told.
bool stampPicture(const std::string& path, PictureStamp* stamp);

// The card kept for `key`; false when there is none, or when what is there is not exactly an
// entry made for this key with the pixels it was kept with (a damaged, foreign or colliding
// file is simply a miss, and a file of another size is not read). A hit marks the entry as
// just used. Safe from the workers; never throws, never says anything.
bool findCachedFace(const FaceKey& key, RgbaImage* card);

// Keeps `card` for `key`, replacing any entry there at once and whole: a reader sees the old
// entry, the new one or none, never a part. A cache that cannot be written costs nothing but
// the speed-up: nothing is said. Safe from the workers, two at a time; never throws.
void keepCachedFace(const FaceKey& key, const RgbaImage& card);

// Drops the least recently used entries until the rest are within the limit, when anything was
// kept since the last trim; for the game's own thread, once after a batch of pictures. Only the
// game's own entries count and go (an entry's name, size and first bytes): other files in the
// folder are left alone, but for temporary files of ours a killed game left behind. An entry
// used "in the future" (a clock set back since) goes first.
void trimFaceCache();

// For the tests: another limit on the total (0 restores FACE_CACHE_LIMIT).
void setFaceCacheLimit(std::uint64_t bytes);
// For the tests: another face format version, as a later look of the game would have (0
// restores FACE_FORMAT_VERSION).
void setFaceFormatVersion(std::uint32_t version);
