// The records file: where it lives, reading it, and replacing it whole under a lock.
#include "game/Records.h"

#include "game/OwnPictureSets.h"

#include "engine/BrovikEngine.h"
#include "game/model/Board.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* RECORDS_NAME = "records";
constexpr const char* TEMPORARY_NAME = "records.new";
constexpr const char* LOCK_NAME = "records.lock";
constexpr const char* DAMAGED_NAME = "records.damaged";
// Another game writes its records in a few milliseconds; one that holds the lock this long
// has hung, and the finished game must not hang with it.
constexpr int LOCK_ATTEMPTS = 500;
constexpr auto LOCK_RETRY = std::chrono::milliseconds(10);

// Records of this run that could not be written yet: every later write takes them along.
std::vector<Record> keptBack;
bool writeProblemSaid = false;
std::set<std::string> problemsSaid;
// The damaged file last said: a file that stays damaged because it cannot be written is said
// once, a file damaged anew is said again.
std::string damageSaid;
bool anyDamageSaid = false;
RecordsWriteHook writeHook = nullptr;

// A path from the environment as one line of a message.
std::string shown(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}

// Says a problem with the file once per run, however often it is met.
void sayOnce(const std::string& message)
{
    if (problemsSaid.insert(message).second)
        reportError("%s", message.c_str());
}

void sayWriteProblem(const std::string& message)
{
    if (writeProblemSaid)
        return;
    writeProblemSaid = true;
    reportError("%s", message.c_str());
}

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

std::string recordsFolder()
{
    const std::string home = stateHome();
    return home.empty() ? std::string() : home + "/pairvane";
}

// mkdir -p, each new folder private to the player (0700), as XDG's base directories ask.
bool makeFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and says whether everything written reached the file.
    bool closeChecked()
    {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

struct FileState {
    bool exists = false;
    bool replaceable = true; // a regular file, a symbolic link or nothing: a rename may go over it
    bool readOnly = false;   // the player took its write permission away: leave it as it is
    bool readable = true;    // its bytes were read (or there is no file)
    mode_t mode = 0644;
    std::string bytes;
    ParsedRecords parsed;
    bool damaged = false;
};

// Reads the file as it is now. Problems with its contents are said here; a symbolic link is
// not followed, and reads as no records.
FileState readRecordsFile(int folder, const std::string& path)
{
    FileState state;
    // Not blocking: a FIFO in the file's place must not hang the game.
    Descriptor file(openat(folder, RECORDS_NAME, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.ok()) {
        if (errno == ENOENT)
            return state;
        state.exists = true;
        state.readable = false;
        if (errno == ELOOP) {
            sayOnce("Records file " + shown(path) + " is a symbolic link, which is not followed.");
            return state;
        }
        state.replaceable = false;
        sayOnce("Cannot read the records file " + shown(path) + ": " + std::strerror(errno) + ".");
        return state;
    }
    state.exists = true;
    struct stat info {};
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        state.replaceable = false;
        state.readable = false;
        sayOnce("Records file " + shown(path) + " is not a regular file; it is left alone.");
        return state;
    }
    state.mode = info.st_mode & 07777;
    state.readOnly = (info.st_mode & 0222) == 0;
    char buffer[8192];
    for (;;) {
        const ssize_t got = read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            state.replaceable = false;
            state.readable = false;
            sayOnce("Cannot read the records file " + shown(path) + ": " + std::strerror(errno) + ".");
            return state;
        }
        if (got == 0)
            break;
        state.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    state.parsed = parseRecords(state.bytes);
    if (state.parsed.firstBadLine != 0) {
        state.damaged = true;
        if (anyDamageSaid && damageSaid == state.bytes)
            return state;
        anyDamageSaid = true;
        damageSaid = state.bytes;
        const std::string message = "Records file " + shown(path) + " is damaged at line " +
                                    std::to_string(state.parsed.firstBadLine) + ": " + state.parsed.problem +
                                    "; the lines that read well are kept.";
        reportError("%s", message.c_str());
    }
    return state;
}

// Copies the damaged file beside itself under a name not taken yet, so an older copy survives
// too. The copy is flushed before the file it keeps is replaced.
bool keepDamagedCopy(int folder, const std::string& bytes, std::string* problem)
{
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = n == 1 ? DAMAGED_NAME : std::string(DAMAGED_NAME) + "." + std::to_string(n);
        Descriptor copy(
            openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!copy.ok() && errno == EEXIST)
            continue;
        if (!copy.ok() || !writeAll(copy.get(), bytes.data(), bytes.size()) || fsync(copy.get()) != 0 ||
            !copy.closeChecked()) {
            *problem = std::string("cannot keep a copy of the damaged file: ") + std::strerror(errno);
            unlinkat(folder, name.c_str(), 0);
            return false;
        }
        return true;
    }
    *problem = "a thousand damaged copies lie beside it already";
    return false;
}

void step(RecordsWriteStep reached)
{
    if (writeHook)
        writeHook(reached);
}

