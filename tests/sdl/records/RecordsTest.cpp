// The records through the real file code on a temporary XDG_STATE_HOME: what each finished
// game leaves in the file and on the panel, damaged files, places that cannot be written,
// and the seventh line of the congratulations panel in both its forms.
#include "support/Expected.h"
#include "support/GameHarness.h"

#include "game/board/FadingCards.h"
#include "game/model/Board.h"
#include "game/play/Play.h"
#include "game/records/Records.h"
#include "game/records/RecordsFile.h"
#include "game/sets/PictureSets.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::string folder() { return recordsStateHome() + "/pairvane"; }
std::string recordsPath() { return folder() + "/records"; }

// Puts a records file in place behind the game's back, so a test can choose what the next game
// finds. The results of mkdir are ignored because both folders may already be there, from an
// earlier call or from a game.
void writeRecords(const std::string& bytes)
{
    mkdir(recordsStateHome().c_str(), 0700);
    mkdir(folder().c_str(), 0700);
    writeFile(recordsPath(), bytes);
}

// lstat looks at the name itself and does not follow a symbolic link, so a link counts as existing
// even when its target is gone.
bool exists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// keepGameRecord, and the lines it wrote on standard error.
struct Kept {
    RecordOutcome outcome;
    std::vector<std::string> errors;
};

// Plays no game: it hands one finished result straight to keepGameRecord and splits what was said
// meanwhile into lines without their newlines. "a\nb\n" gives two entries: the first runs from 0
// to 1, the second from 2 to 3, and start then reaches the size, 4. Silence gives an empty list,
// which is how the tests check that nothing was said.
Kept keep(int size, const std::string& set, int seconds, int tries, bool ownSet = false)
{
    testing::internal::CaptureStderr();
    Kept kept{keepGameRecord(Record{size, set, seconds, tries, ownSet}), {}};
    const std::string err = testing::internal::GetCapturedStderr();
    for (std::size_t start = 0; start < err.size();) {
        const std::size_t end = err.find('\n', start);
        // With no newline left, end is npos and the count is larger than the text, so substr takes
        // all that remains. A last line without a newline is therefore kept too, and the step
        // below ends the loop.
        kept.errors.push_back(err.substr(start, end - start));
        start = end == std::string::npos ? err.size() : end + 1;
    }
    return kept;
}

// Expected at the top of a file that the game starts from nothing or from an empty one. A file
// with lines of its own and no header is not given one, so the tests that write bare record lines
// leave this out of what they expect.
const std::string HEADER =
    "# Pairvane records: the fewest seconds and the fewest tries of any finished game.\n"
    "# One line per board and picture set: board, seconds, tries, picture set.\n";

class Records : public GameTest {};

// One finished game and what must come back for it. The best values are the merged ones after this
// game, so they may join the seconds of one game with the tries of another.
struct Finish {
    int size;
    const char* set;
    int seconds, tries;
    bool newBest;
    int bestSeconds, bestTries;
};

