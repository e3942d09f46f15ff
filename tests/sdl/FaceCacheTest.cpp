// The face cache through the real decoding workers: a picture seen before is not decoded again
// until it changes, whatever stands in an entry's place is ignored and made again, a cache that
// cannot be written costs nothing, the least recently used go first, and the set folders are
// never touched.
#include "support/GameHarness.h"
#include "support/Subprocess.h"

#include "game/DecodingWorkers.h"
#include "game/FaceCache.h"
#include "game/OwnPictureSets.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr std::size_t CARD_BYTES = static_cast<std::size_t>(CARD_TILE_SIDE) * CARD_TILE_SIDE * 4;

// One picture made into a card by the workers, as choosing a set makes each.
PictureJob makeCard(const std::string& path, bool cover = false)
{
    std::vector<PictureJob> jobs(1);
    jobs[0].path = path;
    jobs[0].cover = cover;
    runPictureJobs(
        jobs, [](PictureJob&) {}, nullptr);
    return jobs[0];
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* item = readdir(listing))
            if (std::string(item->d_name) != "." && std::string(item->d_name) != "..")
                names.push_back(item->d_name);
        closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

timespec modifiedAt(const std::string& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtim;
}

void setModified(const std::string& path, timespec when)
{
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// What a set folder shows of itself: every name under it with its kind, size, mode and the
// times a write would change.
std::map<std::string, std::tuple<unsigned, long long, long long, long long, long long, long long>>
snapshot(const std::string& folder)
{
    std::map<std::string, std::tuple<unsigned, long long, long long, long long, long long, long long>> seen;
    std::function<void(const std::string&)> walk = [&](const std::string& path) {
        struct stat info {};
        lstat(path.c_str(), &info);
        seen[path] = {info.st_mode,         info.st_size,        info.st_mtim.tv_sec,
                      info.st_mtim.tv_nsec, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
        if (S_ISDIR(info.st_mode))
            for (const std::string& name : namesIn(path))
                walk(path + "/" + name);
    };
    walk(folder);
    return seen;
}

class FaceCache : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        char pattern[] = "/tmp/pairvane-face-cache-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        cacheHome_ = root_ + "/cache";
        setenv("XDG_CACHE_HOME", cacheHome_.c_str(), 1);
        picture_ = root_ + "/set/p.png";
        writePng(picture_, solidPicture(90, 60, Rgb{200, 40, 30}));
    }
    void TearDown() override
    {
        forgetOwnSets();
        setFaceCacheLimit(0);
        setenv("XDG_DATA_HOME", fixtureTree().path("no-own-sets").c_str(), 1);
        setenv("XDG_CACHE_HOME", faceCacheHome().c_str(), 1);
        chmod(root_.c_str(), 0700);
        removeTree(root_);
        GameTest::TearDown();
    }

    std::string folder() const { return cacheHome_ + "/pairvane"; }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> found;
        for (const std::string& name : namesIn(folder()))
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".face") == 0)
                found.push_back(folder() + "/" + name);
        return found;
    }
    // The picture's bytes replaced by as many that no decoder takes, its time kept: only the
    // cache can still make a card of it.
    void spoilPictureKeepingItsStamp()
    {
        const timespec was = modifiedAt(picture_);
        writeFile(picture_, std::string(readFile(picture_).size(), 'x'));
        setModified(picture_, was);
    }

    std::string root_, cacheHome_, picture_;
};

