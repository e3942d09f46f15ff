// The face cache on disk: where it is, an entry's name and bytes, reading an entry as hostile,
// replacing one atomically, and trimming the least recently used.
#include "game/FaceCache.h"

#include "game/RecordsFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

namespace {

// The start of every entry; with the format version after it, a file of another program or of
// another version of this one never reads as a match.
constexpr char ENTRY_MAGIC[8] = {'P', 'V', 'F', 'A', 'C', 'E', '\n', '\0'};
constexpr const char* ENTRY_SUFFIX = ".face";
constexpr std::size_t ENTRY_NAME_HEX = 16;
// Temporary files begin with this; one a killed game left behind goes at the next trim once it
// is this old (a younger one may be another game's write in progress).
constexpr const char* TEMPORARY_PREFIX = ".new-";
constexpr time_t STALE_TEMPORARY_SECONDS = 60 * 60;

std::atomic<std::uint64_t> cacheLimit{FACE_CACHE_LIMIT};
std::atomic<bool> keptSinceTrim{false};

std::string cacheHome()
{
    // XDG's base directories ignore a relative XDG_CACHE_HOME.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/')
        return cache;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.cache";
    return {};
}

template <typename Number> void appendNumber(std::string* bytes, Number value)
{
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes->append(raw, sizeof value);
}

// Everything an entry is made from, in the order the entry holds it: the magic, the face format
// (version, kind and tile side), the picture's stamp and its path. The pixels follow.
std::string entryHead(const FaceKey& key)
{
    std::string head(ENTRY_MAGIC, sizeof ENTRY_MAGIC);
    appendNumber(&head, FACE_FORMAT_VERSION);
    appendNumber(&head, std::uint32_t{key.cover ? 1u : 0u});
    appendNumber(&head, std::uint32_t{CARD_TILE_SIDE});
    appendNumber(&head, key.stamp.size);
    appendNumber(&head, key.stamp.modifiedSeconds);
    appendNumber(&head, key.stamp.modifiedNanoseconds);
    appendNumber(&head, static_cast<std::uint32_t>(key.path.size()));
    head += key.path;
    return head;
}

constexpr std::size_t CARD_BYTES = static_cast<std::size_t>(CARD_TILE_SIDE) * CARD_TILE_SIDE * 4;

// 64-bit FNV-1a of the whole head: entries are told apart by it, and a collision is only a miss.
std::string entryName(const std::string& head)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : head) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    char name[ENTRY_NAME_HEX + 1];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name + std::string(ENTRY_SUFFIX);
}

bool isEntryName(const char* name)
{
    const std::size_t length = std::strlen(name);
    return length == ENTRY_NAME_HEX + std::strlen(ENTRY_SUFFIX) &&
           std::strspn(name, "0123456789abcdef") == ENTRY_NAME_HEX &&
           std::strcmp(name + ENTRY_NAME_HEX, ENTRY_SUFFIX) == 0;
}

// The entry's bytes, when the file in its place is a plain file of exactly the size an entry
// for this key has. A link, a pipe or a device put there is not opened through (and a pipe
// cannot stall the worker); nothing in the file says how much to read.
bool readEntry(const std::string& path, std::size_t size, std::string* bytes)
{
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.ok() || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) != size)
        return false;
    bytes->resize(size);
    if (!readAll(fd.get(), &(*bytes)[0], size))
        return false;
    // The mark of use that the trim goes by.
    futimens(fd.get(), nullptr);
    return true;
}

struct EntryFile {
    std::string name;
    std::uint64_t size;
    timespec modified;
};

bool olderFirst(const EntryFile& a, const EntryFile& b)
{
    if (a.modified.tv_sec != b.modified.tv_sec)
        return a.modified.tv_sec < b.modified.tv_sec;
    if (a.modified.tv_nsec != b.modified.tv_nsec)
        return a.modified.tv_nsec < b.modified.tv_nsec;
    return a.name < b.name;
}

// The entries in the folder; temporary files a killed game left behind are removed on the way.
std::vector<EntryFile> listEntries(int folder)
{
    std::vector<EntryFile> entries;
    DIR* listing = fdopendir(dup(folder));
    if (!listing)
        return entries;
    const std::time_t now = std::time(nullptr);
    while (const dirent* item = readdir(listing)) {
        struct stat info {};
        if (fstatat(folder, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (isEntryName(item->d_name))
            entries.push_back({item->d_name, static_cast<std::uint64_t>(info.st_size), info.st_mtim});
        else if (std::strncmp(item->d_name, TEMPORARY_PREFIX, std::strlen(TEMPORARY_PREFIX)) == 0 &&
                 now - info.st_mtim.tv_sec > STALE_TEMPORARY_SECONDS)
            unlinkat(folder, item->d_name, 0);
    }
    closedir(listing);
    return entries;
}

} // namespace

std::string faceCacheFolder()
{
    const std::string home = cacheHome();
    return home.empty() ? home : home + "/pairvane";
}

bool stampPicture(const std::string& path, PictureStamp* stamp)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    *stamp = {info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    return true;
}

bool findCachedFace(const FaceKey& key, RgbaImage* card)
{
    try {
        const std::string folder = faceCacheFolder();
        if (folder.empty())
            return false;
        const std::string head = entryHead(key);
        std::string bytes;
        if (!readEntry(folder + "/" + entryName(head), head.size() + CARD_BYTES, &bytes) ||
            bytes.compare(0, head.size(), head) != 0)
            return false;
        RgbaImage found(CARD_TILE_SIDE, CARD_TILE_SIDE);
        std::memcpy(found.pixels.data(), bytes.data() + head.size(), CARD_BYTES);
        *card = std::move(found);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void keepCachedFace(const FaceKey& key, const RgbaImage& card)
{
    if (card.width != CARD_TILE_SIDE || card.height != CARD_TILE_SIDE || card.pixels.size() != CARD_BYTES)
        return;
    try {
        const std::string folder = faceCacheFolder();
        if (folder.empty() || !makeFolders(folder))
            return;
        const std::string head = entryHead(key);
        std::string temporary = folder + "/" + TEMPORARY_PREFIX + "XXXXXX";
        Descriptor fd(mkostemp(&temporary[0], O_CLOEXEC));
        if (!fd.ok())
            return;
        const bool whole =
            writeAll(fd.get(), head.data(), head.size()) &&
            writeAll(fd.get(), reinterpret_cast<const char*>(card.pixels.data()), CARD_BYTES) &&
            fd.closeChecked();
        if (whole && rename(temporary.c_str(), (folder + "/" + entryName(head)).c_str()) == 0)
            keptSinceTrim = true;
        else
            unlink(temporary.c_str());
    } catch (const std::bad_alloc&) {
    }
}

void trimFaceCache()
{
    if (!keptSinceTrim.exchange(false))
        return;
    const std::string folder = faceCacheFolder();
    const Descriptor fd(folder.empty() ? -1 : open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.ok())
        return;
    try {
        std::vector<EntryFile> entries = listEntries(fd.get());
        std::uint64_t total = 0;
        for (const EntryFile& entry : entries)
            total += entry.size;
        std::sort(entries.begin(), entries.end(), olderFirst);
        for (const EntryFile& entry : entries) {
            if (total <= cacheLimit)
                break;
            if (unlinkat(fd.get(), entry.name.c_str(), 0) == 0)
                total -= entry.size;
        }
    } catch (const std::bad_alloc&) {
    }
}

void setFaceCacheLimit(std::uint64_t bytes) { cacheLimit = bytes ? bytes : FACE_CACHE_LIMIT; }
