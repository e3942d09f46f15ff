// The two modal screens, picture-set selection and help, run in-process on scripted events:
// what they draw over the dimmed main screen, where they take presses, how they highlight,
// and that nothing of the main screen runs while one of them is open.
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/Sound.h"
#include "game/model/HelpText.h"
#include "game/model/Layout.h"
#include "game/screens/MainScreen.h"
#include "game/screens/ModalScreens.h"
#include "game/text/Labels.h"
#include "game/text/TextFonts.h"

#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ScreenLoop = void (*)();

// Opens a modal screen over a freshly drawn main screen, as the main screen's input does, and
// feeds it the script. True when the screen returned through its Close button; false when the
// script ran out while it was still open.
bool runModal(ScreenLoop screenLoop, std::vector<ScriptStep> steps)
{
    // The loop is called directly, not through the main screen, so the picture it dims has to be
    // on the surface first.
    drawMainScreen();
    // Only a normal return of the loop reaches the assignment below. A script that runs out leaves
    // the loop another way, so the flag stays false.
    bool closed = false;
    runScript(std::move(steps), [&] {
        screenLoop();
        closed = true;
    });
    return closed;
}

// Drops the fourth byte of SDL_Color, so that text colours compare directly with pixels read back
// from the screen.
Rgb rgbOf(SDL_Color c) { return Rgb{c.r, c.g, c.b}; }

// Writes straight to the screen surface, past all of the game's drawing code. The rectangle is a
// local that is not const because SDL_FillRect stores the clipped rectangle back into it.
void paintPixel(int x, int y, Rgb colour)
{
    SDL_Rect dot{static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
    SDL_FillRect(screen, &dot, SDL_MapRGB(screen->format, colour.r, colour.g, colour.b));
}

// A pixel inside the panel that no sample, line or label covers: anything painted there stays
// until the whole panel is copied from the background again.
constexpr int MARK_X = 319;
// The panel starts at (318, 42) and the help text at (321, 45), so (319, 43) lies one pixel inside
// the panel's corner and two pixels clear of the text. Moving labels or samples over this point
// would make markSurvives report redraws that did not happen.
constexpr int MARK_Y = 43;
// The colour has to differ from the background picture at the mark's position, or a redraw would
// go unnoticed. It also has to come back from the screen's pixel format exactly, since
// markSurvives compares without tolerance.
const Rgb MARK{1, 2, 3};

void paintMark() { paintPixel(MARK_X, MARK_Y, MARK); }
bool markSurvives() { return screenPixel(MARK_X, MARK_Y) == MARK; }

// Half-open on the right and bottom edges: x 318 to 757 and y 42 to 481 are inside, as the points
// tested in the first test show, while 758 and 482 are already outside.
bool insidePanel(int x, int y)
{
    return x >= panelRect.x && x < panelRect.x + panelRect.w && y >= panelRect.y &&
           y < panelRect.y + panelRect.h;
}

// Compares the screen with `text` rendered by the same font: every fully opaque pixel of the
// text must show `colour`, and every fully clear one inside the panel the background.
testing::AssertionResult showsText(const char* text, TTF_Font* font, SDL_Color colour, int x, int y)
{
    // The surface belongs to this function. Every path after the null check must reach the unlock
    // and free at the end, which is why a mismatch ends the loops through their conditions and
    // does not return from inside them.
    SDL_Surface* rendered = TTF_RenderText_Blended(font, text, colour);
    if (!rendered)
        return testing::AssertionFailure() << "cannot render \"" << text << "\"";
    testing::AssertionResult result = testing::AssertionSuccess();
    SDL_LockSurface(rendered);
    for (int j = 0; j < rendered->h && result; ++j)
        for (int i = 0; i < rendered->w && result; ++i) {
            // Zeroed first because memcpy fills only BytesPerPixel bytes. Copying also avoids
            // reading a Uint32 through a pointer that may not be aligned for it.
            Uint32 value = 0;
            std::memcpy(&value,
                        static_cast<const Uint8*>(rendered->pixels) + j * rendered->pitch +
                            i * rendered->format->BytesPerPixel,
                        rendered->format->BytesPerPixel);
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(value, rendered->format, &r, &g, &b, &a);
            const int sx = x + i;
            const int sy = y + j;
            Rgb expected{};
            // Half-transparent edge pixels are skipped, since their colour depends on how the
            // blend rounds. Clear pixels outside the panel are skipped too, because there the
            // dimmed or plain main screen shows through and not the bare background. Text that
            // overruns the panel therefore does not fail here.
            if (a == SDL_ALPHA_OPAQUE)
                expected = rgbOf(colour);
            else if (a == SDL_ALPHA_TRANSPARENT && insidePanel(sx, sy))
                expected = fixture::backgroundPixel(sx, sy);
            else
                continue;
            // The first wrong pixel turns the result into a failure, which stops both loops, so
            // the message names the topmost mismatch and the leftmost one in that row.
            const Rgb seen = screenPixel(sx, sy);
            if (!(seen == expected))
                result = testing::AssertionFailure()
                         << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << sx << ", " << sy
                         << ") is " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b)
                         << " instead of " << int(expected.r) << "," << int(expected.g) << ","
                         << int(expected.b);
        }
    SDL_UnlockSurface(rendered);
    SDL_FreeSurface(rendered);
    return result;
}