// A picture seen before is not decoded again: with its bytes spoilt under an unchanged size
// and time it still gives the card kept for it; any change of either is a miss, and a picture
// that then fails is not kept, so it fails (and is named) again in every later run.
TEST_F(FaceCache, APictureSeenBeforeIsNotDecodedAgainUntilItsSizeOrTimeChanges)
{
    struct Change {
        const char* name;
        std::function<void(const std::string& path, timespec was)> apply;
        bool hit;
    };
    // clang-format off
    // Columns: what changes after the bytes are spoilt, how, whether the kept card is used.
    const std::vector<Change> changes = {
        {"nothing",               [](const std::string& path, timespec was) { setModified(path, was); },    true},
        {"a nanosecond later",    [](const std::string& path, timespec was) {
                                      setModified(path, {was.tv_sec, (was.tv_nsec + 1) % 1000000000}); }, false},
        {"a second earlier",      [](const std::string& path, timespec was) {
                                      setModified(path, {was.tv_sec - 1, was.tv_nsec}); },                  false},
        {"one byte more",         [](const std::string& path, timespec was) {
                                      writeFile(path, readFile(path) + "x"); setModified(path, was); },     false},
    };
    // clang-format on
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        removeTree(cacheHome_);
        writePng(picture_, solidPicture(90, 60, Rgb{200, 40, 30}));
        const timespec was = modifiedAt(picture_);
        const PictureJob fresh = makeCard(picture_);
        ASSERT_TRUE(fresh.made) << fresh.problem;
        ASSERT_EQ(entries().size(), 1u);

        spoilPictureKeepingItsStamp();
        change.apply(picture_, was);
        for (int run = 0; run < 2; ++run) {
            const PictureJob again = makeCard(picture_);
            EXPECT_EQ(again.made, change.hit) << again.problem;
            if (change.hit)
                EXPECT_TRUE(again.card.pixels == fresh.card.pixels);
            else
                EXPECT_FALSE(again.problem.empty());
            EXPECT_EQ(entries().size(), 1u) << "a picture that fails is not kept";
        }
    }
}

TEST_F(FaceCache, AFaceAndACoverOfOnePictureAreEntriesOfTheirOwn)
{
    const PictureJob face = makeCard(picture_, false);
    const PictureJob cover = makeCard(picture_, true);
    ASSERT_TRUE(face.made && cover.made);
    ASSERT_FALSE(face.card.pixels == cover.card.pixels);
    EXPECT_EQ(entries().size(), 2u);

    spoilPictureKeepingItsStamp();
    const PictureJob keptCover = makeCard(picture_, true);
    const PictureJob keptFace = makeCard(picture_, false);
    ASSERT_TRUE(keptFace.made && keptCover.made);
    EXPECT_TRUE(keptFace.card.pixels == face.card.pixels);
    EXPECT_TRUE(keptCover.card.pixels == cover.card.pixels);
}

// Whatever stands in an entry's place that is not exactly the entry of this picture is a miss:
// the card is decoded again and the entry made anew. The damaged entries below hold a painted
// card, so that one wrongly trusted shows on the card made.
TEST_F(FaceCache, ADamagedOrForeignEntryIsIgnoredAndMadeAgain)
{
    struct Damage {
        const char* name;
        std::function<void(const std::string& entry, const std::string& painted, const std::string& root)>
            apply;
        bool madeAgain; // a rename can go over it
    };
    const auto rewrite = [](const std::string& entry, const std::string& bytes) {
        unlink(entry.c_str());
        writeFile(entry, bytes);
    };
    // clang-format off
    // Columns: what stands in the entry's place, how it is put there, whether it can be replaced.
    const std::vector<Damage> damages = {
        {"the entry cut short",    [&](const std::string& e, const std::string& p, const std::string&) {
                                       rewrite(e, p.substr(0, p.size() - 1)); },                            true},
        {"one byte too many",      [&](const std::string& e, const std::string& p, const std::string&) {
                                       rewrite(e, p + "x"); },                                              true},
        {"another format version", [&](const std::string& e, std::string p, const std::string&) {
                                       p[8] ^= 1; rewrite(e, p); },                                         true},
        {"another picture's path", [&](const std::string& e, std::string p, const std::string&) {
                                       p[p.size() - CARD_BYTES - 1] ^= 1; rewrite(e, p); },                 true},
        {"an empty file",          [&](const std::string& e, const std::string&, const std::string&) {
                                       rewrite(e, ""); },                                                   true},
        {"a link to an entry",     [](const std::string& e, const std::string& p, const std::string& root) {
                                       writeFile(root + "/elsewhere", p); unlink(e.c_str());
                                       ASSERT_EQ(symlink((root + "/elsewhere").c_str(), e.c_str()), 0); },  true},
        {"a pipe",                 [](const std::string& e, const std::string&, const std::string&) {
                                       unlink(e.c_str()); ASSERT_EQ(mkfifo(e.c_str(), 0600), 0); },         true},
        {"a folder",               [](const std::string& e, const std::string&, const std::string&) {
                                       unlink(e.c_str()); ASSERT_EQ(mkdir(e.c_str(), 0700), 0); },          false},
    };
    // clang-format on
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        removeTree(cacheHome_);
        const PictureJob fresh = makeCard(picture_);
        ASSERT_TRUE(fresh.made) << fresh.problem;
        ASSERT_EQ(entries().size(), 1u);
        const std::string entry = entries()[0];
        const std::string good = readFile(entry);
        ASSERT_GT(good.size(), CARD_BYTES);
        std::string painted = good;
        std::fill(painted.end() - CARD_BYTES, painted.end(), '\x11');

        damage.apply(entry, painted, root_);
        const PictureJob again = makeCard(picture_);
        ASSERT_TRUE(again.made) << again.problem;
        EXPECT_TRUE(again.card.pixels == fresh.card.pixels);
        struct stat info {};
        ASSERT_EQ(lstat(entry.c_str(), &info), 0);
        EXPECT_EQ(S_ISREG(info.st_mode), damage.madeAgain);
        if (damage.madeAgain) {
            EXPECT_EQ(readFile(entry), good);
        }
        EXPECT_EQ(namesIn(folder()).size(), 1u) << "nothing but the entry is left in the folder";
    }
}

