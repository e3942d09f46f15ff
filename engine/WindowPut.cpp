// Putting a part of the screen straight into the game's X window, past the library.
#include "engine/WindowPut.h"

#include "engine/BrovikEngine.h"
#include "engine/LibraryWait.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

#include <algorithm>

namespace {

// What the last look at the window found; asked again after forgetWindowPutCheck, or when
// the library's display or window is another.
struct WindowCheck {
    bool done = false;
    bool usable = false;
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
};
WindowCheck check;

int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The window shows the screen pixel for pixel, and the screen's pixels are the visual's own:
// then the server shows them exactly as the library's own update would, which puts the same
// pixel values into the same window. (SDL 2 takes a DirectColor visual where there is one,
// for its gamma ramps, and loads its colour map with a straight ramp.)
WindowCheck lookAtWindow(Display* display, Window window)
{
    WindowCheck found;
    found.done = true;
    found.display = display;
    found.window = window;
    // A window gone between the library's answer and ours costs the put, never the game:
    // Xlib's own handler would end the process. The request waits for its answer, so any
    // error it causes arrives while this handler is in place.
    XWindowAttributes attributes;
    const XErrorHandler previous = XSetErrorHandler(ignoreXError);
    const Status status = XGetWindowAttributes(display, window, &attributes);
    XSetErrorHandler(previous);
    if (!status || !attributes.visual || !attributes.screen)
        return found;
    const SDL_PixelFormat* format = screen->format;
    found.usable = attributes.width == screen->w && attributes.height == screen->h &&
                   attributes.map_state == IsViewable &&
                   (attributes.visual->c_class == TrueColor || attributes.visual->c_class == DirectColor) &&
                   attributes.depth == DefaultDepthOfScreen(attributes.screen) &&
                   format->BytesPerPixel == 4 && attributes.visual->red_mask == format->Rmask &&
                   attributes.visual->green_mask == format->Gmask &&
                   attributes.visual->blue_mask == format->Bmask;
    found.visual = attributes.visual;
    found.depth = attributes.depth;
    found.gc = DefaultGCOfScreen(attributes.screen);
    return found;
}

} // namespace

bool putStraightIntoWindow(Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    if (!carriedBySdl2() || !screen || xWaitSwitchedOff() || (screen->flags & SDL_FULLSCREEN) ||
        SDL_MUSTLOCK(screen))
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display ||
        !info.info.x11.window)
        return false;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;
    if (!check.done || check.display != display || check.window != window)
        check = lookAtWindow(display, window);
    if (!check.usable)
        return false;

    // The part, within the screen.
    const Sint32 left = std::max<Sint32>(x, 0);
    const Sint32 top = std::max<Sint32>(y, 0);
    const Sint32 right = std::min<Sint32>(x + static_cast<Sint32>(w), screen->w);
    const Sint32 bottom = std::min<Sint32>(y + static_cast<Sint32>(h), screen->h);
    if (right <= left || bottom <= top)
        return true;

    // The whole screen as an image of the client's byte order; Xlib sends only the part.
    XImage image{};
    image.width = screen->w;
    image.height = screen->h;
    image.format = ZPixmap;
    image.data = static_cast<char*>(screen->pixels);
    image.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = check.depth;
    image.bytes_per_line = screen->pitch;
    image.bits_per_pixel = 32;
    image.red_mask = check.visual->red_mask;
    image.green_mask = check.visual->green_mask;
    image.blue_mask = check.visual->blue_mask;
    if (!XInitImage(&image))
        return false;
    XPutImage(display, window, check.gc, &image, left, top, left, top, static_cast<unsigned>(right - left),
              static_cast<unsigned>(bottom - top));
    XFlush(display);
    return true;
}

void forgetWindowPutCheck() { check = WindowCheck{}; }

#else

bool putStraightIntoWindow(Sint32, Sint32, Uint32, Uint32) { return false; }

void forgetWindowPutCheck() {}

#endif