// Row k must show line firstLine + k at y 45 + 30 * k, so row 12 sits at y 405. The caller must
// keep firstLine at or below HELP_MAX_FIRST_LINE, as the index into helpText is not checked. A
// failure carries the page and row on top of the pixel message from showsText.
testing::AssertionResult showsPage(int firstLine)
{
    for (int k = 0; k < HELP_VISIBLE_LINES; ++k) {
        testing::AssertionResult line =
            showsText(helpText[firstLine + k], smallFont, selectedColour, 321, 45 + 30 * k);
        if (!line)
            return line << " (page starting at line " << firstLine << ", row " << k << ")";
    }
    return testing::AssertionSuccess();
}

// Any non-zero flag counts as lit.
SDL_Color colourFor(std::int32_t hoverFlag) { return hoverFlag ? hoverColour : normalColour; }

// The enum value is used as the index into helpButtons, so the order of the two must agree. Text
// and position come from that table, which means this checks the drawing and not the table's own
// values.
testing::AssertionResult showsHelpButton(HelpButton button, SDL_Color colour)
{
    const ModalLabel& label = helpButtons[static_cast<int>(button)];
    return showsText(label.text, mediumFont, colour, label.x, label.y);
}

// The position is written out here as a literal, so moving the label in the game makes the tests
// fail until this is changed too. It starts within the area that takes presses, x 471 to 583, and
// one pixel above its first row, 446.
testing::AssertionResult showsSelectionClose(SDL_Color colour)
{
    return showsText("Close", mediumFont, colour, 480, 445);
}

// Each marker sits 18 pixels below the top of its row of samples: 60 + 18, 210 + 18 and 360 + 18.
const int MARKER_Y[3] = {78, 228, 378};

// SDL blends a per-surface alpha as dst + ((src - dst) * alpha >> 8); the shade's source is black.
Rgb shaded(Rgb c)
{
    // Worked for a channel of 200: (0 - 200) * 130 is -26000, shifted right by 8 gives -102
    // because the shift rounds down, and 200 - 102 leaves 98. Black stays 0. The arithmetic must
    // be done in int, since the difference is negative.
    auto channel = [](int d) { return static_cast<std::uint8_t>(d + ((0 - d) * 130 >> 8)); };
    return Rgb{channel(c.r), channel(c.g), channel(c.b)};
}

// One step of tolerance per channel allows for blitters that round the blend differently. The
// channels are promoted to int before the subtraction, so a darker pixel gives a negative
// difference and does not wrap.
testing::AssertionResult nearlyEqual(Rgb seen, Rgb expected)
{
    if (std::abs(seen.r - expected.r) <= 1 && std::abs(seen.g - expected.g) <= 1 &&
        std::abs(seen.b - expected.b) <= 1)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << int(seen.r) << "," << int(seen.g) << "," << int(seen.b) << " is not within 1 of "
           << int(expected.r) << "," << int(expected.g) << "," << int(expected.b);
}

// Copies pitch * h bytes, so any padding at the end of the rows is included. That is fine for
// comparing two snapshots of the same surface, but not for comparing surfaces with different
// pitches. The copy stays valid after the unlock.
std::vector<Uint8> screenBytes()
{
    SDL_LockSurface(screen);
    const auto* pixels = static_cast<const Uint8*>(screen->pixels);
    std::vector<Uint8> bytes(pixels, pixels + screen->pitch * screen->h);
    SDL_UnlockSurface(screen);
    return bytes;
}

// The top left pixel of Close, which lies at the same place on both screens, so one event serves
// for either.
const SDL_Event pressClose = pressEvent(471, 446);

// Gives checks and events the same type, so they can be mixed in one script. A check placed
// between two events sees the state after the first and before the second.
ScriptStep act(std::function<void()> body) { return ScriptStep(std::move(body)); }

class ModalScreens : public GameTest {
protected:
    // The base fixture comes first because the audio flag is read after its set-up. A fatal
    // failure here keeps the test body from running, where missing sounds would otherwise look
    // like wrong game behaviour.
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_FALSE(audioUnavailable) << "the tests observe sounds through the mixer";
    }
};

// --- Both screens -------------------------------------------------------------------------