// A cache that cannot be written still gives every card, and says nothing about it.
TEST_F(FaceCache, ACacheThatCannotBeWrittenCostsNothingButTheSpeedUp)
{
    const PictureJob reference = makeCard(picture_);
    ASSERT_TRUE(reference.made) << reference.problem;
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

    struct Obstacle {
        const char* name;
        std::function<void()> put;
        std::function<void()> takeAway;
    };
    struct rlimit fileSize {};
    getrlimit(RLIMIT_FSIZE, &fileSize);
    // clang-format off
    // Columns: what is in the way, putting it there, taking it away.
    const std::vector<Obstacle> obstacles = {
        {"XDG_CACHE_HOME is a file",   [&] { writeFile(root_ + "/file", "mine");
                                             setenv("XDG_CACHE_HOME", (root_ + "/file").c_str(), 1); },
                                       [&] { EXPECT_EQ(readFile(root_ + "/file"), "mine"); }},
        {"the game's folder is a file", [&] { removeTree(cacheHome_); writeFile(folder(), "mine"); },
                                       [&] { EXPECT_EQ(readFile(folder()), "mine"); unlink(folder().c_str()); }},
        {"no folder named at all",     [&] { unsetenv("XDG_CACHE_HOME"); unsetenv("HOME"); },
                                       [&] { setenv("HOME", home.c_str(), 1); }},
        // A full disk: every write beyond the first bytes of a file fails.
        {"no room for an entry",       [&] { removeTree(cacheHome_); signal(SIGXFSZ, SIG_IGN);
                                             struct rlimit small = fileSize; small.rlim_cur = 1000;
                                             setrlimit(RLIMIT_FSIZE, &small); },
                                       [&] { setrlimit(RLIMIT_FSIZE, &fileSize); signal(SIGXFSZ, SIG_DFL);
                                             EXPECT_EQ(namesIn(folder()), std::vector<std::string>{}); }},
    };
    // clang-format on
    for (const Obstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.name);
        setenv("XDG_CACHE_HOME", cacheHome_.c_str(), 1);
        obstacle.put();
        testing::internal::CaptureStderr();
        const PictureJob first = makeCard(picture_);
        const PictureJob second = makeCard(picture_);
        const std::string said = testing::internal::GetCapturedStderr();
        obstacle.takeAway();
        EXPECT_TRUE(first.made && second.made) << first.problem << second.problem;
        EXPECT_TRUE(first.card.pixels == reference.card.pixels);
        EXPECT_TRUE(second.card.pixels == reference.card.pixels);
        EXPECT_EQ(said, "");
    }
}

