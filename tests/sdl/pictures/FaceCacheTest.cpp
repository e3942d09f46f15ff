// The face cache through the real decoding workers: a picture seen before is not decoded again
// until it changes, whatever stands in an entry's place is ignored and made again, a cache that
// cannot be written costs nothing, the least recently used of the game's own entries go first
// and the folder stays within its limit in play, and the set folders are never touched.
#include "support/GameHarness.h"
#include "support/OwnSetHome.h"

#include "game/model/Board.h"
#include "game/pictures/DecodingWorkers.h"
#include "game/pictures/FaceCache.h"
#include "game/sets/PictureSets.h"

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
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr std::size_t CARD_BYTES = static_cast<std::size_t>(CARD_TILE_SIDE) * CARD_TILE_SIDE * 4;
constexpr std::size_t CHECKSUM_BYTES = 8;
constexpr off_t TWO_GIGABYTES = off_t{2} << 30;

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

// A file of two gigabytes that takes no room: its bytes are a hole.
void writeSparseFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(ftruncate(fd, TWO_GIGABYTES), 0) << path;
    close(fd);
}

// A card no picture makes: a card made that shows it came from the entry kept for it.
RgbaImage paintedCard()
{
    RgbaImage card(CARD_TILE_SIDE, CARD_TILE_SIDE);
    std::fill(card.pixels.begin(), card.pixels.end(), 0x11);
    return card;
}

// The painted card kept for the picture at `path` as it stands now, as if made from it.
void keepPaintedCard(const std::string& path)
{
    FaceKey key{path, {}, false};
    ASSERT_TRUE(stampPicture(path, &key.stamp)) << path;
    keepCachedFace(key, paintedCard());
}

std::thread noThread(std::function<void()>)
{
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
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
        setWorkerStart(nullptr);
        setFaceCacheLimit(0);
        setFaceFormatVersion(0);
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
    std::uint64_t bytesOfEntries() const
    {
        std::uint64_t total = 0;
        for (const std::string& entry : entries()) {
            struct stat info {};
            if (stat(entry.c_str(), &info) == 0)
                total += static_cast<std::uint64_t>(info.st_size);
        }
        return total;
    }

    std::string root_, cacheHome_, picture_;
};

