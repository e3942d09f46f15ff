// In-process harness: the real engine and game on SDL's dummy video and audio drivers,
// started once per test process on the fixture tree, with the state reset before each test.
#pragma once

#include "support/Events.h"
#include "support/FixtureTree.h"
#include "support/Script.h"
#include "support/Sounds.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Sets the dummy drivers, starts the engine in the fixture tree and loads every asset.
// Safe to call more than once.
void startGameInProcess();
const FixtureTree& fixtureTree();
// XDG_STATE_HOME of the game in this process: inside the fixture tree, emptied by resetGame.
std::string recordsStateHome();
// XDG_CACHE_HOME of the game in this process: inside the fixture tree, emptied by resetGame.
std::string faceCacheHome();

// Puts every global of the engine and the game back to its start-up value, empties the
// event queue, pins the calendar and the wall clock, makes waits instant and starts with no
// records. With the wall clock pinned the audio device never rests on its own, so a test
// can look at the mixer's channels however slowly it runs; a test of the rest moves it.
void resetGame();
extern std::int64_t pinnedWallClockMs;

// The calendar second the game sees, and the waits it asked for (in milliseconds).
extern std::time_t pinnedNow;
extern std::vector<unsigned> recordedWaits;
// Called on every wait, after it is recorded; tests use it to look at the screen mid-pause.
extern std::function<void(unsigned)> onWait;

Rgb screenPixel(int x, int y);
Rgb surfacePixel(SDL_Surface* surface, int x, int y);
// True when every pixel of the rectangle on the screen equals the fixture background.
bool screenShowsBackground(int x, int y, int w, int h);
bool screenIsUniform(int x, int y, int w, int h, Rgb colour);
// The same within one step per channel: pictures with an alpha channel go through SDL's
// blender, which may miss an opaque colour by one.
bool screenIsNearly(int x, int y, int w, int h, Rgb colour);

// The contrast ratio of two colours, as the accessibility guidelines define it (1 to 21).
double contrastRatio(Rgb a, Rgb b);

// How far a line of a frame drawn just inside `r` runs inwards from `inset` in one tone, read
// at the middle of each of the rectangle's four sides; the narrowest side counts.
int frameLineWidth(const SDL_Rect& r, int inset, Rgb tone);

void push(const SDL_Event& event);

// Runs `body` (by default one handleMainEvent after another) with the script as the event
// source until the script runs out; returns how many events the game took. The test fails
// when `body` returns with steps of the script never reached: their checks did not run.
int runScript(std::vector<ScriptStep> steps, std::function<void()> body = {});

// Appends a whole game on the board of the chosen size, ending `seconds` after its Start, with
// one miss first or none: a Start in the pinned second, the pairs turned in `pairs`' order,
// each fade run out with ignored events.
void finishSmallGame(std::vector<ScriptStep>& steps, const std::vector<std::pair<Cell, Cell>>& pairs,
                     bool miss, int seconds);

// The pairs of the board a Start deals in the pinned second, found by dealing once first.
std::vector<std::pair<Cell, Cell>> foreseePairs(int size);
// The screen in the rectangle shows the fixture background and, over it, exactly these lines
// (text, y) centred in the panel's band as the game renders them: no card, no frame, no
// other text.
testing::AssertionResult showsOnlyPanelLines(const SDL_Rect& area,
                                             const std::vector<std::pair<std::string, int>>& lines);

class GameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
};
