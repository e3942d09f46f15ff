// In-process figures on the dummy drivers with the real data tree: loading, full redraws,
// labels, card flips, motion handling, clock ticks, the deal, and how soon a pushed event
// is taken by an idle main loop.
#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Platform.h"
#include "game/CardPictures.h"
#include "game/Clock.h"
#include "game/Entry.h"
#include "game/MainScreen.h"
#include "game/OwnPictureSets.h"
#include "game/Play.h"

#include <benchmark/benchmark.h>

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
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
                waitForInput(INPUT_WAIT_MS);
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

} // namespace

// A set of the player's own photos, made by run-benchmarks under PAIRVANE_BENCH_PHOTOS: 30
// JPEGs of 12 megapixels as a phone takes them. Listed afresh, so nothing is made yet.
bool listBenchPhotos(benchmark::State& state)
{
    const char* home = std::getenv("PAIRVANE_BENCH_PHOTOS");
    if (!home) {
        state.SkipWithError("PAIRVANE_BENCH_PHOTOS names no folder of photos");
        return false;
    }
    setenv("XDG_DATA_HOME", home, 1);
    listOwnSets();
    if (pictureSetCount() != ICON_SET_COUNT + 1) {
        state.SkipWithError("no set of photos under PAIRVANE_BENCH_PHOTOS");
        return false;
    }
    return true;
}

// The selection screen's first look at the set: its three samples.
void BM_OwnSetSamples(benchmark::State& state)
{
    startOnce();
    for (auto _ : state) {
        state.PauseTiming();
        if (!listBenchPhotos(state))
            break;
        state.ResumeTiming();
        SDL_Surface* samples[3] = {};
        benchmark::DoNotOptimize(setSamples(ICON_SET_COUNT, samples));
    }
    forgetOwnSets();
}
BENCHMARK(BM_OwnSetSamples)->Unit(benchmark::kMillisecond)->UseRealTime();

// Choosing the set: every face made, ready to play.
void BM_OwnSetChosen(benchmark::State& state)
{
    startOnce();
    for (auto _ : state) {
        state.PauseTiming();
        if (!listBenchPhotos(state))
            break;
        state.ResumeTiming();
        int pairsLeft = 0;
        benchmark::DoNotOptimize(loadSetFaces(ICON_SET_COUNT, nullptr, &pairsLeft));
    }
    forgetOwnSets();
}
BENCHMARK(BM_OwnSetChosen)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
