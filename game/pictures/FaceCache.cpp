// The face cache on disk: where it is, an entry's name and bytes, reading an entry as hostile,
// replacing one atomically, and trimming the least recently used of the game's own entries.
#include "game/pictures/FaceCache.h"

#include "engine/Files.h"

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
// Temporary files are named this way; one a killed game left behind goes at the next trim once
// it is this old (a younger one may be another game's write in progress).
constexpr const char* TEMPORARY_PREFIX = ".new-";
constexpr const char* TEMPORARY_TAIL = "XXXXXX";
constexpr time_t STALE_TEMPORARY_SECONDS = 60 * 60;
// A use marked further ahead of the clock than this was marked under a clock set wrong since
// put right, or by another hand: such an entry goes first rather than stay for ever.
constexpr time_t FUTURE_SLACK_SECONDS = 24 * 60 * 60;

constexpr std::size_t CARD_BYTES = static_cast<std::size_t>(CARD_TILE_SIDE) * CARD_TILE_SIDE * 4;
constexpr std::size_t CHECKSUM_BYTES = sizeof(std::uint64_t);
// Every entry's size lies between these whatever its path (the system opens none longer than
// 4 KiB): a file with an entry's name and another size is not one of ours, whatever it holds.
constexpr std::uint64_t SHORTEST_ENTRY = sizeof ENTRY_MAGIC + CARD_BYTES;
constexpr std::uint64_t LONGEST_ENTRY = 64 * 1024 + CHECKSUM_BYTES + CARD_BYTES;

std::atomic<std::uint64_t> cacheLimit{FACE_CACHE_LIMIT};
std::atomic<std::uint32_t> faceFormatVersion{FACE_FORMAT_VERSION};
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
// (version, kind and tile side), the picture's stamp and its path. The checksum of the pixels
// and the pixels follow.
std::string entryHead(const FaceKey& key)
{
    std::string head(ENTRY_MAGIC, sizeof ENTRY_MAGIC);
    appendNumber(&head, faceFormatVersion.load());
    appendNumber(&head, std::uint32_t{key.cover ? 1u : 0u});
    appendNumber(&head, std::uint32_t{CARD_TILE_SIDE});
    appendNumber(&head, key.stamp.size);
    appendNumber(&head, key.stamp.modifiedSeconds);
    appendNumber(&head, key.stamp.modifiedNanoseconds);
    appendNumber(&head, key.stamp.inode);
    appendNumber(&head, key.stamp.changedSeconds);
    appendNumber(&head, key.stamp.changedNanoseconds);
    appendNumber(&head, static_cast<std::uint32_t>(key.path.size()));
    head += key.path;
    return head;
}

// 64-bit FNV-1a: any one byte changed always changes it, which is what damage on a disk does.
std::uint64_t checksumOf(const char* bytes, std::size_t size)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The checksum of the whole head: entries are told apart by it, and a collision is only a miss.
std::string entryName(const std::string& head)
{
    char name[ENTRY_NAME_HEX + 1];
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(checksumOf(head.data(), head.size())));
    return name + std::string(ENTRY_SUFFIX);
}

bool isEntryName(const char* name)
{
    const std::size_t length = std::strlen(name);
    return length == ENTRY_NAME_HEX + std::strlen(ENTRY_SUFFIX) &&
           std::strspn(name, "0123456789abcdef") == ENTRY_NAME_HEX &&
           std::strcmp(name + ENTRY_NAME_HEX, ENTRY_SUFFIX) == 0;
}

bool isTemporaryName(const char* name)
{
    const std::size_t prefix = std::strlen(TEMPORARY_PREFIX);
    return std::strncmp(name, TEMPORARY_PREFIX, prefix) == 0 &&
           std::strlen(name) == prefix + std::strlen(TEMPORARY_TAIL);
}

// The entry's bytes, when the file in its place is a plain file of exactly the size an entry
// for this key has: its size is told before anything is read, so a file of gigabytes costs
// no more than a missing one. A link, a pipe or a device put there is not opened through (and
// a pipe cannot stall the worker); nothing in the file says how much to read.
bool readEntry(const std::string& path, std::size_t size, std::string* bytes)
{
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.ok() || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) != size)
        return false;
    bytes->resize(size);
    return readAll(fd.get(), &(*bytes)[0], size);
}

// The kept card in `bytes` when they are the entry of the key whose head is `head` and its
// pixels are those it was kept with.
bool cardOfEntry(const std::string& bytes, const std::string& head, RgbaImage* card)
{
    if (bytes.size() != head.size() + CHECKSUM_BYTES + CARD_BYTES || bytes.compare(0, head.size(), head) != 0)
        return false;
    const char* pixels = bytes.data() + head.size() + CHECKSUM_BYTES;
    std::uint64_t kept = 0;
    std::memcpy(&kept, bytes.data() + head.size(), sizeof kept);
    if (kept != checksumOf(pixels, CARD_BYTES))
        return false;
    RgbaImage found(CARD_TILE_SIDE, CARD_TILE_SIDE);
    std::memcpy(found.pixels.data(), pixels, CARD_BYTES);
    *card = std::move(found);
    return true;
}

