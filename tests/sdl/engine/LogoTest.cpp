// The logo: the icon in the bottom-left corner, its hot area, and the big logo that a press on
// the icon shows and hides.
#include "support/GameHarness.h"

#include "engine/BrovikEngine.h"
#include "engine/Logo.h"
#include "engine/Sound.h"
#include "game/model/Board.h"
#include "game/screens/MainScreen.h"

#include <SDL_mixer.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Puts an integer back to its earlier value at the end of the scope, also when an assertion
// returns early. It holds a reference, so the variable must outlive the guard.
struct RestoreInt {
    int& value;
    int saved;
    explicit RestoreInt(int& v) : value(v), saved(v) {}
    ~RestoreInt() { value = saved; }
};

std::vector<Uint8> snapshotScreen()
{
    SDL_LockSurface(screen);
    const auto* pixels = static_cast<const Uint8*>(screen->pixels);
    // Copies `pitch` times height bytes, including any padding at the row ends. It has to be a
    // copy, since the surface is drawn over afterwards.
    std::vector<Uint8> copy(pixels, pixels + screen->pitch * screen->h);
    SDL_UnlockSurface(screen);
    return copy;
}

// Compares the whole screen with a snapshot and names the first pixel that differs.
::testing::AssertionResult screenEquals(const std::vector<Uint8>& snapshot)
{
    const std::vector<Uint8> now = snapshotScreen();
    if (now == snapshot)
        return ::testing::AssertionSuccess();
    // Turns a byte index back into a position, at four bytes per pixel. With a pitch of 3200, byte
    // 6404 is y 2 and x (6404 % 3200) / 4 = 1.
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != snapshot[i]) {
            const int offset = static_cast<int>(i);
            return ::testing::AssertionFailure() << "first difference at x " << (offset % screen->pitch) / 4
                                                 << ", y " << offset / screen->pitch;
        }
    // Reached only if no compared byte differs although the vectors are unequal, which leaves
    // their lengths as the difference.
    return ::testing::AssertionFailure() << "screen size changed";
}

void fillScreenWithBackground() { SDL_BlitSurface(background, nullptr, screen, nullptr); }

void pressAndHandle(int x, int y)
{
    // The handler takes events from the queue in order, so the queue should be empty beforehand
    // for this press to be the one handled.
    push(pressEvent(x, y));
    handleMainEvent();
}

const char NOT_READY[] = "BrovikEngine Error: Logo module has not been initialized yet.\n";

} // namespace

class LogoTest : public GameTest {};

TEST_F(LogoTest, IconPlacesItselfAgainstTheBottomEdge)
{
    EXPECT_EQ(logoReady, 1);
    EXPECT_EQ(logoIconX, 0);
    EXPECT_EQ(logoIconY, 600 - fixture::ICON_H);   // 520
    EXPECT_EQ(logoHotWidth, fixture::ICON_W - 15); // 105
    EXPECT_EQ(logoTarget, screen);

    fillScreenWithBackground();
    drawLogoIcon();
    // Checks the icon's own rectangle, then the row just above and the column just to its right,
    // so an icon that is one pixel too large or misplaced is noticed.
    EXPECT_TRUE(screenIsNearly(0, 520, fixture::ICON_W, fixture::ICON_H, fixture::iconColour()));
    EXPECT_TRUE(screenShowsBackground(0, 519, fixture::ICON_W + 1, 1));
    EXPECT_TRUE(screenShowsBackground(fixture::ICON_W, 520, 1, fixture::ICON_H));
}

