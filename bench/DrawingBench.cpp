// In-process figures on the dummy drivers with the real data tree: loading, full redraws,
// labels, card flips, motion handling, clock ticks, the deal, how soon a pushed event is
// taken by an idle main loop, and how soon the first effect after a silence is mixed.
#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/model/Board.h"
#include "game/play/Clock.h"
#include "game/play/Play.h"
#include "game/records/Records.h"
#include "game/records/RecordsFile.h"
#include "game/screens/MainScreen.h"
#include "game/sets/PictureSets.h"
#include "game/start/Entry.h"
#include "game/text/Labels.h"
#include "game/text/TextFonts.h"

#include <benchmark/benchmark.h>

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

void noWait(std::uint32_t) {}

void startOnce()
{
    static bool started = false;
    if (started)
        return;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(PAIRVANE_DATA_DIR) != 0)
        std::abort();
    setWaitFunction(noWait);
    startPairvane();
    started = true;
}

void dealLargeBoard(bool running)
{
    setBoardSize(6);
    dealBoard();
    game.running = running ? 1 : 0;
    game.congratsShown = 0;
}

void BM_LoadAllDataFiles(benchmark::State& state)
{
    startOnce();
    wakeSoundDevice(); // a device that rested loads no sound
    for (auto _ : state) {
        // The 119 files as start-up reads them (the engine's five, then the game's 114);
        // every picture loaded here is released again so the run does not grow.
        SDL_FreeSurface(loadDisplayPicture("pics/rizirazavuz.png"));
        SDL_FreeSurface(loadPicture("pics/bk_icon.png"));
        SDL_FreeSurface(loadPicture("pics/sound_high.png"));
        SDL_FreeSurface(loadDisplayPicture("pics/background.png"));
        TTF_Font* fonts[3] = {loadFont("fonts/bluestone.ttf", 40), loadFont("fonts/bluestone.ttf", 32),
                              loadFont("fonts/bluestone.ttf", 20)};
        for (TTF_Font* f : fonts)
            TTF_CloseFont(f);
        for (const char* s : {"flip-piece", "hit", "hit2", "hit3", "miss", "miss2", "miss3", "tick",
                              "cheering", "click", "click2"}) {
            char path[64];
            std::snprintf(path, sizeof path, "sounds/%s.ogg", s);
            Mix_FreeChunk(loadSound(path));
        }
        for (const char* d :
             {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "zero"}) {
            char path[64];
            std::snprintf(path, sizeof path, "pics/%s.png", d);
            SDL_FreeSurface(loadDrawnPicture(path));
        }
        SDL_FreeSurface(loadDrawnPicture("pics/cover.png"));
        for (int n = 1; n <= 30; ++n)
            for (int k = 1; k <= 3; ++k) {
                char path[64];
                std::snprintf(path, sizeof path, "pics/set%d/%d.png", k, n);
                SDL_FreeSurface(loadDrawnPicture(path));
            }
    }
}
BENCHMARK(BM_LoadAllDataFiles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FullRedrawIdleLargeBoard(benchmark::State& state)
{
    startOnce();
    dealLargeBoard(false);
    for (auto _ : state)
        drawMainScreen();
}
BENCHMARK(BM_FullRedrawIdleLargeBoard)->Unit(benchmark::kMicrosecond);

void BM_FullRedrawDuringGame(benchmark::State& state)
{
    startOnce();
    dealLargeBoard(true);
    game.elapsedSeconds = 128;
    for (auto _ : state)
        drawMainScreen();
    game.running = 0;
}
BENCHMARK(BM_FullRedrawDuringGame)->Unit(benchmark::kMicrosecond);

void BM_FullRedrawWithCongratulations(benchmark::State& state)
{
    startOnce();
    dealLargeBoard(false);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            board[x][y].removed = 1;
    game.congratsShown = 1;
    game.elapsedSeconds = 95;
    game.hits = 18;
    game.misses = 23;
    for (auto _ : state)
        drawMainScreen();
    game.congratsShown = 0;
}
BENCHMARK(BM_FullRedrawWithCongratulations)->Unit(benchmark::kMicrosecond);

void BM_DrawLabel(benchmark::State& state)
{
    startOnce();
    for (auto _ : state)
        drawLabel("Medium", hoverColour, 110, 230, mediumFont);
}
BENCHMARK(BM_DrawLabel)->Unit(benchmark::kMicrosecond);

void BM_FlipCard(benchmark::State& state)
{
    startOnce();
    dealLargeBoard(false);
    for (auto _ : state)
        flipCard(2, 3);
}
BENCHMARK(BM_FlipCard)->Unit(benchmark::kMicrosecond);

void BM_MotionOverNoControl(benchmark::State& state)
{
    startOnce();
    dealLargeBoard(false);
    setEventSource(nullptr);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 30;
    redrawPending = 0;
    for (auto _ : state) {
        SDL_PushEvent(&motion);
        handleMainEvent();
    }
}
BENCHMARK(BM_MotionOverNoControl)->Unit(benchmark::kMicrosecond);

void BM_ClockTickSameSecond(benchmark::State& state)
{
    startOnce();
    game.startTime = calendarSeconds();
    game.elapsedSeconds = 0;
    for (auto _ : state)
        clockTick();
}
BENCHMARK(BM_ClockTickSameSecond)->Unit(benchmark::kNanosecond);

void BM_DealLargeBoard(benchmark::State& state)
{
    startOnce();
    setBoardSize(6);
    for (auto _ : state) {
        resetBoard();
        benchmark::DoNotOptimize(dealBoard());
    }
}
BENCHMARK(BM_DealLargeBoard)->Unit(benchmark::kMicrosecond);

// How long a pushed event waits before an idle main loop takes it. The dummy driver has no
// connection to sleep on, so the loop takes its short rest between polls: the price of not
// spinning where the game cannot sleep until input.
std::atomic<long long> pushedAt{0};
std::atomic<long long> takenAt{0};

long long nowMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

int timedPoll(SDL_Event* event)
{
    const int taken = SDL_PollEvent(event);
    if (taken && event->type == SDL_USEREVENT)
        takenAt = nowMicros();
    return taken;
}

void BM_PushedEventLatency(benchmark::State& state)
{
    startOnce();
    setWaitFunction(SDL_Delay);
    setEventSource(timedPoll);
    redrawPending = 0;
    double worst = 0;
    for (auto _ : state) {
        takenAt = 0;
        std::thread pusher([] {
            std::this_thread::sleep_for(std::chrono::microseconds(2000 + std::rand() % 5000));
            SDL_Event user{};
            user.type = SDL_USEREVENT;
            pushedAt = nowMicros();
            SDL_PushEvent(&user);
        });
        while (takenAt == 0)
            if (!handleMainEvent())
                waitForInput(NO_DEADLINE);
        pusher.join();
        const double seconds = static_cast<double>(takenAt - pushedAt) / 1e6;
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds * 1e3);
    }
    state.counters["worst_ms"] = worst;
    setEventSource(nullptr);
    setWaitFunction(noWait);
}
BENCHMARK(BM_PushedEventLatency)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

