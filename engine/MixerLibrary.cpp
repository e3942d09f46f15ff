// Finding SDL_mixer at run time.
#include "engine/MixerLibrary.h"

#include <dlfcn.h>
#include <string>

namespace {

// The library's own soname, as the packages install it.
constexpr const char* MIXER_SONAME = "libSDL_mixer-1.2.so.0";

std::string loadError;

template <typename Function> bool find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        loadError = std::string("no ") + name + " in " + MIXER_SONAME;
    return function != nullptr;
}

bool loadMixer(MixerCalls& calls)
{
    // Bound at once, so that a library that lacks a function fails here, not at a sound.
    void* library = dlopen(MIXER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        loadError = reason ? reason : MIXER_SONAME;
        return false;
    }
    return find(library, "Mix_OpenAudio", calls.openAudio) &&
           find(library, "Mix_CloseAudio", calls.closeAudio) &&
           find(library, "Mix_LoadWAV_RW", calls.loadWavRw) &&
           find(library, "Mix_PlayChannelTimed", calls.playChannelTimed) &&
           find(library, "Mix_Volume", calls.volume) && find(library, "Mix_Playing", calls.playing);
}

} // namespace

const MixerCalls* mixerLibrary()
{
    static MixerCalls calls{};
    static const bool loaded = loadMixer(calls);
    return loaded ? &calls : nullptr;
}

const char* mixerLibraryError() { return loadError.c_str(); }