TEST_F(FaceCache, TheFolderFollowsTheBaseDirectoryRules)
{
    struct Place {
        const char* cacheHome; // nullptr: unset
        const char* home;
        const char* folder;
    };
    // clang-format off
    // Columns: XDG_CACHE_HOME, HOME, the cache's folder (empty: none).
    const Place places[] = {
        {"/x/cache", "/h",    "/x/cache/pairvane"},
        {nullptr,    "/h",    "/h/.cache/pairvane"},
        {"",         "/h",    "/h/.cache/pairvane"},
        {"cache",    "/h",    "/h/.cache/pairvane"},
        {"/x/cache", nullptr, "/x/cache/pairvane"},
        {nullptr,    nullptr, ""},
        {"cache",    "h",     ""},
    };
    // clang-format on
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Place& place : places) {
        SCOPED_TRACE(std::string(place.cacheHome ? place.cacheHome : "(unset)") + ", " +
                     (place.home ? place.home : "(unset)"));
        place.cacheHome ? setenv("XDG_CACHE_HOME", place.cacheHome, 1) : unsetenv("XDG_CACHE_HOME");
        place.home ? setenv("HOME", place.home, 1) : unsetenv("HOME");
        EXPECT_EQ(faceCacheFolder(), place.folder);
    }
    setenv("HOME", home.c_str(), 1);
}

// Many cards on both workers at once: the folder is made private, and holds one whole entry a
// card and nothing else, no temporary file among them.
TEST_F(FaceCache, WorkersWritingTogetherLeaveWholeEntriesAndNothingElse)
{
    constexpr int PICTURES = 12;
    std::vector<PictureJob> jobs;
    for (int i = 0; i < PICTURES; ++i) {
        const std::string path = root_ + "/set/" + std::to_string(i) + ".png";
        writePng(path, solidPicture(40 + i, 50, Rgb{static_cast<std::uint8_t>(20 * i), 100, 50}));
        for (bool cover : {false, true}) {
            jobs.emplace_back();
            jobs.back().path = path;
            jobs.back().cover = cover;
        }
    }
    runPictureJobs(
        jobs, [](PictureJob& job) { EXPECT_TRUE(job.made) << job.problem; }, nullptr);

    const std::vector<std::string> names = namesIn(folder());
    EXPECT_EQ(names.size(), jobs.size());
    EXPECT_EQ(entries().size(), jobs.size());
    for (const std::string& path : {cacheHome_, folder()}) {
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
    }
    // Every entry reads back as the card it was made from.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        RgbaImage kept;
        FaceKey key{jobs[i].path, {}, jobs[i].cover};
        ASSERT_TRUE(stampPicture(jobs[i].path, &key.stamp));
        ASSERT_TRUE(findCachedFace(key, &kept));
        EXPECT_TRUE(kept.pixels == jobs[i].card.pixels);
    }
}

