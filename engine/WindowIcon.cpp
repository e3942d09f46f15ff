// The window's icon: decodes the compiled-in icon art and hands it to SDL and to X11.
#include "engine/WindowIcon.h"

#include "engine/BrovikEngine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>

#include <vector>

namespace {

// The size handed to SDL's icon call, which becomes the classic icon hint (and, under
// sdl12-compat, the one size SDL 2 puts in _NET_WM_ICON).
constexpr int CLASSIC_ICON_SIZE = 48;

// The icon at one size in 32-bit ARGB (0xAARRGGBB in a Uint32, whatever the PNG's own
// layout), the order _NET_WM_ICON wants; null if it does not decode.
SDL_Surface* decodeIconArt(const IconArt& art)
{
    SDL_RWops* stream = SDL_RWFromConstMem(art.png, static_cast<int>(art.length));
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded)
        return nullptr;
    SDL_Surface* argb =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
    SDL_Surface* converted = argb ? SDL_ConvertSurface(decoded, argb->format, SDL_SWSURFACE) : nullptr;
    SDL_FreeSurface(argb);
    SDL_FreeSurface(decoded);
    return converted;
}

Uint32 argbPixel(const SDL_Surface* icon, int x, int y)
{
    return static_cast<const Uint32*>(icon->pixels)[y * (icon->pitch / 4) + x];
}

// The classic hint has a one-bit mask, so a pixel shows when it is at least half opaque.
// Left to SDL, every pixel that is not fully clear would show, the faint edge of the
// card shadow as a hard dark fringe.
std::vector<Uint8> classicMask(SDL_Surface* icon)
{
    const int rowBytes = (icon->w + 7) / 8;
    std::vector<Uint8> mask(static_cast<std::size_t>(rowBytes * icon->h), 0);
    SDL_LockSurface(icon);
    for (int y = 0; y < icon->h; ++y)
        for (int x = 0; x < icon->w; ++x)
            if ((argbPixel(icon, x, y) >> 24) >= 128)
                mask[static_cast<std::size_t>(y * rowBytes + x / 8)] |= static_cast<Uint8>(0x80 >> (x % 8));
    SDL_UnlockSurface(icon);
    return mask;
}

const IconArt* classicArt()
{
    const IconArt* chosen = nullptr;
    for (int i = 0; i < WINDOW_ICON_ART_COUNT; ++i)
        if (!chosen || WINDOW_ICON_ART[i].size <= CLASSIC_ICON_SIZE)
            chosen = &WINDOW_ICON_ART[i];
    return chosen;
}

#if defined(SDL_VIDEO_DRIVER_X11)

// Width, height and pixels of each size in turn. Xlib takes 32-bit property items as longs.
std::vector<unsigned long> netWmIconData()
{
    std::vector<unsigned long> data;
    for (int i = 0; i < WINDOW_ICON_ART_COUNT; ++i) {
        SDL_Surface* icon = decodeIconArt(WINDOW_ICON_ART[i]);
        if (!icon)
            continue;
        data.push_back(static_cast<unsigned long>(icon->w));
        data.push_back(static_cast<unsigned long>(icon->h));
        SDL_LockSurface(icon);
        for (int y = 0; y < icon->h; ++y)
            for (int x = 0; x < icon->w; ++x)
                data.push_back(argbPixel(icon, x, y));
        SDL_UnlockSurface(icon);
        SDL_FreeSurface(icon);
    }
    return data;
}

int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Puts the sized icons on the window manager's window unless it has them already. Quietly
// does nothing off X11 or before there is a window. An X error on the way (the window gone,
// the property refused) costs the icon, never the game: Xlib's own handler would end the
// process. The requests are synchronised before the old handler comes back, so their
// errors arrive while ours is in place.
void addNetWmIcon()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.wmwindow;
    if (!display || !window)
        return;

    if (info.info.x11.lock_func)
        info.info.x11.lock_func();
    XSync(display, False);
    const XErrorHandler previous = XSetErrorHandler(ignoreXError);
    const Atom netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* value = nullptr;
    const bool present = XGetWindowProperty(display, window, netWmIcon, 0, 0, False, AnyPropertyType, &type,
                                            &format, &items, &left, &value) == Success &&
                         type != None;
    if (value)
        XFree(value);
    if (!present) {
        const std::vector<unsigned long> data = netWmIconData();
        if (!data.empty())
            XChangeProperty(display, window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()),
                            static_cast<int>(data.size()));
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    if (info.info.x11.unlock_func)
        info.info.x11.unlock_func();
}

#else

void addNetWmIcon() {}

#endif

} // namespace

void setWindowIcon()
{
    const IconArt* art = classicArt();
    // Kept for the whole run, as the game keeps everything it loads at start-up.
    static SDL_Surface* icon = art ? decodeIconArt(*art) : nullptr;
    if (!icon)
        return;
    if (carriedBySdl2()) {
        // SDL 2 takes the icon whole, alpha and all (a mask would only cut its soft edge
        // off), and makes the sized icons from it itself.
        SDL_SetAlpha(icon, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
        SDL_WM_SetIcon(icon, nullptr);
        return;
    }
    // Blended, the colours would reach the hint darkened towards black at the edges.
    SDL_SetAlpha(icon, 0, SDL_ALPHA_OPAQUE);
    std::vector<Uint8> mask = classicMask(icon);
    SDL_WM_SetIcon(icon, mask.data());
    addNetWmIcon();
}

void completeWindowIcon()
{
    // SDL 2 makes the sized icons itself from the icon call; asking sdl12-compat for the
    // window information would only make it build and destroy a hidden window.
    if (!carriedBySdl2())
        addNetWmIcon();
}