// The first effect after the audio device rested: from the input that makes it to the effect
// playing on its mixer channel, the device open again. The effect is the hover click of
// Start. Either the pointer comes over the window first (moving in from elsewhere, as a
// player's hand does; 100 ms before it reaches the label), or the event that makes the
// effect is the first input of all, the worst case. The counter mixed_ms is the time until
// its first samples are mixed: the mixer fills a 2048-sample buffer every 93 ms, so even on
// a device that never rests an effect waits up to that long for its buffer.
std::atomic<long long> heardAt{0};

void listenForSamples(void*, Uint8* stream, int length)
{
    if (heardAt.load() != 0)
        return;
    for (int i = 0; i < length; ++i)
        if (stream[i] != 0) {
            heardAt = nowMicros();
            return;
        }
}

std::int64_t benchWallClockMs = 0;
std::int64_t benchWallClock() { return benchWallClockMs; }

void firstSoundAfterSilence(benchmark::State& state, bool pointerComesFirst)
{
    startOnce();
    if (audioUnavailable) {
        state.SkipWithError("no audio device");
        return;
    }
    setWaitFunction(SDL_Delay);
    if (benchWallClockMs == 0)
        benchWallClockMs = wallClockMilliseconds();
    setWallClockSource(benchWallClock);
    const Region start = mainEntry(MainControl::StartStop).hoverRegion;
    const int x = (start.left + start.right) / 2;
    const int y = (start.top + start.bottom) / 2;
    double worst = 0;
    double mixedTotal = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Silence long enough for the device to rest, with the label not lit.
        wakeSoundDevice();
        Mix_HaltChannel(-1);
        restSoundWhenSilent(); // the silence starts now
        benchWallClockMs += 2 * SOUND_REST_AFTER_MS;
        restSoundWhenSilent();
        if (!soundDeviceResting()) {
            state.SkipWithError("the device did not rest");
            break;
        }
        for (const auto& entry : mainScreen)
            if (entry.hoverFlag)
                game.*entry.hoverFlag = 0;
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        if (pointerComesFirst) {
            motion.motion.x = 5;
            motion.motion.y = 5;
            SDL_PushEvent(&motion);
            handleMainEvent();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        Mix_SetPostMix(listenForSamples, nullptr);
        heardAt = 0;
        const int channel = nextChannel;
        motion.motion.x = static_cast<Uint16>(x);
        motion.motion.y = static_cast<Uint16>(y);
        const long long causedAt = nowMicros();
        SDL_PushEvent(&motion);
        handleMainEvent();
        const long long playingAt = nowMicros();
        if (soundDeviceResting() || !Mix_Playing(channel) || Mix_GetChunk(channel) != game.clickSound) {
            state.SkipWithError("the hover click does not play");
            break;
        }
        while (heardAt.load() == 0 && nowMicros() - causedAt < 2'000'000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        Mix_SetPostMix(nullptr, nullptr);
        const double seconds = static_cast<double>(playingAt - causedAt) / 1e6;
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds * 1e3);
        mixedTotal += static_cast<double>((heardAt.load() ? heardAt.load() : nowMicros()) - causedAt) / 1e3;
        ++rounds;
    }
    state.counters["worst_ms"] = worst;
    state.counters["mixed_ms"] = rounds ? mixedTotal / rounds : 0;
    setWallClockSource(nullptr);
    setWaitFunction(noWait);
}

