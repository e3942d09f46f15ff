// Held keys: the X server's repeat turned into presses the library drops.
#include "engine/HeldKeys.h"

#include "engine/BrovikEngine.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

#include <X11/XKBlib.h>

void keepHeldKeysFromRepeating()
{
    if (carriedBySdl2())
        return;
    SDL_SysWMinfo info;
    // SDL reads the caller's version from the structure, so it must be filled in before
    // SDL_GetWMInfo.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return;
    // The display is SDL's own connection, so the request is made under SDL's lock where it
    // provides one.
    if (info.info.x11.lock_func)
        info.info.x11.lock_func();
    Bool supported = False;
    XkbSetDetectableAutoRepeat(info.info.x11.display, True, &supported);
    if (info.info.x11.unlock_func)
        info.info.x11.unlock_func();
}

#else

void keepHeldKeysFromRepeating() {}

#endif
