// Picture decoding for own sets: the file read within its size limit, its format told by its
// signature, and the decoder of that format run under a budget of time that quitting can cut.
// JPEG, PNG, TIFF and WebP go to their own libraries, which report the size they will decode;
// GIF and BMP to SDL_image, whose way of reading their headers PictureHeaders follows.
#include "game/pictures/PictureDecoding.h"

#include "game/model/PictureHeaders.h"
#include "game/model/SetFolders.h"
#include "game/pictures/formats/PictureDecoders.h"

#include <atomic>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

std::atomic<bool> abandoned{false};
std::atomic<bool> cutShort{false};
std::atomic<std::chrono::milliseconds::rep> timeBudget{DECODING_TIME_BUDGET.count()};

std::chrono::nanoseconds threadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A picture file opened for reading when it is a plain file within the size limit, else -1
// with the problem. Opened without blocking, so a pipe put there in place of a picture
// cannot stall the game.
int openPictureFile(const std::string& path, struct stat* info, std::string* problem)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem = "cannot be read";
        return -1;
    }
    if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode))
        *problem = "not a plain file";
    else if (info->st_size == 0)
        *problem = "an empty file";
    else if (static_cast<std::uint64_t>(info->st_size) > MAX_PICTURE_FILE_BYTES)
        *problem = "over 64 MB, too big to decode safely";
    else
        return fd;
    close(fd);
    return -1;
}

// Up to bytes->size() bytes from the start of the file; false when nothing could be read.
bool readUpTo(int fd, std::vector<std::uint8_t>* bytes, std::string* problem)
{
    std::size_t done = 0;
    while (done < bytes->size()) {
        const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes->resize(done);
    if (done == 0)
        *problem = "cannot be read";
    return done > 0;
}

// The whole file, read only when openPictureFile lets it.
bool readPictureFile(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* problem,
                     PictureStamp* stamp)
{
    struct stat info {};
    const int fd = openPictureFile(path, &info, problem);
    if (fd < 0)
        return false;
    if (stamp)
        *stamp = stampOf(info);
    bytes->resize(static_cast<std::size_t>(info.st_size));
    const bool ok = readUpTo(fd, bytes, problem);
    close(fd);
    return ok;
}

bool decodeFormat(const std::vector<std::uint8_t>& bytes, int neededSide, RgbaImage* picture,
                  std::string* problem)
{
    const DecodingBudget budget;
    switch (pictureFormatOf(bytes.data(), bytes.size())) {
    case PictureFormat::Jpeg: {
        int orientation = 1;
        if (!decodeJpeg(bytes, neededSide, budget, picture, &orientation, problem))
            return false;
        *picture = turnUpright(*picture, orientation);
        return true;
    }
    case PictureFormat::Png: return decodePng(bytes, budget, picture, problem);
    case PictureFormat::Tiff: return decodeTiff(bytes, budget, picture, problem);
    case PictureFormat::Webp: return decodeWebp(bytes, budget, picture, problem);
    case PictureFormat::Gif:
    case PictureFormat::Bmp: return decodeWithSdlImage(bytes, budget, picture, problem);
    case PictureFormat::Unknown: break;
    }
    *problem = "not a picture the game can read";
    return false;
}

} // namespace

PictureStamp stampOf(const struct stat& info)
{
    return {info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec,
            info.st_ino,  info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}

void setDecodingTimeBudget(std::chrono::milliseconds budget) { timeBudget = budget.count(); }

DecodingBudget::DecodingBudget() : deadline_(threadTime() + std::chrono::milliseconds(timeBudget.load())) {}

const char* DecodingBudget::stop() const
{
    if (abandoned.load(std::memory_order_relaxed) || cutShort.load(std::memory_order_relaxed))
        return "abandoned";
    if (threadTime() > deadline_)
        return "still not decoded after 2 seconds, too slow to decode safely";
    return nullptr;
}

bool withinPixelLimit(std::uint64_t width, std::uint64_t height, std::string* problem)
{
    if (width * height <= MAX_PICTURE_PIXELS)
        return true;
    *problem = std::to_string(width) + " x " + std::to_string(height) +
               " pixels, over 50 megapixels, too big to decode safely";
    return false;
}

bool makePicture(int width, int height, RgbaImage* picture, std::string* problem)
{
    try {
        *picture = RgbaImage(width, height);
        return true;
    } catch (const std::bad_alloc&) {
        *problem = "not enough memory to decode it";
        return false;
    }
}

void abandonPictureDecoding() { abandoned = true; }

void cutPictureDecodings(bool cut) { cutShort = cut; }

bool decodePicture(const std::string& path, int neededSide, RgbaImage* picture, std::string* problem,
                   PictureStamp* stamp)
{
    // A failed allocation anywhere on the way (the file's bytes, turning it upright) refuses
    // this picture only; the decoders free what their libraries hold before they return.
    try {
        if (abandoned || cutShort) {
            *problem = "abandoned";
            return false;
        }
        std::vector<std::uint8_t> bytes;
        return readPictureFile(path, &bytes, problem, stamp) &&
               decodeFormat(bytes, neededSide, picture, problem);
    } catch (const std::bad_alloc&) {
        *picture = RgbaImage();
        *problem = "not enough memory to decode it";
        return false;
    }
}

bool checkPictureFile(const std::string& path, std::string* problem)
{
    struct stat info {};
    const int fd = openPictureFile(path, &info, problem);
    if (fd < 0)
        return false;
    // Enough for every signature pictureFormatOf knows.
    std::vector<std::uint8_t> start(16);
    bool ok = readUpTo(fd, &start, problem);
    close(fd);
    if (ok && pictureFormatOf(start.data(), start.size()) == PictureFormat::Unknown) {
        *problem = "not a picture the game can read";
        ok = false;
    }
    return ok;
}
