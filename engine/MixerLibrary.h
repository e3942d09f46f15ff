// SDL_mixer, loaded into the process when the sound first opens instead of with the game: its
// music decoders bring some forty libraries of their own, and loading them before main held
// the first frame back. The engine reaches the mixer only through these.
#pragma once

#include <SDL_mixer.h>

struct MixerCalls {
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_LoadWAV_RW) loadWavRw;
    decltype(&Mix_PlayChannelTimed) playChannelTimed;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_Playing) playing;
};

// The mixer's functions, the library loaded on the first call. Null when it cannot be loaded
// (then mixerLibraryError says why); the game then runs silent.
const MixerCalls* mixerLibrary();
const char* mixerLibraryError();