// A picture seen before is not decoded again: the card kept for it is used (here a painted one,
// so that a use shows) until its bytes may have changed. Bytes replaced under the same size with
// the time put back by hand (touch -r) still change what the card is made from: the new face
// shows, and its entry is kept beside the old. A picture that then fails is not kept, so it
// fails (and is named) again in every later run.
TEST_F(FaceCache, APictureIsDecodedAgainWhenItsBytesMayHaveChanged)
{
    const std::string other = root_ + "/other.png";
    writePng(other, solidPicture(90, 60, Rgb{30, 40, 200}));
    const std::string original = readFile(picture_), replacement = readFile(other);
    ASSERT_EQ(original.size(), replacement.size()) << "the two pictures must be of one size";
    const PictureJob red = makeCard(picture_);
    const PictureJob blue = makeCard(other);
    ASSERT_TRUE(red.made && blue.made) << red.problem << blue.problem;
    ASSERT_FALSE(red.card.pixels == blue.card.pixels);

    const std::string KEPT = "the kept card", RED = "the red face", BLUE = "the blue face", NONE = "no card";
    const auto shown = [&](const PictureJob& job) {
        if (!job.made)
            return NONE;
        if (job.card.pixels == paintedCard().pixels)
            return KEPT;
        if (job.card.pixels == red.card.pixels)
            return RED;
        return job.card.pixels == blue.card.pixels ? BLUE : std::string("another card");
    };
    struct Change {
        const char* name;
        std::function<void(const std::string& path)> apply;
        std::string shows;
    };
    // clang-format off
    // Columns: what happens to the picture after its card is kept, how, what a card made of it shows.
    const std::vector<Change> changes = {
        {"nothing",                                  [](const std::string&) {},                        KEPT},
        {"a nanosecond later",                       [](const std::string& path) {
            const timespec was = modifiedAt(path); setModified(path, {was.tv_sec, (was.tv_nsec + 1) % 1000000000}); },
                                                                                                       RED},
        {"a second earlier",                         [](const std::string& path) {
            const timespec was = modifiedAt(path); setModified(path, {was.tv_sec - 1, was.tv_nsec}); }, RED},
        {"another picture written over it",          [&](const std::string& path) {
            const timespec was = modifiedAt(path); writeFile(path, replacement); setModified(path, was); },
                                                                                                       BLUE},
        {"another picture moved into its place",     [&](const std::string& path) {
            const timespec was = modifiedAt(path); writeFile(root_ + "/set/new.png", replacement);
            ASSERT_EQ(rename((root_ + "/set/new.png").c_str(), path.c_str()), 0); setModified(path, was); },
                                                                                                       BLUE},
        {"bytes no decoder takes written over it",   [&](const std::string& path) {
            const timespec was = modifiedAt(path); writeFile(path, std::string(original.size(), 'x'));
            setModified(path, was); },                                                                 NONE},
    };
    // clang-format on
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        removeTree(cacheHome_);
        writeFile(picture_, original);
        ASSERT_TRUE(makeCard(picture_).made);
        keepPaintedCard(picture_);
        ASSERT_EQ(entries().size(), 1u);

        change.apply(picture_);
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "first run" : "second run");
            const PictureJob again = makeCard(picture_);
            EXPECT_EQ(shown(again), change.shows) << again.problem;
            EXPECT_EQ(again.problem.empty(), change.shows != NONE);
            EXPECT_EQ(entries().size(), change.shows == KEPT || change.shows == NONE ? 1u : 2u)
                << "a new face is kept beside the old; a picture that fails is not kept";
        }
    }
}

// A picture whose every time matches the one kept (a file system of coarse times, or none for
// the last change) is still told apart by any one part of its stamp, its inode among them: the
// keys are made by hand, since two files written one after the other here never share one.
TEST_F(FaceCache, EachPartOfAPicturesStampFindsOnlyItsOwnFace)
{
    const FaceKey kept{"/pictures/p.png", {4000, 1600000000, 500, 77, 1600000100, 900}, false};
    keepCachedFace(kept, paintedCard());
    RgbaImage found;
    ASSERT_TRUE(findCachedFace(kept, &found));
    EXPECT_TRUE(found.pixels == paintedCard().pixels);

    struct Change {
        const char* name;
        std::function<void(PictureStamp&)> apply;
    };
    // clang-format off
    const Change changes[] = {
        {"its size",                        [](PictureStamp& s) { ++s.size; }},
        {"its modification, a second",      [](PictureStamp& s) { ++s.modifiedSeconds; }},
        {"its modification, a nanosecond",  [](PictureStamp& s) { ++s.modifiedNanoseconds; }},
        {"another file moved into place",   [](PictureStamp& s) { ++s.inode; }},
        {"its last change, a second",       [](PictureStamp& s) { ++s.changedSeconds; }},
        {"its last change, a nanosecond",   [](PictureStamp& s) { ++s.changedNanoseconds; }},
    };
    // clang-format on
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        FaceKey other = kept;
        change.apply(other.stamp);
        EXPECT_FALSE(findCachedFace(other, &found));
    }
}

TEST_F(FaceCache, AFaceAndACoverOfOnePictureAreEntriesOfTheirOwn)
{
    const PictureJob face = makeCard(picture_, false);
    const PictureJob cover = makeCard(picture_, true);
    ASSERT_TRUE(face.made && cover.made);
    ASSERT_FALSE(face.card.pixels == cover.card.pixels);
    EXPECT_EQ(entries().size(), 2u);

    for (bool isCover : {true, false}) {
        FaceKey key{picture_, {}, isCover};
        ASSERT_TRUE(stampPicture(picture_, &key.stamp));
        RgbaImage kept;
        ASSERT_TRUE(findCachedFace(key, &kept));
        EXPECT_TRUE(kept.pixels == (isCover ? cover : face).card.pixels) << (isCover ? "cover" : "face");
    }
}

