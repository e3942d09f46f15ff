// The records file against other processes and crashes: two games finishing at the same
// moment both keep their records, and a game killed anywhere between writing its temporary
// file and renaming it leaves the old file or the new one, whole.
#include "game/records/Records.h"
#include "support/FixtureTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class RecordsWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pairvane-records-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("XDG_STATE_HOME", home_.c_str(), 1);
        forgetRunRecords();
    }
    void TearDown() override
    {
        setRecordsWriteHook(nullptr);
        removeTree(home_);
    }

    std::string path() const { return home_ + "/pairvane/records"; }
    ParsedRecords readRecords() const { return parseRecords(readFile(path())); }

    std::string home_;
};

// A child that waits at a gate, then keeps one game's record and ends.
pid_t writerAtGate(int gate, int size, const std::string& set, int seconds, int tries)
{
    const pid_t pid = fork();
    if (pid == 0) {
        char go = 0;
        if (read(gate, &go, 1) != 1)
            _exit(2);
        keepGameRecord(Record{size, set, seconds, tries});
        _exit(0);
    }
    return pid;
}

bool endedWell(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(RecordsWriters, TwoGamesFinishingAtOnceBothKeepTheirRecords)
{
    constexpr int ROUNDS = 60;
    for (int round = 0; round < ROUNDS; ++round) {
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        // Both games on the same board and set half of the time, so each must merge the other's.
        const std::string setA = "a" + std::to_string(round);
        const std::string setB = round % 2 ? setA : "b" + std::to_string(round);
        const pid_t a = writerAtGate(gate[0], 4, setA, 100 - round, 50);
        const pid_t b = writerAtGate(gate[0], 4, setB, 200, 40 - round % 20);
        close(gate[0]);
        ASSERT_EQ(write(gate[1], "go", 2), 2) << "both open the gate at once";
        close(gate[1]);
        ASSERT_TRUE(endedWell(a));
        ASSERT_TRUE(endedWell(b));
    }
    const ParsedRecords records = readRecords();
    EXPECT_EQ(records.firstBadLine, 0) << records.problem;
    EXPECT_EQ(records.records.size(), static_cast<std::size_t>(ROUNDS + ROUNDS / 2));
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        const Record* a = findRecord(records.records, 4, "a" + std::to_string(round));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->seconds, 100 - round);
        if (round % 2) {
            EXPECT_EQ(a->tries, 40 - round % 20) << "the other game's tries, merged into the same line";
        } else {
            EXPECT_EQ(a->tries, 50);
            ASSERT_NE(findRecord(records.records, 4, "b" + std::to_string(round)), nullptr);
        }
    }
}

int stepPipe = -1;
RecordsWriteStep stopAt = RecordsWriteStep::TemporaryWritten;

// In the child: says it has reached the step and waits there to be killed.
void waitToBeKilled(RecordsWriteStep step)
{
    if (step != stopAt)
        return;
    if (write(stepPipe, "x", 1) != 1)
        _exit(2);
    for (;;)
        pause();
}

TEST_F(RecordsWriters, AGameKilledWhileWritingLeavesAWholeFile)
{
    const struct {
        RecordsWriteStep step;
        bool newFileInPlace;
    } stops[] = {
        {RecordsWriteStep::TemporaryWritten, false},
        {RecordsWriteStep::TemporaryFlushed, false},
        {RecordsWriteStep::Renamed, true},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(static_cast<int>(stop.step));
        removeTree(home_ + "/pairvane");
        forgetRunRecords();
        keepGameRecord(Record{4, "food", 40, 20});
        const std::string before = readFile(path());

        int reached[2];
        ASSERT_EQ(pipe(reached), 0);
        stopAt = stop.step;
        const pid_t child = fork();
        if (child == 0) {
            close(reached[0]);
            stepPipe = reached[1];
            setRecordsWriteHook(waitToBeKilled);
            keepGameRecord(Record{6, "things", 90, 30});
            _exit(0);
        }
        close(reached[1]);
        char got = 0;
        ASSERT_EQ(read(reached[0], &got, 1), 1) << "the child reached the step";
        close(reached[0]);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string after = readFile(path());
        const ParsedRecords records = readRecords();
        EXPECT_EQ(records.firstBadLine, 0) << records.problem;
        EXPECT_EQ(findRecord(records.records, 6, "things") != nullptr, stop.newFileInPlace);
        if (!stop.newFileInPlace) {
            EXPECT_EQ(after, before);
        }

        // The next game writes as usual over what the crash left.
        forgetRunRecords();
        testing::internal::CaptureStderr();
        keepGameRecord(Record{2, "food", 5, 2});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const ParsedRecords next = readRecords();
        EXPECT_EQ(next.firstBadLine, 0);
        EXPECT_NE(findRecord(next.records, 4, "food"), nullptr);
        EXPECT_NE(findRecord(next.records, 2, "food"), nullptr);
        struct stat info {};
        EXPECT_NE(lstat((home_ + "/pairvane/records.new").c_str(), &info), 0) << "no temporary file left";
    }
}

} // namespace
