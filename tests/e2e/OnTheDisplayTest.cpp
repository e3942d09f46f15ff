// The engine's X11 side in this process, on a real display (test_in_process.py gives each case
// its own X server and the library of the run): a sleeping loop takes input that drawing has
// already read off the connection, and an X error in the window icon's calls costs the icon,
// never the process.
#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/WindowIcon.h"
#include "engine/WindowPut.h"

// Google Test first: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

SDL_SysWMinfo windowInfo()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1)
        ADD_FAILURE() << "no window information";
    return info;
}

class OnTheDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        screen = SDL_SetVideoMode(800, 600, 32, SDL_ANYFORMAT);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        // What opening the window brings (its mapping, the pointer entering) goes first.
        SDL_Event event;
        for (int quiet = 0; quiet < 20; ++quiet) {
            SDL_Delay(10);
            while (SDL_PollEvent(&event))
                quiet = 0;
        }
        sender = XOpenDisplay(nullptr);
        ASSERT_NE(sender, nullptr);
    }

    void TearDown() override
    {
        if (sender)
            XCloseDisplay(sender);
    }

    // A key pressed on the game's window, as another client sends it.
    void sendKey(Window window)
    {
        XKeyEvent key{};
        key.type = KeyPress;
        key.display = sender;
        key.window = window;
        key.root = DefaultRootWindow(sender);
        key.same_screen = True;
        key.keycode = XKeysymToKeycode(sender, XK_x);
        XSendEvent(sender, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
        XSync(sender, False);
    }

    Display* sender = nullptr;
};

TEST_F(OnTheDisplay, ASleepTakesInputThatDrawingAlreadyReadOffTheConnection)
{
    const SDL_SysWMinfo info = windowInfo();
    Display* display = info.info.x11.display;
    sendKey(info.info.x11.window);
    // A round trip, as a drawing call makes while it waits for the server's answer: the key
    // that came before the answer now waits in Xlib's own queue, and the connection has
    // nothing more to read.
    XSync(display, False);
    ASSERT_GT(XEventsQueued(display, QueuedAlready), 0) << "the key did not reach Xlib's queue";

    constexpr std::uint32_t TIMEOUT_MS = 5000;
    const auto start = std::chrono::steady_clock::now();
    waitForInput(TIMEOUT_MS);
    const auto slept = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(slept).count(), TIMEOUT_MS / 5)
        << "the sleep ran towards its timeout with the key waiting";

    SDL_Event event;
    bool keyTaken = false;
    while (SDL_PollEvent(&event))
        keyTaken = keyTaken || event.type == SDL_KEYDOWN;
    EXPECT_TRUE(keyTaken);
}

TEST_F(OnTheDisplay, AnXErrorInTheWindowIconsCallsCostsOnlyTheIcon)
{
    if (carriedBySdl2())
        GTEST_SKIP() << "SDL 2 makes the window's icons itself";
    const SDL_SysWMinfo info = windowInfo();
    // The window manager's window goes away under the game, as when the server drops it:
    // every icon call on it fails with BadWindow, which Xlib's own handler answers by ending
    // the process.
    XDestroyWindow(sender, info.info.x11.wmwindow);
    XSync(sender, False);
    const XErrorHandler before = XSetErrorHandler(nullptr);
    XSetErrorHandler(before);

    completeWindowIcon();

    // Still here; and the handler in place before is in place again.
    const XErrorHandler after = XSetErrorHandler(nullptr);
    XSetErrorHandler(after);
    EXPECT_EQ(after, before);
}

// The colour the window shows at a point, read by another client as a screenshot would.
Uint32 windowPixel(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        ADD_FAILURE() << "the window could not be read";
        return 0;
    }
    const Uint32 pixel = static_cast<Uint32>(XGetPixel(image, 0, 0) & 0xffffff);
    XDestroyImage(image);
    return pixel;
}

Uint32 fill(const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Rect area = rect;
    SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, r, g, b));
    return (Uint32{r} << 16) | (Uint32{g} << 8) | b;
}