// Whatever stands in an entry's place that is not exactly the entry of this picture, with the
// pixels it was kept with, is a miss: the card is decoded again and the entry made anew. Most
// damaged entries below hold a painted card, so that one wrongly trusted shows on the card made.
TEST_F(FaceCache, ADamagedOrForeignEntryIsIgnoredAndMadeAgain)
{
    struct Damage {
        const char* name;
        std::function<void(const std::string& entry, const std::string& good, const std::string& painted,
                           const std::string& root)>
            apply;
        bool madeAgain; // a rename can go over it
    };
    using Good = const std::string&;
    const std::size_t pixelsAt = CARD_BYTES; // from the end
    const std::size_t checksumAt = CARD_BYTES + CHECKSUM_BYTES;
    const auto rewrite = [](const std::string& entry, const std::string& bytes) {
        unlink(entry.c_str());
        writeFile(entry, bytes);
    };
    // clang-format off
    // Columns: what stands in the entry's place, how it is put there, whether it can be replaced.
    const std::vector<Damage> damages = {
        {"the entry cut short",    [&](const std::string& e, Good, const std::string& p, const std::string&) {
                                       rewrite(e, p.substr(0, p.size() - 1)); },                            true},
        {"one byte too many",      [&](const std::string& e, Good, const std::string& p, const std::string&) {
                                       rewrite(e, p + "x"); },                                              true},
        {"another format version", [&](const std::string& e, Good, std::string p, const std::string&) {
                                       p[8] ^= 1; rewrite(e, p); },                                         true},
        {"another picture's path", [&](const std::string& e, Good, std::string p, const std::string&) {
                                       p[p.size() - checksumAt - 1] ^= 1; rewrite(e, p); },                 true},
        {"other pixels, its own checksum kept",
                                   [&](const std::string& e, Good, const std::string& p, const std::string&) {
                                       rewrite(e, p); },                                                    true},
        {"one pixel byte flipped", [&](const std::string& e, std::string g, const std::string&, const std::string&) {
                                       g[g.size() - pixelsAt / 2] ^= 0x80; rewrite(e, g); },                true},
        {"every pixel byte flipped",
                                   [&](const std::string& e, std::string g, const std::string&, const std::string&) {
                                       for (std::size_t i = g.size() - pixelsAt; i < g.size(); ++i) g[i] ^= 0xff;
                                       rewrite(e, g); },                                                    true},
        {"its checksum flipped",   [&](const std::string& e, std::string g, const std::string&, const std::string&) {
                                       g[g.size() - pixelsAt - 1] ^= 1; rewrite(e, g); },                   true},
        {"an empty file",          [&](const std::string& e, Good, const std::string&, const std::string&) {
                                       rewrite(e, ""); },                                                   true},
        {"a sparse file of 2 GB",  [](const std::string& e, Good, const std::string&, const std::string&) {
                                       unlink(e.c_str()); writeSparseFile(e); },                            true},
        {"a link to an entry",     [](const std::string& e, Good, const std::string& p, const std::string& root) {
                                       writeFile(root + "/elsewhere", p); unlink(e.c_str());
                                       ASSERT_EQ(symlink((root + "/elsewhere").c_str(), e.c_str()), 0); },  true},
        {"a pipe",                 [](const std::string& e, Good, const std::string&, const std::string&) {
                                       unlink(e.c_str()); ASSERT_EQ(mkfifo(e.c_str(), 0600), 0); },         true},
        {"a folder",               [](const std::string& e, Good, const std::string&, const std::string&) {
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

        damage.apply(entry, good, painted, root_);
        const PictureJob again = makeCard(picture_);
        ASSERT_TRUE(again.made) << again.problem;
        EXPECT_TRUE(again.card.pixels == fresh.card.pixels);
        struct stat info {};
        ASSERT_EQ(lstat(entry.c_str(), &info), 0);
        EXPECT_EQ(S_ISREG(info.st_mode), damage.madeAgain);
        if (damage.madeAgain) {
            ASSERT_EQ(static_cast<std::size_t>(info.st_size), good.size());
            EXPECT_TRUE(readFile(entry) == good) << "the entry was not replaced by the card made";
        }
        EXPECT_EQ(namesIn(folder()).size(), 1u) << "nothing but the entry is left in the folder";
    }
}

// Faces made by an older look of the game are not shown once its look changes: each version of
// the face format finds only its own entries, and the other's stay as they were.
TEST_F(FaceCache, AFaceKeptUnderAnotherFormatVersionIsMadeAgain)
{
    const PictureJob fresh = makeCard(picture_);
    ASSERT_TRUE(fresh.made) << fresh.problem;
    keepPaintedCard(picture_);

    setFaceFormatVersion(FACE_FORMAT_VERSION + 1);
    const PictureJob later = makeCard(picture_);
    ASSERT_TRUE(later.made) << later.problem;
    EXPECT_TRUE(later.card.pixels == fresh.card.pixels) << "a face of the older look was shown";
    EXPECT_EQ(entries().size(), 2u);

    setFaceFormatVersion(0);
    EXPECT_TRUE(makeCard(picture_).card.pixels == paintedCard().pixels);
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

// Beyond the limit the least recently used entries go, a hit counting as a use, and an entry
// whose use is marked far in the future before all. Files of others in the folder are neither
// counted nor removed, however large, new or like an entry they are (its name, or its name and
// size); so does a temporary file of a write that may be in progress, while one a killed game
// left long ago goes.
TEST_F(FaceCache, TheLimitDropsTheLeastRecentlyUsedEntriesFirstAndNothingElse)
{
    struct Case {
        const char* name;
        const char* used;    // the entry found just before the trim, if any
        const char* future;  // the entry whose use is marked a year ahead, if any
        std::uint64_t limit; // in entries
        std::vector<std::string> left;
    };
    // clang-format off
    // Columns: the case, the entry used last, the entry used "in the future", the limit in entries,
    // the entries left by the trim (a, b, c made in that order).
    const std::vector<Case> cases = {
        {"no use",          nullptr, nullptr, 2, {"b", "c"}},
        {"a used",          "a",     nullptr, 2, {"a", "c"}},
        {"b used",          "b",     nullptr, 2, {"b", "c"}},
        {"c in the future", nullptr, "c",     2, {"a", "b"}},
        {"room for all",    nullptr, nullptr, 3, {"a", "b", "c"}},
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
        const std::size_t entrySize = readFile(entryOf["a"]).size();
        const std::string bigNotes = folder() + "/notes.txt";
        const std::string bigLikeAnEntry = folder() + "/0123456789abcdef.face";
        const std::string sizedLikeAnEntry = folder() + "/fedcba9876543210.face";
        writeSparseFile(bigNotes);
        writeSparseFile(bigLikeAnEntry);
        writeFile(sizedLikeAnEntry, std::string(entrySize, 'f'));
        for (const std::string& foreign : {bigNotes, bigLikeAnEntry, sizedLikeAnEntry})
            setModified(foreign, {now + 365 * 24 * 60 * 60, 0});
        writeFile(folder() + "/.new-x9Y8z7", "in progress");
        writeFile(folder() + "/.new-a1B2c3", "left behind");
        setModified(folder() + "/.new-a1B2c3", {now - 2 * 60 * 60, 0});
        writeFile(folder() + "/.new-of-another-program", "theirs");
        setModified(folder() + "/.new-of-another-program", {now - 2 * 60 * 60, 0});
        RgbaImage found;
        if (c.used) {
            ASSERT_TRUE(findCachedFace(keyOf(c.used), &found));
        }
        if (c.future)
            setModified(entryOf[c.future], {now + 365 * 24 * 60 * 60, 0});

        setFaceCacheLimit(c.limit * entrySize);
        trimFaceCache();

        std::vector<std::string> left;
        for (const char* name : {"a", "b", "c"})
            if (access(entryOf[name].c_str(), F_OK) == 0)
                left.push_back(name);
        EXPECT_EQ(left, c.left);
        for (const std::string& foreign : {bigNotes, bigLikeAnEntry, sizedLikeAnEntry})
            EXPECT_EQ(access(foreign.c_str(), F_OK), 0) << foreign;
        EXPECT_EQ(access((folder() + "/.new-x9Y8z7").c_str(), F_OK), 0);
        EXPECT_EQ(access((folder() + "/.new-of-another-program").c_str(), F_OK), 0);
        EXPECT_NE(access((folder() + "/.new-a1B2c3").c_str(), F_OK), 0);
    }
}

// In play the folder stays within its limit: every batch of pictures made, the samples of the
// selection screen or a set's first deal, on the workers or on the game's own thread, is
// followed by a trim.
TEST_F(FaceCache, MakingASetsFacesKeepsTheFolderWithinItsLimit)
{
    const std::string home = root_ + "/data";
    for (int i = 0; i < 24; ++i)
        writePng(home + "/pairvane/sets/bounded/" + std::to_string(i) + ".png",
                 solidPicture(30, 30 + i, Rgb{90, static_cast<std::uint8_t>(10 * i), 10}));
    writePng(home + "/pairvane/sets/bounded/cover.png", solidPicture(40, 40, Rgb{0, 0, 0}));
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // A little over two entries of this set.
    const std::uint64_t limit = 2 * (CARD_BYTES + CHECKSUM_BYTES + 1024);

    struct Way {
        const char* name;
        WorkerStart start;
        bool samples; // the selection screen's samples, or else the set chosen
    };
    // clang-format off
    // Columns: how the faces are made, how threads start, what makes them.
    const Way ways[] = {
        {"a set chosen, on the workers",                 nullptr,  false},
        {"a set chosen, on the game's own thread",       noThread, false},
        {"the samples of a page, on the workers",        nullptr,  true},
        {"the samples of a page, on the game's own thread", noThread, true},
    };
    // clang-format on
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        removeTree(cacheHome_);
        forgetOwnSets();
        listOwnSets();
        int chosen = -1;
        for (int s = 0; s < pictureSetCount(); ++s)
            if (std::string(pictureSetName(s)) == "bounded")
                chosen = s;
        ASSERT_GE(chosen, 0);
        setWorkerStart(way.start);
        setFaceCacheLimit(limit);
        testing::internal::CaptureStderr();
        if (way.samples) {
            SDL_Surface* samples[3] = {};
            EXPECT_EQ(setSamples(chosen, samples), 3);
        } else {
            int pairsLeft = 0;
            EXPECT_TRUE(loadSetFaces(chosen, nullptr, &pairsLeft)) << pairsLeft;
            EXPECT_GT(pairsFor(boardSize), 2) << "the deal must make more faces than the limit holds";
        }
        testing::internal::GetCapturedStderr();
        setWorkerStart(nullptr);
        EXPECT_FALSE(entries().empty());
        EXPECT_LE(bytesOfEntries(), limit);
        releaseSetFaces(chosen);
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

    const ProcessResult result = runListSets(PAIRVANE_BINARY, fixtureTree().root(),
                                             {{"XDG_DATA_HOME", home}, {"XDG_CACHE_HOME", cacheHome_}});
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