// The rows are played in order into one file with no reset between them, so a row is judged
// against those above it. For 4x4 food, 40 s with 20 tries and then 35 s with 25 give 35 and 20;
// 45 s with 15 then gives 35 and 15. Moving or adding a row changes what the later rows must
// expect.
TEST_F(Records, EveryFinishedGameIsMergedIntoTheFile)
{
    // clang-format off
    const Finish games[] = {
        // size set         s   tries new    best s, tries
        {4, "food",         40, 20,   true,  40, 20}, // the first game sets the record
        {4, "food",         35, 25,   true,  35, 20}, // a better time with worse tries
        {4, "food",         45, 15,   true,  35, 15}, // worse time, better tries
        {4, "food",         35, 15,   false, 35, 15}, // equal is no new best
        {4, "food",         50, 30,   false, 35, 15},
        {2, "food",         5,  2,    true,  5,  2},  // another board
        {4, "animals",      60, 30,   true,  60, 30}, // another set
        {4, "my own cards", 70, 9,    true,  70, 9},  // a player's own set, by its folder name
        {6, "things",       0,  18,   true,  0,  18},
    };
    // clang-format on
    for (const Finish& g : games) {
        SCOPED_TRACE(testing::Message() << g.size << " " << g.set << " " << g.seconds << " s " << g.tries);
        const Kept kept = keep(g.size, g.set, g.seconds, g.tries);
        // The message is built only when the check fails, that is when there is an error to show,
        // so front() is not called on an empty list.
        EXPECT_TRUE(kept.errors.empty()) << kept.errors.front();
        EXPECT_EQ(kept.outcome.newBest, g.newBest);
        EXPECT_EQ(kept.outcome.best.seconds, g.bestSeconds);
        EXPECT_EQ(kept.outcome.best.tries, g.bestTries);
    }
    // The lines stand by board and then by set name, not in the order of play: 2x2 was played
    // sixth and comes first. A name with spaces is written in quotes.
    EXPECT_EQ(readFile(recordsPath()), HEADER + "2x2 5 2 food\n"
                                                "4x4 60 30 animals\n"
                                                "4x4 35 15 food\n"
                                                "4x4 70 9 \"my own cards\"\n"
                                                "6x6 0 18 things\n");
    // The new text is written under this name and then renamed over the records, so after a
    // finished write the name must be gone.
    EXPECT_FALSE(exists(folder() + "/records.new"));

    testing::internal::CaptureStdout();
    EXPECT_EQ(printRecords(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Board   Seconds      Tries  Pictures\n"
                                                      "2x2           5          2  food\n"
                                                      "4x4          60         30  animals\n"
                                                      "4x4          35         15  food\n"
                                                      "4x4          70          9  \"my own cards\"\n"
                                                      "6x6           0         18  things\n");
}

// Guards against a game that writes from what it remembers of the file: the lines added between
// the two games would then be lost.
TEST_F(Records, EachWriteReadsTheFileAfresh)
{
    keep(4, "food", 40, 20);
    // Another game, in another process, wrote since.
    writeRecords(readFile(recordsPath()) + "2x2 3 2 things\n4x4 30 25 food\n");
    // The file now has two lines for 4x4 food, 40 s with 20 tries and 30 s with 25. They merge
    // field by field into 30 and 20, although this game is on another board.
    const Kept kept = keep(6, "food", 90, 30);
    EXPECT_TRUE(kept.errors.empty());
    // The better of the two 4x4 lines in the place of the first, the new record after the others.
    EXPECT_EQ(readFile(recordsPath()), HEADER + "4x4 30 20 food\n2x2 3 2 things\n6x6 90 30 food\n");
    EXPECT_FALSE(keep(4, "food", 31, 21).outcome.newBest) << "the other game's 30 s count";
}

TEST_F(Records, WhatNoLineCanHoldIsNeverWritten)
{
    keep(4, "food", 40, 20);
    const std::string before = readFile(recordsPath());
    // A 4x4 board has 16 cards and so 8 pairs, which cannot be found in 3 tries. Such a result is
    // dropped without a word, while the bad name below is reported; that one has 9 tries, so its
    // name alone is at fault.
    EXPECT_TRUE(keep(4, "food", 10, 3).errors.empty()) << "fewer tries than pairs: no game played to its end";
    const Kept badName = keep(4, "tab\tin the name", 10, 9);
    EXPECT_EQ(badName.errors.size(), 1u);
    EXPECT_EQ(readFile(recordsPath()), before);
    // Nothing of them is kept back for the next write either.
    keep(2, "food", 5, 2);
    // Had the refused 10 s been held for a later write, it would stand here in place of 40.
    EXPECT_EQ(readFile(recordsPath()), HEADER + "2x2 5 2 food\n4x4 40 20 food\n");
}

struct Damage {
    const char* what;
    std::string bytes;
    int badLine;
    std::string kept; // the file after the next write, up to the line of the game it took in
};

// In every case only the unreadable line is dropped; the good lines around it keep their order and
// the new game's line follows them. The case with a NUL byte gives its length, 17, because a
// string built from the bare literal would stop at the NUL and lose the rest of the line.
TEST_F(Records, ADamagedFileKeepsWhatReadsWellAndIsCopiedBeforeItIsReplaced)
{
    const std::string food = "4x4 30 10 food\n";
    // clang-format off
    const Damage cases[] = {
        {"bytes that are not text",      food + "\xff\xfe\x01\x02\n2x2 3 2 animals\n", 2, food + "2x2 3 2 animals\n"},
        {"a NUL byte",                   food + std::string("2x2 3\0 2 animals\n", 17), 2, food},
        {"a line that does not parse",   "\n" + food + "banana\n",                      3, "\n" + food},
        {"a board without its fields",   "5x5 30 food\n" + food,                       1, food},
        {"seconds out of range",         food + "2x2 99999999999 2 animals\n",         2, food},
        {"fewer tries than pairs",       "6x6 100 17 things\n" + food,                 1, food},
        {"no picture set",               food + "2x2 3 2\n",                           2, food},
        {"an empty file",                "",                                           1, HEADER},
        {"a quote cut short",            food + "2x2 3 2 \"anim",                      2, food},
        {"a number cut short",           food + "2x2 3 2",                             2, food},
    };
    // clang-format on
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a folder without a records.damaged from the case before. A second copy
        // goes under another name, and the check of the copy would then read the older one.
        resetGame();
        writeRecords(c.bytes);
        const Kept kept = keep(6, "food", 200, 40);
        ASSERT_EQ(kept.errors.size(), 1u);
        const std::string& error = kept.errors[0];
        EXPECT_NE(error.find(recordsPath()), std::string::npos) << error;
        EXPECT_NE(error.find("line " + std::to_string(c.badLine) + ":"), std::string::npos) << error;
        EXPECT_TRUE(kept.outcome.newBest);
        // Compared with the whole input, bad bytes included: the copy is all that is left of the
        // dropped lines once the records are replaced.
        EXPECT_EQ(readFile(folder() + "/records.damaged"), c.bytes) << "the file as it was";
        std::string expected = c.kept;
        expected += "6x6 200 40 food\n";
        EXPECT_EQ(readFile(recordsPath()), expected);

        // The file is whole again: the next game says nothing and leaves the copy alone.
        const Kept next = keep(2, "food", 4, 2);
        EXPECT_TRUE(next.errors.empty());
        EXPECT_EQ(readFile(folder() + "/records.damaged"), c.bytes);
    }
}

