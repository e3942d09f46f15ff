// The sound slots, telling a chunk by its samples, and the effects started since a test began.
#include "support/Sounds.h"

#include "engine/BrovikEngine.h"
#include "engine/Sound.h"

#include <cstring>
#include <map>

const std::array<SoundSlot, 11> SOUND_SLOTS{{
    {&GameState::flipSound, "sounds/flip-piece.ogg"},
    {&GameState::hitSound, "sounds/hit.ogg"},
    {&GameState::hit2Sound, "sounds/hit2.ogg"},
    {&GameState::hit3Sound, "sounds/hit3.ogg"},
    {&GameState::missSound, "sounds/miss.ogg"},
    {&GameState::miss2Sound, "sounds/miss2.ogg"},
    {&GameState::miss3Sound, "sounds/miss3.ogg"},
    {&GameState::tickSound, "sounds/tick.ogg"},
    {&GameState::cheeringSound, "sounds/cheering.ogg"},
    {&GameState::clickSound, "sounds/click.ogg"},
    {&GameState::click2Sound, "sounds/click2.ogg"},
}};

namespace {

bool sameSamples(const Mix_Chunk* a, const Mix_Chunk* b)
{
    return a->alen == b->alen && std::memcmp(a->abuf, b->abuf, a->alen) == 0;
}

} // namespace

std::string soundFileOf(const Mix_Chunk* chunk)
{
    if (!chunk)
        return "none";
    // Kept for the life of the process, like the game keeps its own.
    static std::map<std::string, Mix_Chunk*> byFile;
    for (const SoundSlot& sound : SOUND_SLOTS) {
        Mix_Chunk*& loaded = byFile[sound.file];
        if (!loaded)
            loaded = Mix_LoadWAV(sound.file);
        if (loaded && sameSamples(loaded, chunk))
            return sound.file;
    }
    return "unknown";
}

std::string soundNameOf(const Mix_Chunk* chunk)
{
    const std::string file = soundFileOf(chunk);
    const std::size_t slash = file.find('/');
    const std::size_t dot = file.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos)
        return file;
    return file.substr(slash + 1, dot - slash - 1);
}

std::vector<Mix_Chunk*> soundsPlayed()
{
    // A closed device has no channels to ask; opened again, they are all empty.
    wakeSoundDevice();
    std::vector<Mix_Chunk*> played;
    for (int channel = 0; channel < nextChannel; ++channel)
        played.push_back(Mix_GetChunk(channel));
    return played;
}

void forgetSounds()
{
    wakeSoundDevice();
    Mix_HaltChannel(-1);
    nextChannel = 0;
}