struct EntryFile {
    std::string name;
    std::uint64_t size;
    timespec modified;
};

// Least recently used first; a use marked in the future comes before all.
bool usedBefore(const EntryFile& a, const EntryFile& b, std::time_t now)
{
    const bool aAhead = a.modified.tv_sec > now + FUTURE_SLACK_SECONDS;
    const bool bAhead = b.modified.tv_sec > now + FUTURE_SLACK_SECONDS;
    if (aAhead != bAhead)
        return aAhead;
    if (a.modified.tv_sec != b.modified.tv_sec)
        return a.modified.tv_sec < b.modified.tv_sec;
    if (a.modified.tv_nsec != b.modified.tv_nsec)
        return a.modified.tv_nsec < b.modified.tv_nsec;
    return a.name < b.name;
}

std::uint64_t totalOf(const std::vector<EntryFile>& entries)
{
    std::uint64_t total = 0;
    for (const EntryFile& entry : entries)
        total += entry.size;
    return total;
}

// The files in the folder that may be entries by their name and size; temporary files a
// killed game left behind are removed on the way. Every other file is left alone: another
// program may keep it there.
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
        const auto size = static_cast<std::uint64_t>(info.st_size);
        if (isEntryName(item->d_name) && size >= SHORTEST_ENTRY && size <= LONGEST_ENTRY)
            entries.push_back({item->d_name, size, info.st_mtim});
        else if (isTemporaryName(item->d_name) && now - info.st_mtim.tv_sec > STALE_TEMPORARY_SECONDS)
            unlinkat(folder, item->d_name, 0);
    }
    closedir(listing);
    return entries;
}

bool beginsAsEntry(int folder, const std::string& name)
{
    const Descriptor fd(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    char start[sizeof ENTRY_MAGIC];
    return fd.ok() && readAll(fd.get(), start, sizeof start) &&
           std::memcmp(start, ENTRY_MAGIC, sizeof start) == 0;
}

// Only the files that begin as entries (of any version of the game) count: read only when the
// names and sizes alone are over the limit, so that a trim with nothing to drop opens nothing.
void keepOnlyEntries(int folder, std::vector<EntryFile>* entries)
{
    entries->erase(
        std::remove_if(entries->begin(), entries->end(),
                       [folder](const EntryFile& entry) { return !beginsAsEntry(folder, entry.name); }),
        entries->end());
}

void dropLeastRecentlyUsed(int folder, std::vector<EntryFile> entries, std::uint64_t limit)
{
    std::uint64_t total = totalOf(entries);
    const std::time_t now = std::time(nullptr);
    std::sort(entries.begin(), entries.end(),
              [now](const EntryFile& a, const EntryFile& b) { return usedBefore(a, b, now); });
    for (const EntryFile& entry : entries) {
        if (total <= limit)
            break;
        if (unlinkat(folder, entry.name.c_str(), 0) == 0)
            total -= entry.size;
    }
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
    *stamp = stampOf(info);
    return true;
}

bool findCachedFace(const FaceKey& key, RgbaImage* card)
{
    try {
        const std::string folder = faceCacheFolder();
        if (folder.empty())
            return false;
        const std::string head = entryHead(key);
        const std::string path = folder + "/" + entryName(head);
        std::string bytes;
        if (!readEntry(path, head.size() + CHECKSUM_BYTES + CARD_BYTES, &bytes) ||
            !cardOfEntry(bytes, head, card))
            return false;
        // The mark of use that the trim goes by.
        utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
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
        const char* pixels = reinterpret_cast<const char*>(card.pixels.data());
        const std::uint64_t checksum = checksumOf(pixels, CARD_BYTES);
        const bool whole = writeAll(fd.get(), head.data(), head.size()) &&
                           writeAll(fd.get(), reinterpret_cast<const char*>(&checksum), sizeof checksum) &&
                           writeAll(fd.get(), pixels, CARD_BYTES) && fd.closeChecked();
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
        if (totalOf(entries) <= cacheLimit)
            return;
        keepOnlyEntries(fd.get(), &entries);
        dropLeastRecentlyUsed(fd.get(), std::move(entries), cacheLimit);
    } catch (const std::bad_alloc&) {
    }
}

void setFaceCacheLimit(std::uint64_t bytes) { cacheLimit = bytes ? bytes : FACE_CACHE_LIMIT; }

void setFaceFormatVersion(std::uint32_t version)
{
    faceFormatVersion = version ? version : FACE_FORMAT_VERSION;
}