TEST_F(ModalScreens, OpenOverTheMainScreenDimmedOutsideTheirPanel)
{
    struct Point {
        int x, y;
    };
    // Outside the panel: corners of the screen, just beside each panel edge, and the volume
    // icon, which the main screen drew.
    const Point outside[] = {{0, 0}, {799, 599}, {317, 100}, {758, 100}, {400, 41}, {600, 482}, {150, 50}};
    // Inside: the panel's corners, and a spot where the main screen showed a card.
    const Point inside[] = {{318, 42}, {757, 42}, {318, 481}, {757, 481}, {600, 300}};
    // Both loops share one signature, so the same checks run over each screen.
    const struct {
        const char* name;
        ScreenLoop loop;
    } screens[] = {{"selection", runIconSetScreen}, {"help", runHelpScreen}};

    // The undimmed pixels are sampled before runModal, which draws the same main screen again and
    // then opens the modal screen over it.
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        resetGame();
        drawMainScreen();
        // Without a card at this spot beforehand, finding the background there later would not
        // prove that the panel covers the main screen.
        ASSERT_EQ(screenPixel(600, 300), fixture::coverColour());
        std::vector<Rgb> before;
        for (const auto& p : outside)
            before.push_back(screenPixel(p.x, p.y));

        // The script has no Close, so it ends with the screen still open and the false result is
        // of no interest.
        runModal(s.loop, {act([&] {
                     for (std::size_t i = 0; i < before.size(); ++i)
                         EXPECT_TRUE(nearlyEqual(screenPixel(outside[i].x, outside[i].y), shaded(before[i])))
                             << "at (" << outside[i].x << ", " << outside[i].y << ")";
                     // Compared exactly, unlike the points outside: the panel is a plain copy of
                     // the background and no blending is involved.
                     for (const auto& p : inside)
                         EXPECT_EQ(screenPixel(p.x, p.y), fixture::backgroundPixel(p.x, p.y))
                             << "at (" << p.x << ", " << p.y << ")";
                 })});
    }
}