void BM_FirstSoundAfterSilence(benchmark::State& state) { firstSoundAfterSilence(state, true); }
BENCHMARK(BM_FirstSoundAfterSilence)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

void BM_FirstSoundAfterSilenceFirstInput(benchmark::State& state) { firstSoundAfterSilence(state, false); }
BENCHMARK(BM_FirstSoundAfterSilenceFirstInput)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

} // namespace

// Sets of the player's own photos, made by run-benchmarks: under PAIRVANE_BENCH_PHOTOS 30
// JPEGs of 12 megapixels as a phone takes them, under PAIRVANE_BENCH_PHOTOS_200 a folder of
// 200 such (a class's photos). Listed afresh, so nothing is made yet.
bool listBenchPhotos(benchmark::State& state, int photos)
{
    const char* home = std::getenv(photos == 200 ? "PAIRVANE_BENCH_PHOTOS_200" : "PAIRVANE_BENCH_PHOTOS");
    if (!home) {
        state.SkipWithError("PAIRVANE_BENCH_PHOTOS or PAIRVANE_BENCH_PHOTOS_200 names no folder of photos");
        return false;
    }
    setenv("XDG_DATA_HOME", home, 1);
    listOwnSets();
    if (pictureSetCount() != BUILT_IN_SET_COUNT + 1) {
        state.SkipWithError("no set of photos there");
        return false;
    }
    return true;
}

// The cache of card faces: a new empty one for a cold choice; for a warm one, the same one
// filled by choosing the set once before.
class FaceCacheHome {
public:
    FaceCacheHome()
    {
        char pattern[] = "/tmp/pairvane-bench-cache-XXXXXX";
        if (mkdtemp(pattern))
            path_ = pattern;
        setenv("XDG_CACHE_HOME", path_.c_str(), 1);
    }
    ~FaceCacheHome()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    FaceCacheHome(const FaceCacheHome&) = delete;
    FaceCacheHome& operator=(const FaceCacheHome&) = delete;

private:
    std::string path_;
};

