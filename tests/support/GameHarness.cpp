// The in-process harness.
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Logo.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/CardPictures.h"
#include "game/Entry.h"
#include "game/KeyboardFocus.h"
#include "game/MainScreen.h"

#include <cstdlib>
#include <cstring>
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
    // The player's own sets stay out of the tests; a test that wants some points here.
    setenv("XDG_DATA_HOME", fixtureTree().path("no-own-sets").c_str(), 1);
    setenv("XDG_DATA_DIRS", fixtureTree().path("no-own-sets").c_str(), 1);
    if (chdir(fixtureTree().root().c_str()) != 0)
        std::abort();
    setCalendarSource(pinnedCalendar);
    setWaitFunction(recordWait);
    startPairvane();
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
    for (const SoundSlot& sound : SOUND_SLOTS)
        fresh.*sound.slot = game.*sound.slot;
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
    // Stops the script also when something else than its end unwinds the body.
    struct Running {
        ~Running() { stopScript(); }
    } running;
    startScript(std::move(steps));
    try {
        if (body)
            body();
        else
            for (;;)
                handleMainEvent();
    } catch (const ScriptExhausted&) {
    }
    const int taken = scriptEventsTaken();
    const std::size_t left = stopScript();
    if (left != 0)
        ADD_FAILURE() << "the body returned with " << left << " step(s) of the script never reached";
    return taken;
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
