// Finding the records file, through the symbolic links in its place, and reading it.
#include "game/records/RecordsFile.h"

#include "engine/BrovikEngine.h"
#include "engine/Files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel itself follows in one path.
constexpr int MAX_LINKS = 40;

std::set<std::string> problemsSaid;
// The damaged file last said: a file that stays damaged because it cannot be written is said
// once, a file damaged anew is said again.
std::string damageSaid;
bool anyDamageSaid = false;

std::string stateHome()
{
    // XDG's base directories ignore a relative XDG_STATE_HOME.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return state;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state";
    return {};
}

// The end of the symbolic links from `path`: a file, something else, or nothing yet.
bool followLinks(std::string path, std::string* end)
{
    for (int links = 0; links <= MAX_LINKS; ++links) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *end = path;
            return true;
        }
        char target[PATH_MAX];
        const ssize_t size = readlink(path.c_str(), target, sizeof target - 1);
        if (size < 0)
            return false;
        const std::string to(target, static_cast<std::size_t>(size));
        path = to[0] == '/' ? to : path.substr(0, path.rfind('/') + 1) + to;
    }
    errno = ELOOP;
    return false;
}

void sayDamage(const RecordsPlace& place, const FileState& state)
{
    if (anyDamageSaid && damageSaid == state.bytes)
        return;
    anyDamageSaid = true;
    damageSaid = state.bytes;
    const std::string message = "Records file " + shownPath(place.path) + " is damaged at line " +
                                std::to_string(state.parsed.firstBadLine) + ": " + state.parsed.problem +
                                "; the lines that read well are kept.";
    reportError("%s", message.c_str());
}

FileState unreadable(const RecordsPlace& place, bool replaceable, const std::string& why)
{
    FileState state;
    state.exists = true;
    state.readable = false;
    state.replaceable = replaceable;
    sayRecordsProblemOnce("Cannot read the records file " + shownPath(place.path) + ": " + why + ".");
    return state;
}

} // namespace

std::string recordsFolder()
{
    const std::string home = stateHome();
    return home.empty() ? std::string() : home + "/pairvane";
}

bool findRecordsFile(const std::string& folderPath, bool make, RecordsPlace* place)
{
    if (make && !makeFolders(folderPath))
        return false;
    place->folder = Descriptor(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!place->folder.ok() || !followLinks(folderPath + "/" + RECORDS_NAME, &place->path))
        return false;
    const std::size_t slash = place->path.rfind('/');
    place->fileName = place->path.substr(slash + 1);
    const std::string fileFolder = slash == 0 ? "/" : place->path.substr(0, slash);
    place->fileFolder = Descriptor(open(fileFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return place->fileFolder.ok();
}

FileState readRecordsFile(const RecordsPlace& place)
{
    FileState state;
    // Not blocking: a FIFO in the file's place must not hang the game. The links were followed
    // already; one put in the file's place since is not.
    Descriptor file(openat(place.fileFolder.get(), place.fileName.c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.ok())
        return errno == ENOENT ? state : unreadable(place, false, std::strerror(errno));
    state.exists = true;
    struct stat info {};
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        state.replaceable = false;
        state.readable = false;
        sayRecordsProblemOnce("Records file " + shownPath(place.path) +
                              " is not a regular file; it is left alone.");
        return state;
    }
    state.mode = info.st_mode & 07777;
    state.readOnly = (info.st_mode & 0222) == 0;
    // A byte past the bound is enough to know: a file that says it is small (one under /proc
    // says 0) is read no further either.
    if (static_cast<std::size_t>(info.st_size) <= RECORDS_SIZE_MAX) {
        state.bytes.resize(RECORDS_SIZE_MAX + 1);
        std::size_t size = 0;
        while (size < state.bytes.size()) {
            const ssize_t got = read(file.get(), &state.bytes[size], state.bytes.size() - size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return unreadable(place, false, std::strerror(errno));
            if (got == 0)
                break;
            size += static_cast<std::size_t>(got);
        }
        state.bytes.resize(size);
    }
    if (static_cast<std::size_t>(info.st_size) > RECORDS_SIZE_MAX || state.bytes.size() > RECORDS_SIZE_MAX) {
        state.tooLarge = true;
        state.readable = false;
        state.bytes.clear();
        sayRecordsProblemOnce("Records file " + shownPath(place.path) + " is larger than " +
                              std::to_string(RECORDS_SIZE_MAX / 1024) +
                              " KB, more than any records file holds: it is left as it is, and no "
                              "records are kept this run.");
        return state;
    }
    state.parsed = parseRecords(state.bytes);
    state.damaged = state.parsed.firstBadLine != 0;
    if (state.damaged)
        sayDamage(place, state);
    return state;
}

void sayRecordsProblemOnce(const std::string& message)
{
    if (problemsSaid.insert(message).second)
        reportError("%s", message.c_str());
}

void forgetSaidRecordsProblems()
{
    problemsSaid.clear();
    damageSaid.clear();
    anyDamageSaid = false;
}