// What each library then shows of its pending updates, as the game's loops have it shown:
// before each sleep, and at each poll.
void showOnTheDisplay()
{
    showPendingUpdates();
    SDL_Delay(30);
    SDL_Event event;
    while (pollEvent(&event)) {
    }
}

// The clock's second shows at once, and stays when the next update of another part follows:
// under SDL 2 it went past the library, which shows its whole copy of the screen at that
// update and must have been handed the second first.
TEST_F(OnTheDisplay, TheClocksSecondShowsAndStaysThroughTheNextUpdate)
{
    const SDL_SysWMinfo info = windowInfo();
    const Window window = info.info.x11.window;
    // A second's few digits: small enough that the connection's buffer does not send it by itself.
    const SDL_Rect clock{600, 520, 40, 30};
    const SDL_Rect card{100, 100, 60, 60};
    fill(SDL_Rect{0, 0, 800, 600}, 40, 40, 40);
    updateWholeScreen();
    showOnTheDisplay();

    for (Uint8 second = 1; second <= 3; ++second) {
        SCOPED_TRACE(int{second});
        const Uint32 clockColour = fill(clock, 200, second * 20, 0);
        updateScreenPartUnwaited(clock.x, clock.y, clock.w, clock.h);
        // Another client watches the window while the game does nothing more: the put must
        // leave for the server by itself, not wait in the connection's buffer for the next
        // pump, which a sleeping game would not make until the next second.
        if (carriedBySdl2()) {
            bool arrived = false;
            for (int look = 0; look < 400 && !arrived; ++look) {
                arrived = windowPixel(sender, window, clock.x + 5, clock.y + 5) == clockColour;
                if (!arrived)
                    usleep(5000);
            }
            EXPECT_TRUE(arrived) << "the second did not go straight to the window";
        }
        showOnTheDisplay();
        EXPECT_EQ(windowPixel(sender, window, clock.x + 5, clock.y + 5), clockColour);

        SDL_Delay(HELD_UPDATE_WINDOW_MS + 10);
        const Uint32 cardColour = fill(card, 0, second * 30, 200);
        updateScreenPart(card.x, card.y, card.w, card.h);
        showOnTheDisplay();
        EXPECT_EQ(windowPixel(sender, window, card.x + 5, card.y + 5), cardColour);
        EXPECT_EQ(windowPixel(sender, window, clock.x + 5, clock.y + 5), clockColour)
            << "the window went back to an older second";
        SDL_Delay(HELD_UPDATE_WINDOW_MS + 10);
        showOnTheDisplay();
    }
}

// Where the window is not the screen pixel for pixel, nothing goes past the library: a window
// in full screen, or one that sdl12-compat scales (the game's --scale). The classic library
// never takes this way; it has an asynchronous update of its own.
TEST_F(OnTheDisplay, NothingGoesPastTheLibraryWhereTheWindowIsNotTheScreen)
{
    if (!carriedBySdl2()) {
        EXPECT_FALSE(putStraightIntoWindow(0, 0, 10, 10));
        return;
    }
    EXPECT_TRUE(putStraightIntoWindow(0, 0, 10, 10)) << "a plain window";

    screen->flags |= SDL_FULLSCREEN;
    EXPECT_FALSE(putStraightIntoWindow(0, 0, 10, 10)) << "full screen";
    screen->flags &= ~SDL_FULLSCREEN;

    // The same screen in a window twice its size.
    setenv("SDL12COMPAT_WINDOW_SCALING", "2", 1);
    screen = SDL_SetVideoMode(800, 600, 32, SDL_ANYFORMAT);
    unsetenv("SDL12COMPAT_WINDOW_SCALING");
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    forgetWindowPutCheck(); // as the engine does after each new video mode
    SDL_Delay(100);
    SDL_PumpEvents();
    EXPECT_FALSE(putStraightIntoWindow(0, 0, 10, 10)) << "a scaled window";
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // SDL's own shut-down would trip over the window destroyed above; the verdict is in.
    std::_Exit(result);
}