// Beyond the limit the least recently used entries go, a hit counting as a use; files of
// others in the folder stay, and so does a temporary file of a write that may be in progress,
// while one a killed game left long ago goes.
TEST_F(FaceCache, TheLimitDropsTheLeastRecentlyUsedFirst)
{
    struct Case {
        const char* name;
        const char* used; // the entry found just before the trim, if any
        std::vector<std::string> left;
    };
    // clang-format off
    // Columns: the case, the entry used last, the entries left by the trim (a, b, c made in that order).
    const std::vector<Case> cases = {
        {"no use",       nullptr, {"b", "c"}},
        {"a used",       "a",     {"a", "c"}},
        {"b used",       "b",     {"b", "c"}},
    };
    // clang-format on
    RgbaImage card(CARD_TILE_SIDE, CARD_TILE_SIDE);
    std::fill(card.pixels.begin(), card.pixels.end(), 90);
    const auto keyOf = [](const std::string& name) {
        return FaceKey{"/pictures/" + name + ".png", {10, 20, 30}, false};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeTree(cacheHome_);
        std::map<std::string, std::string> entryOf;
        for (const char* name : {"a", "b", "c"}) {
            const std::vector<std::string> before = entries();
            keepCachedFace(keyOf(name), card);
            const std::vector<std::string> after = entries();
            ASSERT_EQ(after.size(), before.size() + 1);
            for (const std::string& entry : after)
                if (std::find(before.begin(), before.end(), entry) == before.end())
                    entryOf[name] = entry;
        }
        // Made in that order, long enough ago for the order to be plain.
        const std::time_t now = std::time(nullptr);
        setModified(entryOf["a"], {now - 300, 0});
        setModified(entryOf["b"], {now - 200, 0});
        setModified(entryOf["c"], {now - 100, 0});
        writeFile(folder() + "/notes.txt", std::string(100000, 'n'));
        writeFile(folder() + "/.new-young", "in progress");
        writeFile(folder() + "/.new-stale", "left behind");
        setModified(folder() + "/.new-stale", {now - 2 * 60 * 60, 0});
        RgbaImage found;
        if (c.used) {
            ASSERT_TRUE(findCachedFace(keyOf(c.used), &found));
        }

        setFaceCacheLimit(2 * readFile(entryOf["a"]).size());
        trimFaceCache();

        std::vector<std::string> left;
        for (const char* name : {"a", "b", "c"})
            if (access(entryOf[name].c_str(), F_OK) == 0)
                left.push_back(name);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(access((folder() + "/notes.txt").c_str(), F_OK), 0);
        EXPECT_EQ(access((folder() + "/.new-young").c_str(), F_OK), 0);
        EXPECT_NE(access((folder() + "/.new-stale").c_str(), F_OK), 0);
    }
}

// Choosing a set, again with the cache warm, and --list-sets read the set's folder and write
// only the cache: its listing, sizes, modes and times of change stay as they were.
TEST_F(FaceCache, TheSetFolderIsNeverWrittenOrTouched)
{
    const std::string home = root_ + "/data";
    const std::string set = home + "/pairvane/sets/untouched";
    for (int i = 0; i < 18; ++i)
        writePng(set + "/" + std::to_string(i) + ".png",
                 solidPicture(30, 30 + i, Rgb{10, static_cast<std::uint8_t>(12 * i), 90}));
    writePng(set + "/cover.png", solidPicture(40, 40, Rgb{0, 0, 0}));
    writeFile(set + "/pairs.txt", "0.png | zero\n");
    // Times of the past, so that a write now could not leave them as they are.
    for (const std::string& name : namesIn(set))
        setModified(set + "/" + name, {1600000000, 123456789});
    setModified(set, {1600000000, 5});
    const auto before = snapshot(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    listOwnSets();
    int chosen = -1;
    for (int s = 0; s < pictureSetCount(); ++s)
        if (std::string(pictureSetName(s)) == "untouched")
            chosen = s;
    ASSERT_GE(chosen, 0);
    int pairsLeft = 0;
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(loadSetFaces(chosen, nullptr, &pairsLeft)) << pairsLeft;
        releaseSetFaces(chosen);
    }
    const std::size_t kept = entries().size();
    EXPECT_GT(kept, 0u);
    EXPECT_EQ(snapshot(home), before);

    ProcessOptions options;
    options.arguments = {"--list-sets"};
    options.workingDirectory = fixtureTree().root();
    options.environment = {{"XDG_DATA_HOME", home}, {"XDG_CACHE_HOME", cacheHome_}, {"DISPLAY", ""}};
    const ProcessResult result = runProcess(PAIRVANE_BINARY, options, std::chrono::seconds(30));
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitStatus, 0);
    std::istringstream out(result.out);
    std::string line, last;
    while (std::getline(out, line))
        last = line;
    EXPECT_EQ(last,
              "Card faces made from pictures are kept in " + folder() + " (it may be deleted at any time)");
    EXPECT_EQ(snapshot(home), before);
    EXPECT_GE(entries().size(), kept);
}

} // namespace