TEST_F(Records, AnOlderDamagedCopyIsNeverOverwritten)
{
    writeRecords("first damage\n");
    keep(4, "food", 30, 10);
    writeRecords("second damage\n");
    const Kept kept = keep(4, "food", 30, 10);
    // Both games belong to one run, yet the second damage is reported as well. Unlike a place that
    // cannot be written, damage is not a matter said once per run.
    EXPECT_EQ(kept.errors.size(), 1u);
    EXPECT_EQ(readFile(folder() + "/records.damaged"), "first damage\n");
    EXPECT_EQ(readFile(folder() + "/records.damaged.2"), "second damage\n");
}

TEST_F(Records, AFolderThatCannotBeMadeIsSaidOnceAndTheRecordsWaitForTheNextWrite)
{
    // A file where the folder should be stops the writes whoever runs the test.
    mkdir(recordsStateHome().c_str(), 0700);
    writeFile(folder(), "not a folder");
    // This game cannot reach the disk, so its 40 s and 20 tries stay in memory. The two games that
    // follow depend on that: one is measured against them, the other writes them out.
    const Kept first = keep(4, "food", 40, 20);
    ASSERT_EQ(first.errors.size(), 1u);
    EXPECT_NE(first.errors[0].find(recordsPath()), std::string::npos) << first.errors[0];
    EXPECT_TRUE(first.outcome.newBest) << "the panel is shown as usual";

    const Kept second = keep(4, "food", 50, 30);
    EXPECT_TRUE(second.errors.empty()) << "once per run";
    EXPECT_FALSE(second.outcome.newBest) << "the first game of the run still counts";
    EXPECT_EQ(second.outcome.best.seconds, 40);

    // Once the place can be written, the records kept back go in with the next game.
    std::remove(folder().c_str());
    const Kept third = keep(2, "food", 6, 3);
    EXPECT_TRUE(third.errors.empty());
    // The slower game of 50 s and 30 tries was merged into the waiting record and changed nothing,
    // so one 4x4 line comes out. The header is there because the file is new.
    EXPECT_EQ(readFile(recordsPath()), HEADER + "2x2 6 3 food\n4x4 40 20 food\n");
}

TEST_F(Records, AReadOnlyFileIsLeftAsItIs)
{
    const std::string bytes = HEADER + "4x4 30 10 food\n";
    writeRecords(bytes);
    // A rename needs permission to write to the folder, not to the file it replaces, so this mode
    // alone would not stop the records from being swapped. The game has to look at the file first
    // and refuse.
    chmod(recordsPath().c_str(), 0444);
    const Kept kept = keep(4, "food", 20, 12);
    ASSERT_EQ(kept.errors.size(), 1u);
    EXPECT_NE(kept.errors[0].find("read-only"), std::string::npos) << kept.errors[0];
    EXPECT_TRUE(kept.outcome.newBest);
    // The file is still read although it cannot be written: the best joins this game's 20 s with
    // the 10 tries from the file.
    EXPECT_EQ(kept.outcome.best.seconds, 20);
    EXPECT_EQ(kept.outcome.best.tries, 10);
    EXPECT_EQ(readFile(recordsPath()), bytes);
    EXPECT_TRUE(keep(4, "food", 25, 11).errors.empty()) << "once per run";
}

// What a file is on the disk, to see that nothing touched it without reading it all.
struct FileIdentity {
    // A file renamed into place brings another inode, so this shows a replacement even when the
    // bytes are the same.
    ino_t inode = 0;
    off_t size = 0;
    // Shows writes into a sparse file, where filling a hole takes up blocks while the size stays
    // as it was.
    blkcnt_t blocks = 0;
    timespec modified{};
    std::string start; // its first bytes
};