// These cases go through the game loop and not through runModal, since the way the screen gets
// opened is what is being checked.
TEST_F(ModalScreens, OpenedByTheirButtonWithTheSecondClickAndByTheirKeySilently)
{
    const struct {
        const char* name;
        SDL_Event open;
        bool click;
    } cases[] = {
        {"Select button", pressEvent(480, 550), true},
        {"key e", keyEvent(SDLK_e), false},
        {"Help button", pressEvent(330, 550), true},
        {"key h", keyEvent(SDLK_h), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetGame();
        // Set only from within the script, so it also fails the test if the check is never
        // reached.
        bool inside = false;
        runScript({c.open, act([&] {
                       // Only a modal screen dims the corner of the screen.
                       inside = nearlyEqual(screenPixel(5, 5), shaded(fixture::backgroundPixel(5, 5)));
                       // The whole list is compared, so an extra sound fails as well as a missing
                       // one.
                       EXPECT_EQ(soundsPlayed(), c.click ? std::vector<Mix_Chunk*>{game.click2Sound}
                                                         : std::vector<Mix_Chunk*>{});
                   })});
        EXPECT_TRUE(inside);
    }
}

// Each EXPECT_EXIT statement runs in a child process. The exit does not end the test program, and
// nothing a case changes reaches the next one, so no reset is needed between them. The empty
// pattern accepts any error output.
TEST_F(ModalScreens, QAndTheCloseRequestEndTheProgramFromEitherScreen)
{
    const struct {
        const char* name;
        ScreenLoop loop;
        SDL_Event event;
    } cases[] = {
        {"q in selection", runIconSetScreen, keyEvent(SDLK_q)},
        {"close request in selection", runIconSetScreen, quitEvent()},
        {"q in help", runHelpScreen, keyEvent(SDLK_q)},
        {"close request in help", runHelpScreen, quitEvent()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(runModal(c.loop, {c.event}), testing::ExitedWithCode(1), "");
    }
}

// The keys sent include those that start a game or open a modal screen from the main screen. The
// release at (400, 100) lies in the area of set 0 while set 1 is chosen, so a screen that acted on
// releases would change iconSet.
TEST_F(ModalScreens, FullScreenKeyAndOtherKeysLeaveThePictureAndStateAlone)
{
    const struct {
        const char* name;
        ScreenLoop loop;
    } screens[] = {{"selection", runIconSetScreen}, {"help", runHelpScreen}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        resetGame();
        std::vector<Uint8> shown;
        const bool closed = runModal(
            s.loop, {act([&] {
                         // The mark makes a redraw of the same picture show.
                         paintMark();
                         // Taken after the mark is painted, so the mark is part of the picture
                         // that must stay the same.
                         shown = screenBytes();
                     }),
                     keyEvent(SDLK_f), keyEvent(SDLK_f, false), keyEvent(SDLK_s), keyEvent(SDLK_v),
                     keyEvent(SDLK_e), keyEvent(SDLK_h), keyEvent(SDLK_x), releaseEvent(400, 100), act([&] {
                         // Compared with == inside EXPECT_TRUE so that a failure does not print
                         // the bytes of the whole screen.
                         EXPECT_TRUE(shown == screenBytes()) << "the picture changed";
                         EXPECT_EQ(game.running, 0);
                         EXPECT_EQ(volume, 230);
                         EXPECT_EQ(iconSet, 1);
                         EXPECT_TRUE(soundsPlayed().empty());
                     }),
                     pressClose});
        EXPECT_TRUE(closed) << "the screen must still take its Close after the keys";
    }
}

// The clock is pinned and moved by hand: the game starts at start, the modal screen is opened at
// start + 4, and the time becomes start + 9 while it is open. Elapsed time must stay 0 until the
// screen closes and then jump to 9 in a single tick.
TEST_F(ModalScreens, NoClockOrMainScreenHandlingRunsWhileOneIsOpen)
{
    const struct {
        const char* name;
        SDLKey key;
    } cases[] = {{"selection", SDLK_e}, {"help", SDLK_h}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetGame();
        // Read after the reset, as the later times are all offsets from it.
        const std::time_t start = pinnedNow;
        bool backInGameLoop = false;
        runScript({keyEvent(SDLK_s), act([&] {
                       // A fatal assertion leaves only this lambda. The script goes on, but with
                       // the clock not moved to start + 4.
                       ASSERT_EQ(game.running, 1);
                       pinnedNow = start + 4;
                   }),
                   keyEvent(c.key), act([&] {
                       pinnedNow = start + 9;
                       // Drops the sounds made by starting the game and opening the screen, so
                       // that the lists below hold only what happens from here on.
                       forgetSounds();
                   }),
                   // Over Quit and on Start/Stop of the main screen, and its hot key s.
                   motionEvent(150, 490), pressEvent(150, 440), keyEvent(SDLK_s), motionEvent(300, 300),
                   act([&] {
                       // The press on Start/Stop or the key s would have stopped the running game
                       // had the main screen handled either.
                       EXPECT_EQ(game.running, 1);
                       EXPECT_EQ(game.elapsedSeconds, 0);
                       EXPECT_EQ(game.hoverQuit, 0);
                       EXPECT_EQ(game.hoverStartStop, 0);
                       EXPECT_TRUE(soundsPlayed().empty()) << "no tick, no click";
                   }),
                   pressClose, act([&] {
                       // Back in the game loop, which ticked once after the screen closed.
                       backInGameLoop = true;
                       // Nine seconds are caught up at once with one tick sound, not nine. The
                       // list also shows that pressing Close makes no sound of its own.
                       EXPECT_EQ(game.elapsedSeconds, 9);
                       EXPECT_EQ(soundsPlayed(), std::vector<Mix_Chunk*>{game.tickSound});
                   })});
        EXPECT_TRUE(backInGameLoop);
    }
}

TEST_F(ModalScreens, AnyMouseButtonPressesTheirButtons)
{
    // SDL 1.2 reports each wheel step as a button press, so the wheel works these buttons too.
    const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP,
                             SDL_BUTTON_WHEELDOWN};
    for (Uint8 b : buttons) {
        SCOPED_TRACE(testing::Message() << "button " << int(b));
        resetGame();
        // The reset leaves set 1 chosen, so the press at (400, 100) has to change it to 0 to pass.
        EXPECT_TRUE(runModal(runIconSetScreen, {pressEvent(400, 100, b), pressEvent(500, 460, b)}));
        EXPECT_EQ(iconSet, 0);

        resetGame();
        bool scrolled = false;
        // One Next must move the help by exactly one line, whichever button made the press, and
        // the same button must then close the screen.
        EXPECT_TRUE(runModal(runHelpScreen, {pressEvent(700, 460, b), act([&] { scrolled = showsPage(1); }),
                                             pressEvent(500, 460, b)}));
        EXPECT_TRUE(scrolled);
    }
}

// --- Picture-set selection -------------------------------------------------------------------

TEST_F(ModalScreens, SelectionShowsTheSamplesWholeTheCloseLabelAndTheMarker)
{
    // The samples are 74 pixels apart but drawn 80 wide, so each picture overlaps the last 6
    // columns of the one to its left. The drawing order from left to right therefore matters.
    const int sampleX[3] = {350, 424, 498};
    const int sampleY[3] = {60, 210, 360};
    // Indexed by set and then by position; the numbers are the pictures each row shows as samples.
    const int samples[3][3] = {{7, 19, 22}, {18, 22, 23}, {7, 24, 30}};

    for (int chosen = 0; chosen < 3; ++chosen) {
        SCOPED_TRACE(testing::Message() << "set " << chosen << " chosen");
        resetGame();
        iconSet = chosen;
        runModal(runIconSetScreen, {act([&] {
                     for (int row = 0; row < 3; ++row) {
                         const int y = sampleY[row];
                         for (int i = 0; i < 3; ++i) {
                             const int x = sampleX[i];
                             const Rgb face = fixture::faceColour(row, samples[row][i]);
                             SCOPED_TRACE(testing::Message() << "row " << row << " picture " << i);
                             // The face fills offsets 0 to 73 in both directions, so these two
                             // pixels are its opposite corners. Offsets 74 to 79 belong to the
                             // margin and 80 is the first pixel past the picture.
                             EXPECT_EQ(screenPixel(x, y), face);
                             EXPECT_EQ(screenPixel(x + 73, y + 73), face);
                             // The picture is drawn whole: its rows past 74 show, and nothing past 80.
                             EXPECT_EQ(screenPixel(x + 10, y + 77), fixture::outsideCardColour());
                             EXPECT_EQ(screenPixel(x + 10, y + 80), fixture::backgroundPixel(x + 10, y + 80));
                         }
                         // Only the last picture of a row shows its right-hand margin; the next
                         // picture covers those of the others.
                         EXPECT_EQ(screenPixel(498 + 77, y + 10), fixture::outsideCardColour());
                         EXPECT_EQ(screenPixel(498 + 80, y + 10), fixture::backgroundPixel(498 + 80, y + 10));
                     }
                     EXPECT_TRUE(showsSelectionClose(normalColour));
                     // Exactly one row may carry the marker. For the others the 100 by 24 area
                     // where it would stand must be bare background, which catches a marker left
                     // over from another row.
                     for (int row = 0; row < 3; ++row) {
                         if (row == chosen)
                             EXPECT_TRUE(
                                 showsText("Selected", smallFont, selectedColour, 580, MARKER_Y[row]));
                         else
                             EXPECT_TRUE(screenShowsBackground(580, MARKER_Y[row], 100, 24)) << "row " << row;
                     }
                 })});
    }
}

// The cases sit on the edges of each area and one pixel beyond. A set takes x 347 to 545 and 63
// rows, the first from y 59 to 121, the next two 150 and 300 lower down. Close takes x 471 to 583
// and y 446 to 474.
TEST_F(ModalScreens, SelectionTakesPressesOnlyInsideItsAreas)
{
    // The three sets must stay consecutive and in order, because the set number is worked out
    // below as the distance from Set0.
    enum Outcome { Nothing, Set0, Set1, Set2, Close };
    const struct {
        int x, y;
        Outcome outcome;
    } cases[] = {
        {471, 446, Close},   {583, 474, Close},   {470, 460, Nothing}, {584, 460, Nothing},
        {500, 445, Nothing}, {500, 475, Nothing}, {347, 59, Set0},     {545, 121, Set0},
        {346, 100, Nothing}, {546, 100, Nothing}, {400, 58, Nothing},  {400, 122, Nothing},
        {400, 166, Nothing}, {400, 210, Nothing}, {400, 211, Set1},    {400, 273, Set1},
        {400, 274, Nothing}, {400, 360, Nothing}, {400, 361, Set2},    {400, 423, Set2},
        {400, 424, Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at (" << c.x << ", " << c.y << ")");
        resetGame();
        // Set2 gives 2, while Nothing and Close give -1, which stands for no choice.
        const int chosen = c.outcome >= Set0 && c.outcome <= Set2 ? c.outcome - Set0 : -1;
        // Start from another set, so that a choice shows.
        iconSet = chosen >= 0 ? (chosen + 1) % 3 : 1;
        // A press that hits no area must leave this value in place.
        const int before = iconSet;
        bool redrawn = false;
        // After Close the screen is gone: nothing is left to look at.
        std::vector<ScriptStep> steps{act([] { paintMark(); }), pressEvent(c.x, c.y)};
        if (c.outcome != Close)
            steps.push_back(act([&] { redrawn = !markSurvives(); }));
        // The steps refer to locals of this iteration, which is safe because runModal finishes the
        // script before it returns.
        const bool closed = runModal(runIconSetScreen, std::move(steps));
        EXPECT_EQ(closed, c.outcome == Close);
        if (c.outcome == Close)
            continue;
        EXPECT_EQ(iconSet, chosen >= 0 ? chosen : before);
        // The mark disappears only when the panel is copied again, so this ties a redraw to a
        // choice and to nothing else.
        EXPECT_EQ(redrawn, chosen >= 0);
        EXPECT_EQ(soundsPlayed(),
                  chosen >= 0 ? std::vector<Mix_Chunk*>{game.click2Sound} : std::vector<Mix_Chunk*>{});
    }
}

// Set 1 is already chosen after the fixture's set-up, and (400, 240) lies in its area. The choice
// is handled without comparing it with the current set, so the click and the redraw come all the
// same.
TEST_F(ModalScreens, ChoosingTheChosenSetAgainStillClicksAndRedraws)
{
    bool checked = false;
    runModal(runIconSetScreen, {act([] { paintMark(); }), pressEvent(400, 240), act([&] {
                                    checked = true;
                                    EXPECT_EQ(iconSet, 1);
                                    EXPECT_FALSE(markSurvives());
                                    EXPECT_EQ(soundsPlayed(), std::vector<Mix_Chunk*>{game.click2Sound});
                                    EXPECT_TRUE(showsText("Selected", smallFont, selectedColour, 580, 228));
                                })});
    EXPECT_TRUE(checked);
}

// The mark is painted again after every redraw, so each motion is judged on its own. On this
// screen both entering and leaving Close copy the whole panel, unlike on the help screen, where
// hovering leaves the page alone.
TEST_F(ModalScreens, SelectionCloseLightsUpOnceAndClosingRestoresTheMainScreen)
{
    int checks = 0;
    const bool closed =
        runModal(runIconSetScreen, {act([] { paintMark(); }), motionEvent(480, 450), act([&] {
                                        ++checks;
                                        EXPECT_EQ(game.hoverClose, 1);
                                        EXPECT_TRUE(showsSelectionClose(hoverColour));
                                        EXPECT_FALSE(markSurvives()) << "entering Close redraws the panel";
                                        EXPECT_EQ(soundsPlayed(), std::vector<Mix_Chunk*>{game.clickSound});
                                        paintMark();
                                    }),
                                    motionEvent(500, 460), motionEvent(583, 474), act([&] {
                                        // The last motion went to (583, 474), the far corner of
                                        // Close, so the next one to x 584 leaves the button by a
                                        // single pixel.
                                        ++checks;
                                        EXPECT_TRUE(markSurvives()) << "moving within Close changes nothing";
                                        EXPECT_EQ(soundsPlayed().size(), 1u);
                                    }),
                                    motionEvent(584, 474), act([&] {
                                        ++checks;
                                        EXPECT_EQ(game.hoverClose, 0);
                                        EXPECT_TRUE(showsSelectionClose(normalColour));
                                        EXPECT_FALSE(markSurvives()) << "leaving Close redraws the panel";
                                        EXPECT_EQ(soundsPlayed().size(), 1u) << "leaving is silent";
                                        paintMark();
                                    }),
                                    motionEvent(300, 300), act([&] {
                                        ++checks;
                                        EXPECT_TRUE(markSurvives());
                                    }),
                                    motionEvent(471, 446), pressClose});

    // Confirms that all four checks ran, as a check that is skipped would otherwise pass
    // unnoticed.
    EXPECT_EQ(checks, 4);
    ASSERT_TRUE(closed);
    // Close was lit again just before the press, so a 0 here shows that closing clears the flag.
    EXPECT_EQ(game.hoverClose, 0);
    // One sound for each of the two times the pointer entered Close; the press and the leaving add
    // none.
    EXPECT_EQ(soundsPlayed(), (std::vector<Mix_Chunk*>{game.clickSound, game.clickSound}));
    // The whole main screen again, undimmed: the corner, and the board where the panel was.
    EXPECT_EQ(screenPixel(5, 5), fixture::backgroundPixel(5, 5));
    EXPECT_EQ(screenPixel(600, 300), fixture::coverColour());
    EXPECT_TRUE(showsText("Select", mediumFont, normalColour, 471, 540));
}

// The test never draws the main screen after the choice, so the new picture can only come from the
// redraw done on closing.
TEST_F(ModalScreens, ASetChosenDuringAGameShowsOnTheBoardAtOnce)
{
    game.running = 1;
    board[0][0] = Card{5, 1, 0};
    drawMainScreen();
    const int x = boardOriginX + 10;
    const int y = boardOriginY + 10;
    // Fixes the starting point: the card shows its face from set 1 before the choice.
    ASSERT_EQ(screenPixel(x, y), fixture::faceColour(1, 5));

    ASSERT_TRUE(runModal(runIconSetScreen, {pressEvent(400, 400), pressClose}));
    EXPECT_EQ(iconSet, 2);
    EXPECT_EQ(screenPixel(x, y), fixture::faceColour(2, 5));
    // The next card, 74 pixels to the right, still shows its cover, so changing the set turns no
    // card over.
    EXPECT_EQ(screenPixel(x + 74, y), fixture::coverColour());
}

// --- Help -------------------------------------------------------------------------------------

TEST_F(ModalScreens, HelpScrollsOneLinePerNextUpToTheLastPage)
{
    std::vector<ScriptStep> steps;
    steps.push_back(act([] { EXPECT_TRUE(showsPage(0)); }));
    // One Next per page, from page 1 to HELP_MAX_FIRST_LINE, with the whole page compared after
    // each.
    for (int page = 1; page <= HELP_MAX_FIRST_LINE; ++page) {
        steps.push_back(pressEvent(700, 460));
        // The page number is captured by value because the check runs long after the loop has
        // moved on.
        steps.push_back(act([page] { EXPECT_TRUE(showsPage(page)); }));
    }
    bool lastChecked = false;
    steps.push_back(act([] { paintMark(); }));
    steps.push_back(pressEvent(700, 460));
    steps.push_back(act([&] {
        lastChecked = true;
        EXPECT_FALSE(markSurvives()) << "a Next on the last page still redraws it";
        EXPECT_TRUE(showsPage(HELP_MAX_FIRST_LINE));
        // States the end of the text directly: on the last page the final line stands in row 12,
        // at y 45 + 360 = 405, with no row left empty below it.
        EXPECT_TRUE(showsText(helpText[HELP_LINE_COUNT - 1], smallFont, selectedColour, 321, 45 + 30 * 12));
    }));
    runModal(runHelpScreen, std::move(steps));
    EXPECT_TRUE(lastChecked);
}

// A line wider than the panel would run out over the dimmed screen, where nothing wipes it.
TEST_F(ModalScreens, EveryHelpLineFitsInsideThePanel)
{
    // The width left from the text's first column to the panel's right edge. With the panel ending
    // before x 758 and text starting at 321, as showsPage expects, that is 437 pixels.
    const int room = panelRect.x + panelRect.w - HELP_TEXT_X;
    for (int k = 0; k < HELP_LINE_COUNT; ++k) {
        int w = 0;
        int h = 0;
        // Fatal, because after a failed measurement the width would still be 0 and pass the
        // comparison below.
        ASSERT_EQ(TTF_SizeText(smallFont, helpText[k], &w, &h), 0) << "line " << k;
        EXPECT_LE(w, room) << "line " << k << " \"" << helpText[k] << "\" is " << w << " pixels wide";
    }
}

// The two ends differ: Prev on the first page leaves the panel untouched, while Next on the last
// page copies it again. The later steps go to page 2 and back to 1, which shows that the ignored
// Prev was not counted, as it would otherwise have shifted the pages.
TEST_F(ModalScreens, PrevOnTheFirstPageChangesAndRedrawsNothing)
{
    int checks = 0;
    runModal(runHelpScreen, {act([] { paintMark(); }), pressEvent(350, 460), act([&] {
                                 ++checks;
                                 EXPECT_TRUE(markSurvives());
                                 EXPECT_TRUE(showsPage(0));
                             }),
                             pressEvent(700, 460), pressEvent(700, 460), act([&] {
                                 ++checks;
                                 EXPECT_TRUE(showsPage(2));
                                 paintMark();
                             }),
                             pressEvent(350, 460), act([&] {
                                 ++checks;
                                 EXPECT_FALSE(markSurvives());
                                 EXPECT_TRUE(showsPage(1));
                             })});
    EXPECT_EQ(checks, 3);
}

// Prev takes x 318 to 416, Close 471 to 583 and Next 642 to 740, all on y 446 to 474. The cases
// probe the corners and one pixel past each edge.
TEST_F(ModalScreens, HelpTakesPressesOnlyInsideItsButtons)
{
    enum Outcome { Nothing, Prev, Next, Close };
    const struct {
        int x, y;
        Outcome outcome;
    } cases[] = {
        {318, 446, Prev},    {416, 474, Prev},    {317, 460, Nothing}, {417, 460, Nothing},
        {350, 445, Nothing}, {350, 475, Nothing}, {642, 446, Next},    {740, 474, Next},
        {641, 460, Nothing}, {741, 460, Nothing}, {700, 445, Nothing}, {700, 475, Nothing},
        {471, 446, Close},   {583, 474, Close},   {470, 460, Nothing}, {584, 460, Nothing},
        {500, 445, Nothing}, {500, 475, Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at (" << c.x << ", " << c.y << ")");
        resetGame();
        // From the second page, so that both Prev and Next show.
        const int page = c.outcome == Prev ? 0 : c.outcome == Next ? 2 : 1;
        bool pageShown = false;
        bool redrawn = false;
        // After Close the screen is gone: nothing is left to look at.
        std::vector<ScriptStep> steps{pressEvent(700, 460), act([] { paintMark(); }), pressEvent(c.x, c.y)};
        if (c.outcome != Close)
            steps.push_back(act([&] {
                redrawn = !markSurvives();
                pageShown = showsPage(page);
            }));
        const bool closed = runModal(runHelpScreen, std::move(steps));
        EXPECT_EQ(closed, c.outcome == Close);
        if (c.outcome == Close)
            continue;
        EXPECT_TRUE(pageShown);
        EXPECT_EQ(redrawn, c.outcome != Nothing);
    }
}

// Two motions within Next must give one highlight and one sound. The mark painted at the start has
// to last through entering and leaving, so only the label is drawn anew.
TEST_F(ModalScreens, HoveringNextLightsOnlyItsLabel)
{
    int checks = 0;
    runModal(runHelpScreen, {act([] { paintMark(); }), motionEvent(700, 460), motionEvent(710, 470), act([&] {
                                 ++checks;
                                 EXPECT_EQ(game.hoverNext, 1);
                                 EXPECT_TRUE(showsHelpButton(HelpButton::Next, hoverColour));
                                 EXPECT_TRUE(showsHelpButton(HelpButton::Prev, normalColour));
                                 EXPECT_EQ(soundsPlayed(), std::vector<Mix_Chunk*>{game.clickSound});
                             }),
                             motionEvent(600, 300), act([&] {
                                 ++checks;
                                 EXPECT_EQ(game.hoverNext, 0);
                                 EXPECT_TRUE(showsHelpButton(HelpButton::Next, normalColour));
                                 EXPECT_EQ(soundsPlayed().size(), 1u) << "leaving is silent";
                                 EXPECT_TRUE(markSurvives()) << "hovering never redraws the page";
                                 EXPECT_TRUE(showsPage(0));
                             })});
    EXPECT_EQ(checks, 2);
}

TEST_F(ModalScreens, LeavingTheButtonsTakesBackOneHighlightPerMotionCloseNextPrev)
{
    // The order is prev, close, next, which is neither the order in which the highlights go out
    // nor the order of the buttons from left to right.
    struct Flags {
        std::int32_t prev, close, next;
    };
    // Each row is the state after one more motion off the buttons: Close goes out first, then
    // Next, then Prev. The fourth motion finds nothing lit and changes nothing.
    const Flags afterEachLeave[] = {{1, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}};

    std::vector<ScriptStep> steps = {
        // A quick jump from button to button lights each without dimming the others.
        motionEvent(350, 460),
        motionEvent(700, 460),
        motionEvent(500, 460),
        act([] {
            EXPECT_EQ(game.hoverPrev, 1);
            EXPECT_EQ(game.hoverNext, 1);
            EXPECT_EQ(game.hoverClose, 1);
            EXPECT_EQ(soundsPlayed(),
                      (std::vector<Mix_Chunk*>{game.clickSound, game.clickSound, game.clickSound}));
        }),
    };
    int checks = 0;
    for (const Flags& expected : afterEachLeave) {
        steps.push_back(motionEvent(100, 100));
        // The expected flags are copied into the step, which runs after this loop has ended. The
        // counter is captured by reference and outlives the run.
        steps.push_back(act([&checks, expected] {
            ++checks;
            EXPECT_EQ(game.hoverPrev, expected.prev);
            EXPECT_EQ(game.hoverClose, expected.close);
            EXPECT_EQ(game.hoverNext, expected.next);
            EXPECT_TRUE(showsHelpButton(HelpButton::Prev, colourFor(expected.prev)));
            EXPECT_TRUE(showsHelpButton(HelpButton::Close, colourFor(expected.close)));
            EXPECT_TRUE(showsHelpButton(HelpButton::Next, colourFor(expected.next)));
            // Still the three sounds from lighting the buttons: going dark is silent.
            EXPECT_EQ(soundsPlayed().size(), 3u);
        }));
    }
    runModal(runHelpScreen, std::move(steps));
    EXPECT_EQ(checks, 4);
}

TEST_F(ModalScreens, ReopenedHelpStartsOnTheFirstPageWithPrevAndNextStillLit)
{
    // Two presses bring the help to page 2 and three motions light all the buttons. Closing then
    // clears only the flag of Close.
    const bool closed =
        runModal(runHelpScreen, {pressEvent(700, 460), pressEvent(700, 460), motionEvent(350, 460),
                                 motionEvent(700, 460), motionEvent(500, 460), pressClose});
    ASSERT_TRUE(closed);
    EXPECT_EQ(game.hoverClose, 0);
    EXPECT_EQ(game.hoverPrev, 1);
    EXPECT_EQ(game.hoverNext, 1);
    EXPECT_EQ(screenPixel(5, 5), fixture::backgroundPixel(5, 5)) << "the main screen is back, undimmed";
    EXPECT_EQ(screenPixel(600, 300), fixture::coverColour());

    // No reset comes between the two runs, so the flags of Prev and Next carry over into the
    // second opening, while the page starts again from 0.
    bool checked = false;
    runModal(runHelpScreen, {act([&] {
                 checked = true;
                 EXPECT_TRUE(showsPage(0));
                 EXPECT_TRUE(showsHelpButton(HelpButton::Prev, hoverColour));
                 EXPECT_TRUE(showsHelpButton(HelpButton::Next, hoverColour));
                 EXPECT_TRUE(showsHelpButton(HelpButton::Close, normalColour));
             })});
    EXPECT_TRUE(checked);
}

} // namespace
