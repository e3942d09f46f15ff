// What only a power cut would show: the order of the system calls of a records write. sdl_tests
// link with write, fsync and renameat wrapped, so the calls the records code makes are seen
// here: the temporary file written and flushed before the rename, its folder flushed after it.
#include "support/GameHarness.h"

#include "game/records/Records.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool watching = false;
std::vector<std::string> calls;

std::string pathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t size = readlink(link, path, sizeof path - 1);
    return size < 0 ? "?" : std::string(path, static_cast<std::size_t>(size));
}

// Writes come in pieces: one entry for a run of them to one file.
void note(const std::string& call)
{
    if (watching && (calls.empty() || calls.back() != call))
        calls.push_back(call);
}

} // namespace

extern "C" {
ssize_t __real_write(int fd, const void* bytes, size_t size);
int __real_fsync(int fd);
int __real_renameat(int fromFolder, const char* from, int toFolder, const char* to);

ssize_t __wrap_write(int fd, const void* bytes, size_t size)
{
    if (watching && fd > 2)
        note("write " + pathOf(fd));
    return __real_write(fd, bytes, size);
}

int __wrap_fsync(int fd)
{
    note("fsync " + pathOf(fd));
    return __real_fsync(fd);
}

int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    note("rename " + pathOf(fromFolder) + "/" + from + " to " + pathOf(toFolder) + "/" + to);
    return __real_renameat(fromFolder, from, toFolder, to);
}
}

namespace {

std::string realPath(const std::string& path)
{
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? std::string(real) : path;
}

struct WriteCase {
    const char* what;
    std::string before; // the file before the game ("" for none)
    bool throughALink;  // the records file is a link to synced/records.txt
    bool damaged;       // the file is first copied to records.damaged
};

class RecordsDurability : public GameTest {};

TEST_F(RecordsDurability, TheTemporaryFileIsFlushedBeforeTheRenameAndTheFolderAfterIt)
{
    // clang-format off
    const WriteCase cases[] = {
        // what                  before                 link   damaged
        {"the first record",     "",                    false, false},
        {"a file to merge into", "4x4 30 10 food\n",    false, false},
        {"a damaged file",       "4x4 30 10 food\nx\n", false, true},
        {"a symbolic link",      "4x4 30 10 food\n",    true,  false},
    };
    // clang-format on
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        const std::string folder = recordsStateHome() + "/pairvane";
        mkdir(recordsStateHome().c_str(), 0700);
        mkdir(folder.c_str(), 0700);
        std::string fileFolder = realPath(folder);
        std::string file = fileFolder + "/records";
        if (c.throughALink) {
            const std::string synced = recordsStateHome() + "/synced";
            mkdir(synced.c_str(), 0700);
            fileFolder = realPath(synced);
            file = fileFolder + "/records.txt";
            ASSERT_EQ(symlink(file.c_str(), (folder + "/records").c_str()), 0);
        }
        if (!c.before.empty())
            writeFile(file, c.before);

        calls.clear();
        watching = true;
        testing::internal::CaptureStderr();
        keepGameRecord(Record{6, "food", 200, 40});
        testing::internal::GetCapturedStderr();
        watching = false;

        std::vector<std::string> expected;
        if (c.damaged) {
            expected.push_back("write " + realPath(folder) + "/records.damaged");
            expected.push_back("fsync " + realPath(folder) + "/records.damaged");
        }
        const std::string temporary = file + ".new";
        expected.push_back("write " + temporary);
        expected.push_back("fsync " + temporary);
        expected.push_back("rename " + temporary + " to " + file);
        expected.push_back("fsync " + fileFolder);
        EXPECT_EQ(calls, expected);
        EXPECT_NE(readFile(file).find("6x6 200 40 food\n"), std::string::npos);
        removeTree(recordsStateHome());
    }
}

} // namespace