FileIdentity identityOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    // The start is given 64 bytes beforehand because read fills the string in place and does not
    // make it longer.
    FileIdentity identity{info.st_ino, info.st_size, info.st_blocks, info.st_mtim, std::string(64, '\0')};
    const int fd = open(path.c_str(), O_RDONLY);
    const ssize_t got = read(fd, &identity.start[0], identity.start.size());
    // A shorter file cuts the string down to what was read. A failed read returns -1, which max
    // turns into 0; cast as it is, it would ask for an enormous string.
    identity.start.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    close(fd);
    return identity;
}

// The access time is left out on purpose of the comparison, so reading the file is allowed and
// only changing or replacing it fails.
void expectSameFile(const FileIdentity& before, const std::string& path)
{
    const FileIdentity now = identityOf(path);
    EXPECT_EQ(now.inode, before.inode) << "not replaced";
    EXPECT_EQ(now.size, before.size);
    EXPECT_EQ(now.blocks, before.blocks) << "no byte written into it";
    EXPECT_EQ(now.modified.tv_sec, before.modified.tv_sec);
    EXPECT_EQ(now.modified.tv_nsec, before.modified.tv_nsec);
    EXPECT_EQ(now.start, before.start);
}

// Caps what the process may write while it lives, so that a game that copied or rewrote a
// gigabyte fails here instead of filling the disk.
class FileSizeCap {
public:
    // Changes the limit for the whole process, not just for the records code, so whatever else is
    // written while the object lives is held to it too.
    explicit FileSizeCap(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit cap = before_;
        // Only the soft limit moves. It may not exceed the hard one, hence the min, and the hard
        // one stays because a process without privileges could not raise it again afterwards.
        cap.rlim_cur = std::min(bytes, before_.rlim_max);
        setrlimit(RLIMIT_FSIZE, &cap);
        // By default this signal ends the process when a write passes the limit. Once it is
        // ignored, the write fails with an error instead and the test can report it.
        signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeCap()
    {
        // The limit goes back first, so the signal is still ignored for as long as the cap holds.
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signalBefore_);
    }
    // A copy would put the limit and the handler back a second time, and the first of the two to
    // go would lift the cap too early.
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit before_{};
    void (*signalBefore_)(int) = SIG_DFL;
};

// `pairvane --records` in a fresh run: its status, standard output and standard error.
struct Printed {
    int status;
    std::string out, err;
};

Printed printInAFreshRun()
{
    // Drops what the run remembers, including which messages it has already given. Without this, a
    // message said once per run would be missing from the output.
    forgetRunRecords();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = printRecords();
    const std::string err = testing::internal::GetCapturedStderr();
    return Printed{status, testing::internal::GetCapturedStdout(), err};
}

TEST_F(Records, ASparseGigabyteIsLeftAsItIsAndTheRunKeepsNoRecords)
{
    writeRecords("4x4 30 10 food\n");
    // Growing a file with truncate leaves a hole, so the gigabyte takes almost no room on the
    // disk. It must come before the cap below, since truncate is held to the same limit, and
    // before the identity is taken, since it changes the size and the time.
    ASSERT_EQ(truncate(recordsPath().c_str(), off_t{1} << 30), 0);
    const FileIdentity before = identityOf(recordsPath());
    const FileSizeCap cap(16 << 20);

    const Kept first = keep(4, "food", 40, 20);
    ASSERT_EQ(first.errors.size(), 1u);
    EXPECT_EQ(first.errors[0], "BrovikEngine Error: Records file " + recordsPath() +
                                   " is larger than 256 KB, more than any records file holds: it is left "
                                   "as it is, and no records are kept this run.");
    // The panel goes by this run's games, as when the file cannot be read.
    EXPECT_TRUE(first.outcome.newBest);
    // The file's 30 s and 10 tries play no part: the first game counted as a best with 40 s, and
    // this one is measured against that.
    const Kept second = keep(4, "food", 50, 30);
    EXPECT_TRUE(second.errors.empty()) << "said once per run, not per game";
    EXPECT_FALSE(second.outcome.newBest);
    EXPECT_EQ(second.outcome.best.seconds, 40);
    EXPECT_EQ(second.outcome.best.tries, 20);

    expectSameFile(before, recordsPath());
    EXPECT_FALSE(exists(folder() + "/records.damaged")) << "no copy";
    EXPECT_FALSE(exists(folder() + "/records.new"));

    const Printed printed = printInAFreshRun();
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.out, "");
    // The newline is added because keep cuts it off the lines it collects.
    EXPECT_EQ(printed.err, first.errors[0] + "\n") << "--records says the same";
    expectSameFile(before, recordsPath());
}

