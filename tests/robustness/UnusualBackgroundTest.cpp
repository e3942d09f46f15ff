// Background pictures the game does not ship: other sizes than 800 x 600, and pictures with
// a transparent colour. Every region of the screen is restored from the background, so the
// engine lays a picture of another size on a black screen-sized canvas (its top-left corner
// at the screen's): what falls outside the picture restores to black, a larger picture is
// cropped. A transparent colour is dropped like any other transparency, or the pixels of that
// colour would keep whatever the screen showed before. Each picture starts its own engine in
// a child process.
#include "support/FixtureTree.h"
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/Platform.h"
#include "game/board/BoardCells.h"
#include "game/canvas/GamePictures.h"
#include "game/model/Layout.h"
#include "game/play/Play.h"
#include "game/screens/MainScreen.h"
#include "game/start/Entry.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct BackgroundSize {
    const char* name;
    int width, height;
    bool colourKeyed;
};

void PrintTo(const BackgroundSize& s, std::ostream* os)
{
    *os << s.width << "x" << s.height << (s.colourKeyed ? " with a transparent colour" : "");
}

// The colour a keyed picture makes transparent: the picture draws it as a grid of lines 37
// pixels apart, so every area the test looks at holds some of it.
const Rgb KEY_COLOUR{9, 9, 9};

// Never black, and different from one pixel to the next, so a shifted or scaled copy shows.
Rgb pictureColour(int x, int y)
{
    if (x % 37 == 0 || y % 37 == 0)
        return KEY_COLOUR;
    return Rgb{static_cast<std::uint8_t>(x % 251), static_cast<std::uint8_t>(y % 241), 200};
}

void putBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A tRNS chunk names one colour of an RGB picture transparent; SDL_image then loads the
// picture with that colour as its colour key.
void addColourKey(const std::string& path, Rgb key)
{
    std::string png = readFile(path);
    std::string body = "tRNS";
    for (std::uint8_t channel : {key.r, key.g, key.b}) {
        body.push_back(0);
        body.push_back(static_cast<char>(channel));
    }
    std::string chunk;
    putBigEndian(chunk, 6);
    chunk += body;
    putBigEndian(chunk, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                         static_cast<uInt>(body.size()))));
    png.insert(8 + 25, chunk); // right after the signature and the header chunk
    writeFile(path, png);
}

Rgb canvasColour(const BackgroundSize& size, int x, int y)
{
    return x < size.width && y < size.height ? pictureColour(x, y) : Rgb{0, 0, 0};
}

std::vector<std::string> failures;

void expectArea(const char* what, SDL_Surface* surface, const BackgroundSize& size, SDL_Rect area)
{
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Rgb seen = surfacePixel(surface, x, y);
            const Rgb expected = canvasColour(size, x, y);
            if (!(seen == expected)) {
                char line[160];
                std::snprintf(line, sizeof line, "%s: pixel (%d, %d) is %d,%d,%d, the canvas has %d,%d,%d\n",
                              what, x, y, seen.r, seen.g, seen.b, expected.r, expected.g, expected.b);
                failures.push_back(line);
                return;
            }
        }
}

void expectThat(bool holds, const std::string& what)
{
    if (!holds)
        failures.push_back(what + "\n");
}

void noWait(std::uint32_t) {}
std::time_t fixedCalendar() { return 1'700'000'000; }

// Starts the game on the fixture tree with this background, plays a medium board down to its
// last pair, and checks what the screen was restored from.
void playOn(const BackgroundSize& size, const FixtureTree& tree)
{
    Picture picture = solidPicture(size.width, size.height, Rgb{0, 0, 0});
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const Rgb c = pictureColour(x, y);
            picture.rgba[static_cast<std::size_t>(y) * size.width + x] =
                (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | 0xFF;
        }
    writePng(tree.path("pics/background.png"), picture);
    if (size.colourKeyed)
        addColourKey(tree.path("pics/background.png"), KEY_COLOUR);
    if (chdir(tree.root().c_str()) != 0) {
        expectThat(false, "cannot enter the fixture tree");
        return;
    }
    setWaitFunction(noWait);
    setCalendarSource(fixedCalendar);
    // A start-up that fails ends the child with status 1 and the engine's message.
    startPairvane();

    expectThat(background->w == SCREEN_WIDTH && background->h == SCREEN_HEIGHT,
               "the background is not screen-sized");
    expectThat(shadeSurface && shadeSurface->w == SCREEN_WIDTH && shadeSurface->h == SCREEN_HEIGHT,
               "the shade does not cover the screen");
    expectArea("background", background, size, SDL_Rect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});

    // The top-right corner has nothing drawn on it in the idle main screen. The screen is
    // painted first, so a pixel left out of the redraw shows.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 0, 255));
    drawMainScreen();
    expectArea("idle screen's top-right corner", screen, size, SDL_Rect{700, 0, 100, 40});

    // A medium game with no second gone yet: the clock's region is restored and left empty.
    setBoardSize(4);
    resetBoard();
    game.pairsLeft = dealBoard();
    game.running = 1;
    game.startTime = calendarSeconds();
    drawMainScreen();
    expectArea("clock region", screen, size,
               SDL_Rect{CLOCK_REGION_X, CLOCK_REGION_Y, CLOCK_REGION_W, CLOCK_REGION_H});

    // Every pair but the last fades into the background; the last would bring the panel up.
    std::map<int, std::vector<std::pair<int, int>>> cells;
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y)
            cells[board[x][y].face].push_back({x, y});
    std::vector<SDL_Rect> gone;
    for (auto it = cells.begin(); std::next(it) != cells.end(); ++it) {
        for (const auto& [x, y] : it->second) {
            gone.push_back(cellRect(x, y));
            handleBoardClick(gone.back().x + CELL_SIZE / 2, gone.back().y + CELL_SIZE / 2);
        }
        for (const SDL_Rect& r : gone)
            expectArea("cell of a vanished pair", screen, size, r);
    }
    expectThat(game.hits == pairsFor(4) - 1 && game.running == 1, "the pairs were not all found");
}

// Runs in the child, which ends through exit: the tree is removed before that.
[[noreturn]] void startAndPlay(const BackgroundSize& size)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        const FixtureTree tree;
        playOn(size, tree);
    }
    for (const std::string& f : failures)
        std::fputs(f.c_str(), stderr);
    std::exit(failures.empty() ? 0 : 2);
}

class UnusualBackground : public ::testing::TestWithParam<BackgroundSize> {
protected:
    static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(UnusualBackground, EveryRestoredRegionShowsThePictureOnABlackCanvas)
{
    EXPECT_EXIT(startAndPlay(GetParam()), ::testing::ExitedWithCode(0), ::testing::Eq(std::string()));
}

// The medium board's cells lie across x 395 to 690 and y 119 to 414: the smaller pictures end
// inside them, so vanished cells show picture and black side by side.
INSTANTIATE_TEST_SUITE_P(Sizes, UnusualBackground,
                         ::testing::Values(BackgroundSize{"Smaller", 520, 260, false},
                                           BackgroundSize{"Narrow", 540, 600, false},
                                           BackgroundSize{"Short", 800, 230, false},
                                           BackgroundSize{"Larger", 1000, 700, false},
                                           BackgroundSize{"Tiny", 1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(TransparentColour, UnusualBackground,
                         ::testing::Values(BackgroundSize{"ScreenSized", 800, 600, true},
                                           BackgroundSize{"Smaller", 520, 260, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
