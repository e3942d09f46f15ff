// The engine's X11 side in this process, on a real display (test_in_process.py gives each case
// its own X server and the library of the run): a sleeping loop takes input that drawing has
// already read off the connection, and an X error in the window icon's calls costs the icon,
// never the process.
#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/WindowIcon.h"

// Google Test first: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

#include <chrono>
#include <cstdint>
#include <cstdlib>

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

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // SDL's own shut-down would trip over the window destroyed above; the verdict is in.
    std::_Exit(result);
}