// The selection screen's first look at the set: its three samples.
void BM_OwnSetSamples(benchmark::State& state)
{
    startOnce();
    for (auto _ : state) {
        state.PauseTiming();
        FaceCacheHome cache;
        if (!listBenchPhotos(state, 30))
            break;
        state.ResumeTiming();
        SDL_Surface* samples[3] = {};
        benchmark::DoNotOptimize(setSamples(BUILT_IN_SET_COUNT, samples));
        state.PauseTiming();
        forgetOwnSets();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OwnSetSamples)->Unit(benchmark::kMillisecond)->UseRealTime();

// Warm: a cache in which every picture of the set has its face, as after --list-sets or
// enough games with the set; made once for all the runs of a figure. Cold: none.
std::unique_ptr<FaceCacheHome> cacheFor(benchmark::State& state, int photos, bool warm)
{
    auto cache = std::make_unique<FaceCacheHome>();
    if (warm && listBenchPhotos(state, photos)) {
        printOwnSets();
        forgetOwnSets();
    }
    return cache;
}

// Choosing the set on the 4 x 4 board the game starts with, until it is ready to play.
void BM_OwnSetChosen(benchmark::State& state)
{
    startOnce();
    const int photos = static_cast<int>(state.range(0));
    const bool warm = state.range(1) != 0;
    std::unique_ptr<FaceCacheHome> cache = cacheFor(state, photos, warm);
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm)
            cache = std::make_unique<FaceCacheHome>();
        setBoardSize(4);
        if (!listBenchPhotos(state, photos))
            break;
        state.ResumeTiming();
        int pairsLeft = 0;
        benchmark::DoNotOptimize(loadSetFaces(BUILT_IN_SET_COUNT, nullptr, &pairsLeft));
        state.PauseTiming();
        forgetOwnSets();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OwnSetChosen)
    ->ArgNames({"photos", "warm"})
    ->Args({30, 0})
    ->Args({30, 1})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// After choosing the set on the 4 x 4 board, the player takes the 6 x 6 one and starts: the
// deal, with the faces it draws made.
void BM_OwnSetFirstDeal6x6(benchmark::State& state)
{
    startOnce();
    const int photos = static_cast<int>(state.range(0));
    const bool warm = state.range(1) != 0;
    std::unique_ptr<FaceCacheHome> cache = cacheFor(state, photos, warm);
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm)
            cache = std::make_unique<FaceCacheHome>();
        setBoardSize(4);
        int pairsLeft = 0;
        if (!listBenchPhotos(state, photos) || !loadSetFaces(BUILT_IN_SET_COUNT, nullptr, &pairsLeft))
            break;
        iconSet = BUILT_IN_SET_COUNT;
        setBoardSize(6);
        state.ResumeTiming();
        benchmark::DoNotOptimize(dealFaceCount(true));
        state.PauseTiming();
        iconSet = DEFAULT_PICTURE_SET;
        forgetOwnSets();
        setBoardSize(4);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OwnSetFirstDeal6x6)
    ->ArgNames({"photos", "warm"})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A finished game taken into a records file as large as the game reads (just under its
// bound), each record a set of its own: the read under the lock, the merge and the atomic
// replace the end of every game costs, at its worst.
void BM_KeepGameRecordInAFullFile(benchmark::State& state)
{
    const std::string home =
        std::filesystem::temp_directory_path() / ("pairvane-bench-records-" + std::to_string(getpid()));
    std::filesystem::create_directories(home + "/pairvane");
    setenv("XDG_STATE_HOME", home.c_str(), 1);
    std::string full = "# Pairvane records\n";
    for (int k = 0; full.size() + 64 < RECORDS_SIZE_MAX; ++k)
        full += "4x4 " + std::to_string(30 + k % 50) + " " + std::to_string(10 + k % 20) + " \"photos " +
                std::to_string(k) + "\"\n";
    Record game;
    game.boardSize = 6;
    game.pictureSet = "animals";
    game.tries = 40;
    int seconds = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::ofstream(recordsFilePath(), std::ios::binary | std::ios::trunc) << full;
        }
        forgetRunRecords();
        game.seconds = --seconds; // a new best every time: the file is written
        state.ResumeTiming();
        benchmark::DoNotOptimize(keepGameRecord(game));
    }
    state.counters["file_kb"] = static_cast<double>(full.size()) / 1024.0;
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    unsetenv("XDG_STATE_HOME");
}
BENCHMARK(BM_KeepGameRecordInAFullFile)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
