// The in-process harness.
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Logo.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/Board.h"
#include "game/Entry.h"
#include "game/KeyboardFocus.h"
#include "game/MainScreen.h"
#include "game/model/Layout.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <unistd.h>

std::time_t pinnedNow = 1'700'000'000;
std::vector<unsigned> recordedWaits;
std::function<void(unsigned)> onWait;

namespace {

bool started = false;
std::unique_ptr<FixtureTree> tree;

std::time_t pinnedCalendar() { return pinnedNow; }

void recordWait(std::uint32_t ms)
{
    recordedWaits.push_back(ms);
    if (onWait)
        onWait(ms);
}

std::deque<ScriptStep> script;
int scriptEventsTaken = 0;

int scriptedPoll(SDL_Event* event)
{
    while (!script.empty()) {
        ScriptStep step = std::move(script.front());
        script.pop_front();
        if (step.isEvent) {
            *event = step.event;
            ++scriptEventsTaken;
            return 1;
        }
        step.action();
    }
    throw ScriptExhausted{};
}

} // namespace

const FixtureTree& fixtureTree()
{
    if (!tree)
        tree = std::make_unique<FixtureTree>();
    return *tree;
}

void startGameInProcess()
{
    if (started)
        return;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(fixtureTree().root().c_str()) != 0)
        std::abort();
    setCalendarSource(pinnedCalendar);
    setWaitFunction(recordWait);
    engineSetCaption("Pairvane 1.1");
    engineSetBackground("pics/background.png");
    volumeIconX = VOLUME_ICON_X;
    volumeIconY = VOLUME_ICON_Y;
    if (engineInit() != 0)
        std::abort();
    loadGameAssets();
    resetBoard();
    started = true;
}

void resetGame()
{
    startGameInProcess();
    setEventSource(nullptr);
    SDL_Event discard;
    while (SDL_PollEvent(&discard)) {
    }
    pinnedNow = 1'700'000'000;
    setCalendarSource(pinnedCalendar);
    setWaitFunction(recordWait);
    recordedWaits.clear();
    onWait = nullptr;

    GameState fresh{};
    fresh.flipSound = game.flipSound;
    fresh.hitSound = game.hitSound;
    fresh.hit2Sound = game.hit2Sound;
    fresh.hit3Sound = game.hit3Sound;
    fresh.missSound = game.missSound;
    fresh.miss2Sound = game.miss2Sound;
    fresh.miss3Sound = game.miss3Sound;
    fresh.tickSound = game.tickSound;
    fresh.cheeringSound = game.cheeringSound;
    fresh.clickSound = game.clickSound;
    fresh.click2Sound = game.click2Sound;
    game = fresh;
    std::memset(board, 0, sizeof board);
    boardSize = 4;
    boardOriginX = 395;
    boardOriginY = 119;
    iconSet = 1;
    redrawPending = 1;
    logoShown = 0;
    clearKeyboardFocus();

    SDL_FreeSurface(volumeIcon);
    volumeIcon = loadPicture("pics/sound_high.png");
    volume = 230;
    setVolume(volume);
    Mix_HaltChannel(-1);
    nextChannel = 0;

    SDL_SetAlpha(background, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    SDL_FillRect(screen, nullptr, 0);
    resetBoard();
}

Rgb surfacePixel(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    const SDL_PixelFormat* f = surface->format;
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * f->BytesPerPixel, f->BytesPerPixel);
    SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return Rgb{r, g, b};
}

Rgb screenPixel(int x, int y) { return surfacePixel(screen, x, y); }

bool screenShowsBackground(int x, int y, int w, int h)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (!(screenPixel(i, j) == fixture::backgroundPixel(i, j)))
                return false;
    return true;
}

bool screenIsUniform(int x, int y, int w, int h, Rgb colour)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (!(screenPixel(i, j) == colour))
                return false;
    return true;
}

bool screenIsNearly(int x, int y, int w, int h, Rgb colour)
{
    auto near = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const Rgb p = screenPixel(i, j);
            if (!near(p.r, colour.r) || !near(p.g, colour.g) || !near(p.b, colour.b))
                return false;
        }
    return true;
}

void push(const SDL_Event& event)
{
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

int runScript(std::vector<ScriptStep> steps, std::function<void()> body)
{
    script.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    scriptEventsTaken = 0;
    setEventSource(scriptedPoll);
    try {
        if (body)
            body();
        else
            for (;;)
                handleMainEvent();
    } catch (const ScriptExhausted&) {
    }
    setEventSource(nullptr);
    script.clear();
    return scriptEventsTaken;
}

void GameTest::SetUpTestSuite()
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    startGameInProcess();
}

void GameTest::SetUp() { resetGame(); }

void GameTest::TearDown()
{
    setEventSource(nullptr);
    onWait = nullptr;
}
