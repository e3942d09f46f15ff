// The in-process harness.
#include "support/GameHarness.h"

#include "support/Expected.h"
#include "support/SpokenLines.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Logo.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/board/FadingCards.h"
#include "game/board/KeyboardFocus.h"
#include "game/model/Turns.h"
#include "game/play/Play.h"
#include "game/records/Records.h"
#include "game/screens/MainScreen.h"
#include "game/start/Entry.h"
#include "game/text/TextFonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

std::time_t pinnedNow = 1'700'000'000;
std::int64_t pinnedWallClockMs = 0;
std::vector<unsigned> recordedWaits;
std::function<void(unsigned)> onWait;

namespace {

bool started = false;
std::unique_ptr<FixtureTree> tree;

std::time_t pinnedCalendar() { return pinnedNow; }
std::int64_t pinnedWallClock() { return pinnedWallClockMs; }

void recordWait(std::uint32_t ms)
{
    recordedWaits.push_back(ms);
    // The wait is recorded before onWait runs, so a callback that looks at recordedWaits finds the
    // current wait as the last entry. Nothing sleeps here.
    if (onWait)
        onWait(ms);
}

} // namespace

std::string recordsStateHome() { return fixtureTree().path("state"); }

std::string faceCacheHome() { return fixtureTree().path("cache"); }

const FixtureTree& fixtureTree()
{
    // The tree is written on the first call, whichever helper makes it, and lives until the
    // process ends. The paths built from it therefore stay the same for every test.
    if (!tree)
        tree = std::make_unique<FixtureTree>();
    return *tree;
}

void startGameInProcess()
{
    if (started)
        return;
    // SDL reads the driver names when it is initialised, so they have to be in the environment
    // before startPairvane.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Completed games write their records here, never into the home of whoever runs the tests.
    setenv("XDG_STATE_HOME", recordsStateHome().c_str(), 1);
    // The player's own sets stay out of the tests; a test that wants some points here.
    setenv("XDG_DATA_HOME", fixtureTree().path("no-own-sets").c_str(), 1);
    setenv("XDG_DATA_DIRS", fixtureTree().path("no-own-sets").c_str(), 1);
    // Nor do the card faces go into their cache; resetGame empties this one.
    setenv("XDG_CACHE_HOME", faceCacheHome().c_str(), 1);
    // The game opens its assets by relative names such as pics/sound_high.png, so the working
    // directory must be the tree. No test could mean anything elsewhere, hence the abort.
    if (chdir(fixtureTree().root().c_str()) != 0)
        std::abort();
    // The clock and the wait function are replaced before the start, so that start-up too sees the
    // pinned second and has its waits recorded instead of slept.
    setCalendarSource(pinnedCalendar);
    setWaitFunction(recordWait);
    startPairvane();
    started = true;
}