// Another program holding the records' lock for longer than the game waits (five seconds):
// the file is neither read past its bound nor written, and the game says why once.
TEST_F(Records, AFileWhoseLockIsHeldElsewhereIsLeftAsItIs)
{
    struct Case {
        const char* name;
        bool tooLarge;
        const char* said; // a part of the one line on standard error
        bool newBest;     // the panel: 30 s and 10 tries in the file, this game 40 s and 20
    };
    const Case cases[] = {
        {"a file the game reads", false, "another program holds its lock", false},
        {"a file past the bound", true, "larger than 256 KB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must look like a run of its own. A 40 s game remembered from the first case
        // would equal the one in the second, which then could not be a new best.
        forgetRunRecords();
        writeRecords("4x4 30 10 food\n");
        if (c.tooLarge) {
            ASSERT_EQ(truncate(recordsPath().c_str(), off_t{1} << 30), 0);
        }
        const FileIdentity before = identityOf(recordsPath());
        // An flock lock belongs to the open file, not to the process. The game's own open of
        // records.lock therefore conflicts with this one although both are in the same process, so
        // no second program is needed.
        const int held = open((folder() + "/records.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(held, 0);
        // LOCK_NB makes the test fail at once, rather than hang, should something else hold the
        // lock.
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        const Kept kept = keep(4, "food", 40, 20);
        // Closing the only descriptor of this open releases the lock, so the next case can take it
        // again.
        close(held);
        ASSERT_EQ(kept.errors.size(), 1u);
        EXPECT_NE(kept.errors[0].find(c.said), std::string::npos) << kept.errors[0];
        EXPECT_EQ(kept.outcome.newBest, c.newBest);
        expectSameFile(before, recordsPath());
        EXPECT_FALSE(exists(folder() + "/records.new"));
    }
}

TEST_F(Records, ARunThatMetAFileTooLargeLeavesItAloneEvenOnceItShrinks)
{
    // One byte more than the game accepts, the smallest file that is too large.
    writeRecords(std::string(RECORDS_SIZE_MAX + 1, '#'));
    EXPECT_EQ(keep(4, "food", 40, 20).errors.size(), 1u);
    writeRecords("4x4 50 30 food\n");
    const Kept kept = keep(4, "food", 45, 25);
    EXPECT_TRUE(kept.errors.empty());
    // Measured against the file's 50 s and 30 tries, 45 s with 25 would be a new best, so false
    // shows that the file was not taken in.
    EXPECT_FALSE(kept.outcome.newBest) << "the run's own 40 s, not the file's 50";
    EXPECT_EQ(readFile(recordsPath()), "4x4 50 30 food\n");

    forgetRunRecords(); // the next run takes the records in again
    EXPECT_TRUE(keep(4, "food", 45, 25).errors.empty());
    EXPECT_EQ(readFile(recordsPath()), "4x4 45 25 food\n");
}

// A file of `size` bytes: a 4x4 food record of 30 s and 10 tries, then comments.
std::string fileOfSize(std::size_t size)
{
    std::string text = "4x4 30 10 food\n";
    while (text.size() < size) {
        // The length of the next line with its newline, 80 at most. For a size of 100, the record
        // takes 15 bytes, one comment 80, and the last 5 become "#xxx\n".
        const std::size_t line = std::min<std::size_t>(size - text.size(), 80);
        // A comment needs two bytes, the sign and the newline. With a single byte left, line - 2
        // would wrap round to a huge count, so a bare newline fills the gap.
        text += line == 1 ? std::string("\n") : "#" + std::string(line - 2, 'x') + "\n";
    }
    return text;
}

struct SizeCase {
    const char* what;
    std::size_t size;
    Record game;
    const char* says; // what standard error says, or nullptr when the game is written
};

TEST_F(Records, AFileIsReadUpToTheBoundAndNeverWrittenPastIt)
{
    // clang-format off
    const SizeCase cases[] = {
        // what                                       size                  game                         says
        {"at the bound, a record beaten in its place", RECORDS_SIZE_MAX,     Record{4, "food", 29, 10},   nullptr},
        {"at the bound, a new record would grow it",  RECORDS_SIZE_MAX,     Record{6, "food", 200, 40},  "it would grow past 256 KB"},
        {"a byte past the bound",                     RECORDS_SIZE_MAX + 1, Record{4, "food", 29, 10},   "is larger than 256 KB"},
    };
    // clang-format on
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        const std::string before = fileOfSize(c.size);
        ASSERT_EQ(before.size(), c.size);
        writeRecords(before);
        const Kept kept = keep(c.game.boardSize, c.game.pictureSet, c.game.seconds, c.game.tries);
        // True in all three cases for different reasons: 29 s beats 30, the 6x6 board has no
        // record yet, and a file too large to read leaves only this run's games to compare with.
        EXPECT_TRUE(kept.outcome.newBest);
        if (!c.says) {
            EXPECT_TRUE(kept.errors.empty()) << kept.errors.front();
            std::string after = before;
            // Both record lines are 15 bytes long, so the file stays exactly at the bound. The new
            // 6x6 line of the second case would add 16 bytes and has to be refused.
            after.replace(0, 15, "4x4 29 10 food\n");
            EXPECT_EQ(readFile(recordsPath()), after);
            continue;
        }
        ASSERT_EQ(kept.errors.size(), 1u);
        EXPECT_NE(kept.errors[0].find(c.says), std::string::npos) << kept.errors[0];
        EXPECT_EQ(readFile(recordsPath()), before);
    }
}

// What stands in the file's place when it is no file.
enum class Special { Fifo, DevZero, Folder };

struct SpecialCase {
    const char* what;
    Special special;
};

// Calls `call`, opening the other end of `fifo` now and then until it returns, so that an open
// waiting for a writer goes on; true when that was needed.
bool neededAWriter(const std::string& fifo, const std::function<void()>& call)
{
    std::atomic<bool> done{false};
    std::atomic<bool> needed{false};
    std::thread watch([&] {
        for (int tick = 1; !done; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // At 10 ms a tick, the FIFO is tried about every five seconds. A call that returns
            // sooner is reported as needing no writer, while the loop still sees done within a
            // tick, so the join is quick.
            if (tick % 500 != 0)
                continue;
            // Opening a FIFO this way fails while nobody has it open for reading, so success means
            // that the call is at the other end. Without O_CREAT, a path that does not exist just
            // fails as well.
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                needed = true;
                close(fd);
            }
        }
    });
    call();
    done = true;
    // The thread uses the local variables by reference, so it must have ended before they go away
    // and before the result is read.
    watch.join();
    return needed;
}

TEST_F(Records, WhatIsNoFileIsNeitherWaitedOnNorReadAndIsLeftAlone)
{
    // clang-format off
    const SpecialCase cases[] = {
        {"a FIFO",                     Special::Fifo},
        {"a link to /dev/zero",        Special::DevZero},
        {"a folder",                   Special::Folder},
    };
    // clang-format on
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        // Called for the folders it makes; the empty file is removed again so that the name is
        // free for what the case puts there.
        writeRecords("");
        std::remove(recordsPath().c_str());
        // The cases without a FIFO pass a path that does not exist, so the watcher finds nothing
        // to open and reports false.
        const std::string fifo = c.special == Special::Fifo ? recordsPath() : folder() + "/unused";
        std::string shown = recordsPath();
        if (c.special == Special::Fifo) {
            ASSERT_EQ(mkfifo(recordsPath().c_str(), 0600), 0);
        } else if (c.special == Special::DevZero) {
            ASSERT_EQ(symlink("/dev/zero", recordsPath().c_str()), 0);
            // The message names what the link leads to, not the link in the records folder.
            shown = "/dev/zero";
        } else {
            ASSERT_EQ(mkdir(recordsPath().c_str(), 0700), 0);
        }
        const std::string notAFile =
            "BrovikEngine Error: Records file " + shown + " is not a regular file; it is left alone.";

        Kept kept;
        EXPECT_FALSE(neededAWriter(fifo, [&] { kept = keep(4, "food", 40, 20); })) << "the game waited";
        ASSERT_FALSE(kept.errors.empty());
        EXPECT_EQ(kept.errors[0], notAFile);
        EXPECT_TRUE(kept.outcome.newBest);
        EXPECT_TRUE(keep(4, "food", 50, 30).errors.empty()) << "said once per run";

        Printed printed{};
        EXPECT_FALSE(neededAWriter(fifo, [&] { printed = printInAFreshRun(); })) << "--records waited";
        EXPECT_EQ(printed.status, 1);
        EXPECT_EQ(printed.out, "");
        EXPECT_EQ(printed.err, notAFile + "\n");

        // lstat again, so that the link to /dev/zero is seen as a link and not as the device
        // behind it.
        struct stat info {};
        ASSERT_EQ(lstat(recordsPath().c_str(), &info), 0);
        EXPECT_EQ(S_ISFIFO(info.st_mode), c.special == Special::Fifo);
        EXPECT_EQ(S_ISLNK(info.st_mode), c.special == Special::DevZero);
        EXPECT_EQ(S_ISDIR(info.st_mode), c.special == Special::Folder);
        EXPECT_FALSE(exists(folder() + "/records.damaged"));
        removeTree(recordsStateHome());
    }
}