// Replaces the file with `text`: a temporary file, flushed, renamed over the old one, and
// the folder flushed so the rename itself survives a power cut.
bool replaceRecordsFile(int folder, const std::string& text, mode_t mode, std::string* problem)
{
    // Only a writer holding the lock makes this file, so one lying here is left by a crash.
    unlinkat(folder, TEMPORARY_NAME, 0);
    Descriptor temporary(
        openat(folder, TEMPORARY_NAME, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    bool written = temporary.ok() && fchmod(temporary.get(), mode) == 0 &&
                   writeAll(temporary.get(), text.data(), text.size());
    if (written)
        step(RecordsWriteStep::TemporaryWritten);
    written = written && fsync(temporary.get()) == 0;
    written = temporary.ok() && temporary.closeChecked() && written;
    if (written)
        step(RecordsWriteStep::TemporaryFlushed);
    if (!written || renameat(folder, TEMPORARY_NAME, folder, RECORDS_NAME) != 0) {
        *problem = std::strerror(errno);
        unlinkat(folder, TEMPORARY_NAME, 0);
        return false;
    }
    step(RecordsWriteStep::Renamed);
    if (fsync(folder) != 0) {
        *problem = std::strerror(errno);
        return false;
    }
    return true;
}

// Waits for the lock on records.lock, a file of its own: the records file itself is replaced
// by every write, and a lock on the old one would not keep the next writer out.
bool lockRecords(int lock)
{
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        if (flock(lock, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        std::this_thread::sleep_for(LOCK_RETRY);
    }
    errno = EWOULDBLOCK;
    return false;
}

} // namespace

std::string recordsFilePath()
{
    const std::string folder = recordsFolder();
    return folder.empty() ? std::string() : folder + "/" + RECORDS_NAME;
}

std::string currentSetRecordName() { return chosenSetName(); }

RecordOutcome keepGameRecord(int boardSize, const std::string& pictureSet, int seconds, int tries)
{
    Record game;
    game.boardSize = boardSize;
    game.pictureSet = pictureSet;
    game.seconds = seconds < 0 ? 0 : seconds;
    game.tries = tries;

    // Only what a line of the file can hold is written: a game of another size or with fewer
    // tries than pairs was never played to its end.
    const bool recordable = (boardSize == 2 || boardSize == 4 || boardSize == 6) &&
                            tries >= pairsFor(boardSize) && isValidSetName(pictureSet);

    // What the panel shows comes from the file as read and this run's records, whether or
    // not the write below succeeds.
    std::vector<Record> records;
    RecordOutcome outcome;
    auto settle = [&](bool written) {
        for (const Record& kept : keptBack)
            mergeRecord(records, kept);
        outcome.newBest = mergeRecord(records, game);
        outcome.best = *findRecord(records, boardSize, pictureSet);
        if (written)
            keptBack.clear();
        else if (recordable)
            mergeRecord(keptBack, game);
        return outcome;
    };

    const std::string folderPath = recordsFolder();
    if (folderPath.empty()) {
        sayWriteProblem("Records are not kept: neither XDG_STATE_HOME nor HOME names a folder.");
        return settle(false);
    }
    const std::string path = folderPath + "/" + RECORDS_NAME;
    if (!isValidSetName(pictureSet)) {
        sayWriteProblem("Records are not kept for the picture set \"" + shown(pictureSet) +
                        "\": its name cannot stand in the records file.");
        return settle(false);
    }
    if (!recordable)
        return settle(false);
    auto cannotWrite = [&](const std::string& why) {
        sayWriteProblem("Cannot write the records file " + shown(path) + ": " + why +
                        "; the game plays on and keeps this run's records until it can.");
        return settle(false);
    };

    if (!makeFolders(folderPath))
        return cannotWrite(std::strerror(errno));
    Descriptor folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.ok())
        return cannotWrite(std::strerror(errno));
    Descriptor lock(openat(folder.get(), LOCK_NAME, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock.ok()) {
        const int why = errno;
        records = readRecordsFile(folder.get(), path).parsed.records;
        return cannotWrite(std::strerror(why));
    }
    if (!lockRecords(lock.get())) {
        const int why = errno;
        records = readRecordsFile(folder.get(), path).parsed.records;
        return cannotWrite(why == EWOULDBLOCK ? "another program holds its lock" : std::strerror(why));
    }

    // Read afresh under the lock: another game may have written since this one started.
    FileState file = readRecordsFile(folder.get(), path);
    records = file.parsed.records;
    if (!file.replaceable)
        return cannotWrite("it is not a file the game can replace");
    if (file.readOnly)
        return cannotWrite("it is read-only");
    std::string problem;
    if (file.damaged && !keepDamagedCopy(folder.get(), file.bytes, &problem))
        return cannotWrite(problem);

    std::vector<Record> merged = records;
    for (const Record& kept : keptBack)
        mergeRecord(merged, kept);
    mergeRecord(merged, game);
    const bool written = replaceRecordsFile(folder.get(), formatRecords(merged), file.mode, &problem);
    if (!written)
        return cannotWrite(problem);
    return settle(true);
}

int printRecords()
{
    const std::string folderPath = recordsFolder();
    if (folderPath.empty()) {
        reportError("There are no records: neither XDG_STATE_HOME nor HOME names a folder.");
        return 1;
    }
    const std::string path = folderPath + "/" + RECORDS_NAME;
    Descriptor folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.ok() && errno == ENOENT) {
        std::fputs(formatRecordsTable({}).c_str(), stdout);
        return 0;
    }
    if (!folder.ok()) {
        reportError("Cannot read the records in %s: %s.", shown(folderPath).c_str(), std::strerror(errno));
        return 1;
    }
    const FileState file = readRecordsFile(folder.get(), path);
    if (!file.readable)
        return 1;
    std::fputs(formatRecordsTable(file.parsed.records, shownPictureSetName).c_str(), stdout);
    return 0;
}

void forgetRunRecords()
{
    keptBack.clear();
    writeProblemSaid = false;
    problemsSaid.clear();
    damageSaid.clear();
    anyDamageSaid = false;
}

void setRecordsWriteHook(RecordsWriteHook hook) { writeHook = hook; }