void resetGame()
{
    startGameInProcess();
    setEventSource(nullptr);
    setInputWait(nullptr);
    pinnedWallClockMs = static_cast<std::int64_t>(pinnedNow) * 1000 + 500;
    setWallClockSource(pinnedWallClock);
    SDL_Event discard;
    // Events a previous test left in SDL's queue are thrown away here, and those the game set
    // aside by dropKeptEvents. Otherwise the next test would receive them.
    while (SDL_PollEvent(&discard)) {
    }
    dropKeptEvents();
    pinnedNow = 1'700'000'000;
    setCalendarSource(pinnedCalendar);
    setWaitFunction(recordWait);
    recordedWaits.clear();
    onWait = nullptr;

    // The sounds are loaded once per process, so their slots are carried over into the fresh
    // state. Assigning a plain GameState{} would lose them for every later test.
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
    congratsBestLine.clear();
    turns = Turns{};
    // A test may have pointed these variables at a folder of its own, so they are set again before
    // the folders are emptied. The records held in memory are forgotten as well, or they would
    // outlive their files.
    setenv("XDG_STATE_HOME", recordsStateHome().c_str(), 1);
    removeTree(recordsStateHome());
    setenv("XDG_CACHE_HOME", faceCacheHome().c_str(), 1);
    removeTree(faceCacheHome());
    forgetRunRecords();

    // The icon depends on the volume a test left behind, so it is replaced by the one for high, to
    // agree with the 230 set next. SDL_FreeSurface accepts null.
    SDL_FreeSurface(volumeIcon);
    volumeIcon = loadPicture("pics/sound_high.png");
    volume = 230;
    wakeSoundDevice();
    setVolume(volume);
    // Channel -1 means all of them, so no sound of the previous test is still playing when
    // nextChannel starts again from 0.
    Mix_HaltChannel(-1);
    nextChannel = 0;

    SDL_SetAlpha(background, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    SDL_FillRect(screen, nullptr, 0);
    resetBoard();
    // Speech off, and never a real service: a test that presses t speaks to the recorder.
    useRecordingService();
}

// Reads one pixel as the surface's format defines it. Only BytesPerPixel bytes are copied into a
// zeroed value, so 16, 24 and 32 bit surfaces share this path, and memcpy needs no alignment.
// There is no bounds check: x and y must lie inside the surface.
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

// Screen and background share their origin, so the same coordinates serve both. The first
// differing pixel ends the search, and an empty rectangle counts as true.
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
    // The channels are widened to int before the subtraction, so 0 against 1 gives -1 and not a
    // wrapped 255.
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
    // SDL_PushEvent wants a pointer to a non-const event and copies what it points at into the
    // queue, so a local copy is enough.
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

double contrastRatio(Rgb a, Rgb b)
{
    // Each channel is turned from its sRGB value into linear light before the weighted sum. White
    // on black gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1. The order of the
    // arguments does not matter.
    auto luminance = [](Rgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Walks inwards from the middle of each side, starting `inset` pixels in, and counts pixels of
// exactly `tone`. With inset 2 and a line covering offsets 2, 3 and 4, the walk stops at offset 5
// and the width is 3. A side with another colour at `inset` makes the result 0, and half the
// shorter side is the upper limit.
int frameLineWidth(const SDL_Rect& r, int inset, Rgb tone)
{
    const int half = std::min(r.w, r.h) / 2;
    int narrowest = half;
    for (auto [dx, dy] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}}) {
        // dx and dy point inwards: a walk to the right starts at the left edge, one to the left at
        // the last column, r.x + r.w - 1. The other coordinate stays at the middle.
        const int sx = dx == 0 ? r.x + r.w / 2 : dx > 0 ? r.x : r.x + r.w - 1;
        const int sy = dy == 0 ? r.y + r.h / 2 : dy > 0 ? r.y : r.y + r.h - 1;
        int width = 0;
        while (width < half && screenPixel(sx + dx * (inset + width), sy + dy * (inset + width)) == tone)
            ++width;
        narrowest = std::min(narrowest, width);
    }
    return narrowest;
}

int runScript(std::vector<ScriptStep> steps, std::function<void()> body)
{
    // Stops the script also when something else than its end unwinds the body.
    struct Running {
        // On the ordinary path stopScript has already run below, so this is a second call. It
        // matters when a foreign exception leaves the body.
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
    // Taken while the script is still installed, before stopScript ends it and reports the steps
    // left over.
    const int taken = scriptEventsTaken();
    const std::size_t left = stopScript();
    if (left != 0)
        ADD_FAILURE() << "the body returned with " << left << " step(s) of the script never reached";
    return taken;
}

void finishSmallGame(std::vector<ScriptStep>& steps, const std::vector<std::pair<Cell, Cell>>& pairs,
                     bool miss, int seconds)
{
    // Every Start in the same second deals the same board.
    const std::time_t dealt = pinnedNow;
    // `dealt` is captured while the script is being built, but the step sets the clock when it is
    // reached. A second game appended to the same script thus starts in the same second, although
    // the first one moved the clock on.
    steps.push_back(ScriptStep([dealt] { pinnedNow = dealt; }));
    steps.push_back(pressEvent(150, 440)); // Start
    // The first cells of two different pairs cannot match, which makes a sure miss. It needs at
    // least two entries in `pairs`.
    if (miss) {
        steps.push_back(pressCell(pairs[0].first));
        steps.push_back(pressCell(pairs[1].first));
    }
    // The clock moves once, after the miss and before the first pair, so the last pair is found
    // exactly `seconds` after the Start.
    steps.push_back(ScriptStep([seconds] { pinnedNow += seconds; }));
    steps.push_back(keyEvent(SDLK_x, false));
    for (const auto& [a, b] : pairs) {
        steps.push_back(pressCell(a));
        steps.push_back(pressCell(b));
        for (int i = 0; i < expected::FADE_STEPS; ++i)
            steps.push_back(keyEvent(SDLK_x, false));
    }
}

// The pairs of the board a Start deals in the pinned second, found by dealing once first.
std::vector<std::pair<Cell, Cell>> foreseePairs(int size)
{
    setBoardSize(size);
    dealBoard();
    std::vector<std::pair<Cell, Cell>> pairs;
    // Cells are numbered row after row: on a board of size 4, number 6 is cell {1, 2}. As j starts
    // after i, each pair is listed once, ordered by its first cell. The deal depends on pinnedNow,
    // so the clock must read the same when the script is built.
    for (int i = 0; i < size * size; ++i)
        for (int j = i + 1; j < size * size; ++j) {
            const Cell a{i / size, i % size}, b{j / size, j % size};
            if (board[a.x][a.y].face == board[b.x][b.y].face)
                pairs.push_back({a, b});
        }
    resetBoard();
    return pairs;
}

// The screen in the rectangle shows the fixture background and, over it, exactly these lines
// centred in the panel's band, as the game renders them: no card, no frame, no other text.
testing::AssertionResult showsOnlyPanelLines(const SDL_Rect& area,
                                             const std::vector<std::pair<std::string, int>>& lines)
{
    const SDL_PixelFormat* f = screen->format;
    // The expected screen is painted in memory and compared as RGB. Every pixel of it is drawn,
    // though only `area` is compared later, so a line outside the area is not checked.
    SDL_Surface* expected =
        SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 32, f->Rmask, f->Gmask, f->Bmask, 0);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const Rgb c = fixture::backgroundPixel(x, y);
            SDL_Rect dot{static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
            SDL_FillRect(expected, &dot, SDL_MapRGB(expected->format, c.r, c.g, c.b));
        }
    for (const auto& [text, y] : lines) {
        SDL_Surface* rendered = TTF_RenderText_Blended(mediumFont, text.c_str(), SDL_Color{90, 10, 0, 255});
        // The band starts at x 315 and is 444 wide: a text 200 pixels wide is placed at 315 + 122
        // = 437. The blit takes only the position from `place`.
        SDL_Rect place{static_cast<Sint16>(315 + (444 - rendered->w) / 2), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(rendered, nullptr, expected, &place);
        SDL_FreeSurface(rendered);
    }
    int wrong = 0;
    std::string first;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            if (!(screenPixel(x, y) == surfacePixel(expected, x, y)) && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    SDL_FreeSurface(expected);
    if (wrong == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << wrong << " pixels differ, the first at " << first;
}

void GameTest::SetUpTestSuite()
{
    // The threadsafe style runs the test program afresh for a death test. A plain fork would carry
    // over only the calling thread of a process that may have audio threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    startGameInProcess();
}

void GameTest::SetUp() { resetGame(); }

void GameTest::TearDown()
{
    // The source and the callback may refer to local variables of the test that has just ended, so
    // they are dropped at once and not left to the next resetGame.
    setEventSource(nullptr);
    onWait = nullptr;
}