// How the file is reached: in its place, or through symbolic links to a synced folder.
enum class Reached { InPlace, ThroughALink, ThroughTwoLinks };

struct Variant {
    const char* what;
    Reached reached;
    std::string before;
    std::string after; // the file once a 6x6 food game of 200 s, 40 tries is kept
};

// The new line takes the file's own line ending, gets a missing newline put before it, and goes
// after the last line of a smaller board: between 4x4 and 8x8 in the first case, at the end where
// 8x8 comes first. Lines the game cannot use, such as a fifth field, stay byte for byte and do not
// count, so "6x6 100 30 food hard" does not beat 200 s.
TEST_F(Records, EveryLineOfEveryKindOfFileIsKept)
{
    const std::string game = "6x6 200 40 food\n";
    // clang-format off
    const Variant cases[] = {
        // what                          reached                    before, after
        {"CR LF, a comment first and a later version's line after the new record",
                                         Reached::InPlace,          "# from another system\r\n2x2 3 2 \"animals\"\r\n4x4 30 10 food\r\n8x8 300 90 animals\r\n",
                                                                    "# from another system\r\n2x2 3 2 \"animals\"\r\n4x4 30 10 food\r\n6x6 200 40 food\r\n8x8 300 90 animals\r\n"},
        {"no newline at the end",        Reached::InPlace,          "4x4 30 10 food\n2x2 3 2 things",
                                                                    "4x4 30 10 food\n2x2 3 2 things\n" + game},
        {"a later version's board",      Reached::InPlace,          "8x8 300 90 animals\n4x4 30 10 food\n",
                                                                    "8x8 300 90 animals\n4x4 30 10 food\n" + game},
        {"a fifth field",                Reached::InPlace,          "6x6 100 30 food hard\n4x4 30 10 \"mine\" 7\n",
                                                                    "6x6 100 30 food hard\n4x4 30 10 \"mine\" 7\n" + game},
        {"an own set written bare",      Reached::InPlace,          "4x4 70 9 my own cards\n",
                                                                    "4x4 70 9 my own cards\n" + game},
        {"a symbolic link",              Reached::ThroughALink,     "4x4 30 10 food\n",
                                                                    "4x4 30 10 food\n" + game},
        {"a link to a relative link",    Reached::ThroughTwoLinks,  "8x8 300 90 animals\r\n4x4 30 10 food",
                                                                    "8x8 300 90 animals\r\n4x4 30 10 food\r\n6x6 200 40 food\r\n"},
    };
    // clang-format on
    for (const Variant& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        writeRecords("");
        std::string file = recordsPath();
        const std::string synced = recordsStateHome() + "/synced";
        if (c.reached != Reached::InPlace) {
            mkdir(synced.c_str(), 0700);
            file = synced + "/pairvane-records";
            // symlink refuses a name that is already taken, so the empty file has to go first.
            std::remove(recordsPath().c_str());
            if (c.reached == Reached::ThroughALink) {
                ASSERT_EQ(symlink(file.c_str(), recordsPath().c_str()), 0);
            } else {
                // A relative target is resolved from the folder the link is in, here the synced
                // one. Resolved from the records folder or the working directory, it would lead
                // elsewhere.
                ASSERT_EQ(symlink("pairvane-records", (synced + "/latest").c_str()), 0);
                ASSERT_EQ(symlink((synced + "/latest").c_str(), recordsPath().c_str()), 0);
            }
        }
        writeFile(file, c.before);

        const Kept kept = keep(6, "food", 200, 40);
        EXPECT_TRUE(kept.errors.empty()) << kept.errors.front();
        EXPECT_TRUE(kept.outcome.newBest) << "no line the game does not read counts for its set";
        EXPECT_EQ(readFile(file), c.after);
        EXPECT_FALSE(exists(folder() + "/records.damaged")) << "nothing here is damage";
        // The temporary file is made beside the file the links lead to, so this is the place to
        // look for a leftover, not the records folder.
        EXPECT_FALSE(exists(file + ".new"));
        struct stat info {};
        ASSERT_EQ(lstat(recordsPath().c_str(), &info), 0);
        EXPECT_EQ(S_ISLNK(info.st_mode), c.reached != Reached::InPlace) << "a link stays a link";

        // The next game reads what this one wrote, through the links too.
        EXPECT_FALSE(keep(6, "food", 201, 41).outcome.newBest);
        removeTree(synced);
    }
}

