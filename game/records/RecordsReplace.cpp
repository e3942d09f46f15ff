// Writing the records file: the lock, the copy of a damaged file, and the atomic replace.
#include "engine/Files.h"
#include "game/records/Records.h"
#include "game/records/RecordsFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* TEMPORARY_SUFFIX = ".new";
constexpr const char* LOCK_NAME = "records.lock";
constexpr const char* DAMAGED_NAME = "records.damaged";
// Another game writes its records in a few milliseconds; one that holds the lock this long
// has hung, and the finished game must not hang with it.
constexpr int LOCK_ATTEMPTS = 500;
constexpr auto LOCK_RETRY = std::chrono::milliseconds(10);

RecordsWriteHook writeHook = nullptr;

void step(RecordsWriteStep reached)
{
    if (writeHook)
        writeHook(reached);
}

} // namespace

// The lock is a file of its own: the records file itself is replaced by every write, and a
// lock on the old one would not keep the next writer out.
bool lockRecords(const RecordsPlace& place, Descriptor* lock)
{
    *lock =
        Descriptor(openat(place.folder.get(), LOCK_NAME, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock->ok())
        return false;
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        if (flock(lock->get(), LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        std::this_thread::sleep_for(LOCK_RETRY);
    }
    errno = EWOULDBLOCK;
    return false;
}

// An older copy is never overwritten: the next free name of records.damaged, .2, .3...
bool keepDamagedCopy(const RecordsPlace& place, const std::string& bytes, std::string* problem)
{
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = n == 1 ? DAMAGED_NAME : std::string(DAMAGED_NAME) + "." + std::to_string(n);
        Descriptor copy(openat(place.folder.get(), name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!copy.ok() && errno == EEXIST)
            continue;
        if (!copy.ok() || !writeAll(copy.get(), bytes.data(), bytes.size()) || fsync(copy.get()) != 0 ||
            !copy.closeChecked()) {
            *problem = std::string("cannot keep a copy of the damaged file: ") + std::strerror(errno);
            unlinkat(place.folder.get(), name.c_str(), 0);
            return false;
        }
        return true;
    }
    *problem = "a thousand damaged copies lie beside it already";
    return false;
}

bool replaceRecordsFile(const RecordsPlace& place, const std::string& text, mode_t mode, std::string* problem)
{
    const int folder = place.fileFolder.get();
    const std::string temporaryName = place.fileName + TEMPORARY_SUFFIX;
    // Only a writer holding the lock makes this file, so one lying here is left by a crash.
    unlinkat(folder, temporaryName.c_str(), 0);
    Descriptor temporary(
        openat(folder, temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    bool written = temporary.ok() && fchmod(temporary.get(), mode) == 0 &&
                   writeAll(temporary.get(), text.data(), text.size());
    if (written)
        step(RecordsWriteStep::TemporaryWritten);
    written = written && fsync(temporary.get()) == 0;
    written = temporary.ok() && temporary.closeChecked() && written;
    if (written)
        step(RecordsWriteStep::TemporaryFlushed);
    if (!written || renameat(folder, temporaryName.c_str(), folder, place.fileName.c_str()) != 0) {
        *problem = std::strerror(errno);
        unlinkat(folder, temporaryName.c_str(), 0);
        return false;
    }
    step(RecordsWriteStep::Renamed);
    if (fsync(folder) != 0) {
        *problem = std::strerror(errno);
        return false;
    }
    return true;
}

void setRecordsWriteHook(RecordsWriteHook hook) { writeHook = hook; }
