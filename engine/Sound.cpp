// Sound effects and volume.
#include "engine/Sound.h"

#include "engine/BrovikEngine.h"

int volume = 230;
SDL_Surface* volumeIcon = nullptr;
int volumeIconX = 0;
int volumeIconY = 0;

namespace {

struct VolumeLevel {
    int level;
    const char* picture;
    int next;
};

// Level 230 is above the mixer's 128 on purpose: the mixer clamps it, the stored level stays.
// The lowest level is 1, so the game never goes fully silent.
const VolumeLevel volumeLevels[] = {
    {230, "pics/sound_high.png", 50},
    {50, "pics/sound_medium.png", 1},
    {1, "pics/sound_low.png", 230},
};

const VolumeLevel& levelEntry(int level)
{
    for (const auto& entry : volumeLevels)
        if (entry.level == level)
            return entry;
    return volumeLevels[2]; // an unknown level steps back to high
}

} // namespace

void playSound(Mix_Chunk* sound)
{
    if (!sound || audioUnavailable)
        return;
    // Strict rotation: the ninth effect in a row cuts off the first if it still plays.
    Mix_PlayChannel(nextChannel, sound, 0);
    nextChannel = (nextChannel + 1) % MIXER_CHANNELS;
}

int setVolume(int level)
{
    if (audioUnavailable)
        return 0;
    return Mix_Volume(-1, level);
}

void cycleVolume()
{
    SDL_FreeSurface(volumeIcon);
    volumeIcon = nullptr;
    volume = levelEntry(volume).next;
    volumeIcon = loadPicture(levelEntry(volume).picture);
    setVolume(volume);
}

void drawVolumeIcon()
{
    SDL_Rect place{static_cast<Sint16>(volumeIconX), static_cast<Sint16>(volumeIconY), 0, 0};
    if (SDL_BlitSurface(volumeIcon, nullptr, screen, &place) < 0)
        reportError("A blit failed.");
}