TEST_F(Records, AnOwnSetNamedLikeABuiltInOneKeepsRecordsOfItsOwn)
{
    // Written before own sets were told apart: the line stays the built-in set's.
    writeRecords("4x4 40 20 animals\n");
    const Kept own = keep(4, "animals", 60, 30, true);
    EXPECT_TRUE(own.outcome.newBest) << "not measured against the built-in set";
    EXPECT_EQ(own.outcome.best.seconds, 60);
    const Kept builtIn = keep(4, "animals", 50, 25);
    EXPECT_FALSE(builtIn.outcome.newBest) << "nor the built-in set against it";
    EXPECT_EQ(builtIn.outcome.best.seconds, 40);
    // Quotes mark the player's own set even where the name has no spaces, and the bare name is the
    // built-in set. The built-in line keeps 40 and 20, since 50 s with 25 tries beats neither.
    EXPECT_EQ(readFile(recordsPath()), "4x4 40 20 animals\n4x4 60 30 \"animals\"\n");

    // The chosen set's record says which it is: the own set "animals" comes after the three.
    const std::string home = recordsStateHome() + "/data";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    for (int i = 0; i < 18; ++i)
        writePng(home + "/pairvane/sets/animals/p" + std::to_string(i) + ".png",
                 solidPicture(16, 16, Rgb{static_cast<Uint8>(10 * i), 100, 200}));
    testing::internal::CaptureStderr();
    listOwnSets();
    testing::internal::GetCapturedStderr();
    // Three built-in sets and the one just written, which makes 3 the index of the own set. Set 0
    // has the same name, so only the ownSet flag can tell the two records apart.
    ASSERT_EQ(pictureSetCount(), 4);
    const int sets[] = {0, 3};
    for (int set : sets) {
        iconSet = set;
        const Record record = recordOfThisGame();
        EXPECT_EQ(record.pictureSet, "animals");
        EXPECT_EQ(record.ownSet, set == 3);
    }
    // The list and the variable go back together, so that a later test does not find this set
    // again.
    forgetOwnSets();
    setenv("XDG_DATA_HOME", fixtureTree().path("no-own-sets").c_str(), 1);
}

