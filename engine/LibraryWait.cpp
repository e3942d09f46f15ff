// SDL 2's blocking wait, found in the process at run time, so that the game keeps building
// against SDL 1.2 and runs unchanged on the classic library, which has no SDL 2 inside.
#include "engine/LibraryWait.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

using WaitEventTimeout = int (*)(void* event, int timeoutMs);

// The drivers whose SDL 2 wait sleeps on the display; on the others it polls every
// millisecond, worse than the loops' own rest.
bool driverCanWait()
{
    char name[32] = {};
    if (!SDL_VideoDriverName(name, sizeof name))
        return false;
    return std::strcmp(name, "x11") == 0 || std::strcmp(name, "wayland") == 0;
}

WaitEventTimeout findLibraryWait()
{
    if (!carriedBySdl2())
        return nullptr;
    // sdl12-compat loads SDL 2 privately, so its symbols are not in the global scope: ask for
    // the library already loaded, never load it.
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!sdl2)
        return nullptr;
    return reinterpret_cast<WaitEventTimeout>(dlsym(sdl2, "SDL_WaitEventTimeout"));
}

// Looked up once the game runs, never before: sdl12-compat may load SDL 2 only as SDL starts.
WaitEventTimeout libraryWait()
{
    static const WaitEventTimeout wait = findLibraryWait();
    return wait;
}

} // namespace

bool libraryCanWait() { return SDL_WasInit(SDL_INIT_VIDEO) && libraryWait() && driverCanWait(); }

void waitThroughLibrary(std::uint32_t timeoutMs)
{
    // With no event to fill, SDL 2 waits and leaves the event in its queue, where the next
    // poll through sdl12-compat finds it.
    const int timeout =
        timeoutMs == NO_DEADLINE ? -1 : static_cast<int>(std::min<std::uint32_t>(timeoutMs, INT_MAX));
    libraryWait()(nullptr, timeout);
}

bool xWaitSwitchedOff()
{
    static const bool off = [] {
        const char* value = std::getenv("PAIRVANE_NO_X_WAIT");
        return value && std::strcmp(value, "1") == 0;
    }();
    return off;
}