TEST_F(LogoTest, HotAreaLeavesOutTheRightColumnsAndTheTopRow)
{
    struct Case {
        int x, y;
        bool hot;
    };
    // The hot area is x below 105 and y above 520, so each limit is tried from both sides: 104
    // against 105, and 521 against 520. (119, 599) lies on the icon but to the right of the hot
    // columns.
    const Case cases[] = {
        {104, 521, true}, {105, 521, false}, {104, 520, false}, {0, 599, true},
        {0, 521, true},   {119, 599, false}, {50, 400, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inLogoHotArea(c.x, c.y), c.hot) << "(" << c.x << ", " << c.y << ")";
}

TEST_F(LogoTest, PressOnTheIconTogglesOnlyInsideTheHotArea)
{
    struct Case {
        int x, y;
        bool toggles;
    };
    const Case cases[] = {{104, 521, true}, {105, 521, false}, {104, 520, false}, {0, 599, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("press at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        // Each press starts from a fresh game, otherwise a logo shown by one case would be hidden
        // by the next.
        resetGame();
        pressAndHandle(c.x, c.y);
        EXPECT_EQ(logoShown, c.toggles ? 1 : 0);
        if (c.toggles) {
            EXPECT_EQ(screenPixel(400, 300), fixture::bigLogoColour());
            EXPECT_TRUE(Mix_Playing(0));
            EXPECT_EQ(Mix_GetChunk(0), game.click2Sound) << "the toggle is announced by the second click";
        } else {
            // Channel -1 asks about the mixer's channels together and returns how many are
            // playing, so a miss must be silent.
            EXPECT_EQ(Mix_Playing(-1), 0);
        }
    }
}

TEST_F(LogoTest, BigLogoIsCentredWithHalvesRoundedDown)
{
    // 401 x 301 on 800 x 600: (400 - 200, 300 - 150).
    fillScreenWithBackground();
    toggleLogo();
    EXPECT_EQ(logoShown, 1);
    // The right edge is 200 + 401 - 1 = 600 and the bottom 150 + 301 - 1 = 450. The four outside
    // points are at x 199, y 149, x 601 and y 451, one beyond each side.
    const int left = 200, top = 150;
    const int right = left + fixture::BIG_LOGO_W - 1, bottom = top + fixture::BIG_LOGO_H - 1;
    for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
        EXPECT_EQ(screenPixel(x, y), fixture::bigLogoColour()) << "corner (" << x << ", " << y << ")";
    for (auto [x, y] : {std::pair{left - 1, top}, {left, top - 1}, {right + 1, bottom}, {right, bottom + 1}})
        EXPECT_EQ(screenPixel(x, y), fixture::backgroundPixel(x, y)) << "outside (" << x << ", " << y << ")";
}

TEST_F(LogoTest, TwoTogglesLeaveTheScreenAsAFullRedraw)
{
    drawMainScreen();
    // The reference is taken from a full redraw, so hiding the logo must bring back whatever it
    // covered, not just the plain background.
    const std::vector<Uint8> redrawn = snapshotScreen();

    toggleLogo();
    ASSERT_EQ(logoShown, 1);
    ASSERT_EQ(screenPixel(400, 300), fixture::bigLogoColour());

    toggleLogo();
    EXPECT_EQ(logoShown, 0);
    EXPECT_TRUE(screenEquals(redrawn));
}

TEST_F(LogoTest, RedrawOverTheShownLogoKeepsItMarkedShown)
{
    // A redraw made for another reason (leaving a modal screen) paints over the big logo; the
    // next press on the icon then hides it instead of showing it again.
    drawMainScreen();
    const std::vector<Uint8> redrawn = snapshotScreen();
    toggleLogo();
    drawMainScreen();
    // Redrawing the main screen leaves the flag alone, so flag and picture disagree until the next
    // toggle.
    EXPECT_EQ(logoShown, 1);
    EXPECT_TRUE(screenEquals(redrawn));

    pressAndHandle(104, 521);
    EXPECT_EQ(logoShown, 0);
    EXPECT_TRUE(screenEquals(redrawn));
}

TEST_F(LogoTest, PressesElsewhereAreIgnoredWhileTheLogoShows)
{
    struct Case {
        const char* what;
        int x, y;
        int running;
    };
    const Case cases[] = {
        {"volume icon", 150, 50, 0},
        {"Small", 150, 170, 0},
        {"Large", 150, 310, 0},
        {"Start", 150, 440, 0},
        {"a card during a game", 400, 130, 1},
        {"Stop during a game", 150, 440, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        // The flag is set directly, without starting a game through a press, so no cards are dealt
        // by this step and no sound is started.
        game.running = c.running;
        toggleLogo();
        pressAndHandle(c.x, c.y);
        EXPECT_EQ(logoShown, 1);
        // 230 and 4 are the values the game starts with, so a press that reached the volume icon
        // or a size button would show up here.
        EXPECT_EQ(volume, 230);
        EXPECT_EQ(boardSize, 4);
        EXPECT_EQ(game.running, c.running);
        EXPECT_EQ(game.oneCardUp, 0);
        // This also shows that `toggleLogo` itself is silent, since it was called above: the click
        // belongs to the handling of the press.
        EXPECT_EQ(Mix_Playing(-1), 0) << "an ignored press makes no sound";
    }
}

TEST_F(LogoTest, HotAreaIsInactiveDuringAGame)
{
    // Both states are tried because a press that got through would show the logo in one and hide
    // it in the other.
    for (int shown : {0, 1}) {
        SCOPED_TRACE("logo shown " + std::to_string(shown));
        resetGame();
        logoShown = shown;
        game.running = 1;
        redrawPending = 0;
        pressAndHandle(104, 521);
        EXPECT_EQ(logoShown, shown);
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
}

TEST_F(LogoTest, CallsBeforeSetUpReportAndChangeNothing)
{
    for (int shown : {0, 1}) {
        SCOPED_TRACE("logo shown " + std::to_string(shown));
        logoShown = shown;
        fillScreenWithBackground();
        const std::vector<Uint8> before = snapshotScreen();
        std::string errors;
        {
            // The inner scope ends before the checks, so the module counts as ready again even if
            // one of them fails.
            RestoreInt restore(logoReady);
            logoReady = 0;
            testing::internal::CaptureStderr();
            drawLogoIcon();
            toggleLogo();
            errors = testing::internal::GetCapturedStderr();
        }
        // The line is expected twice, once for each call.
        EXPECT_EQ(errors, std::string(NOT_READY) + NOT_READY);
        EXPECT_EQ(logoShown, shown);
        EXPECT_TRUE(screenEquals(before));
    }
}

TEST_F(LogoTest, FailedBlitIsReportedWithACapitalB)
{
    // SDL refuses to blit onto a locked surface.
    fillScreenWithBackground();
    // The background goes on before the lock, and the unlock comes before the pixel check. Each
    // call is captured separately so that each is shown to report its own failure once.
    SDL_LockSurface(screen);
    testing::internal::CaptureStderr();
    drawLogoIcon();
    const std::string iconErrors = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    toggleLogo();
    const std::string logoErrors = testing::internal::GetCapturedStderr();
    SDL_UnlockSurface(screen);

    // The capital B differs from the card drawing's "A blit failed.", so the two texts cannot be
    // merged without changing a test.
    EXPECT_EQ(iconErrors, "BrovikEngine Error: A Blit failed.\n");
    EXPECT_EQ(logoErrors, "BrovikEngine Error: A Blit failed.\n");
    EXPECT_EQ(logoShown, 1) << "a failed blit still counts the logo as shown";
    EXPECT_TRUE(screenShowsBackground(0, 0, 800, 600));
}