TEST_F(Records, RecordsOptionSaysWhatItCanRead)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(printRecords(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No records yet.\n");

    writeRecords("4x4 30 10 food\ngarbage\n");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // A damaged line does not make the option fail: the good records are printed and the status is
    // 0, unlike the 1 for a file that is too large or no regular file.
    EXPECT_EQ(printRecords(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Board   Seconds      Tries  Pictures\n"
                                                      "4x4          30         10  food\n");
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_FALSE(exists(folder() + "/records.damaged")) << "printing writes nothing";
}

// --- through the game ------------------------------------------------------------------------

SDL_Event pressStartStop() { return pressEvent(150, 440); }

TEST_F(Records, ASlowerGameShowsTheRecordOnTheSeventhLineUnderTheSixAsTheyWere)
{
    const auto pairs = foreseePairs(2);
    std::vector<ScriptStep> steps;
    // This game ends at 5 s with 2 tries and the next at 9 s with 3, worse in both, so the panel
    // must show the first game's result as the best and the file must not change.
    finishSmallGame(steps, pairs, false, 5);
    finishSmallGame(steps, pairs, true, 9);
    steps.push_back(ScriptStep([] {
        EXPECT_EQ(game.congratsShown, 1);
        EXPECT_TRUE(showsOnlyPanelLines(SDL_Rect{300, 0, 500, 500}, {{"Congratulations!", 50},
                                                                     {"You completed in", 110},
                                                                     {"9 seconds", 150},
                                                                     {"and in", 190},
                                                                     {"3 trys", 230},
                                                                     {"Total pairs: 2", 290},
                                                                     {"Your best: 5 s, 2 tries", 350}}));
    }));
    runScript(std::move(steps));
    EXPECT_EQ(readFile(recordsPath()), HEADER + "2x2 5 2 food\n");
}

TEST_F(Records, AStoppedGameCountsForNothing)
{
    const auto pairs = foreseePairs(2);
    // Stopped while its first pair fades; the fade then runs to its end.
    std::vector<ScriptStep> steps{pressStartStop(), pressCell(pairs[0].first), pressCell(pairs[0].second),
                                  keyEvent(SDLK_s)};
    // One event for each fade step after the stop, so that the pair finishes fading while no game
    // runs, where a match could wrongly be counted.
    for (int i = 0; i < expected::FADE_STEPS; ++i)
        steps.push_back(keyEvent(SDLK_x, false));
    steps.push_back(ScriptStep([] {
        EXPECT_EQ(game.running, 0);
        EXPECT_EQ(game.congratsShown, 0);
    }));
    runScript(std::move(steps));
    // Not even an empty file or a header may appear, since a stopped game must not reach the
    // records at all.
    EXPECT_FALSE(exists(recordsPath()));
    EXPECT_TRUE(congratsBestLine.empty());
}

} // namespace
