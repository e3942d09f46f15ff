// Sound effects and volume, and the audio device's rest while nothing sounds.
#include "engine/Sound.h"

#include "engine/BrovikEngine.h"
#include "engine/MixerLibrary.h"
#include "engine/Platform.h"

#include <iterator>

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

bool resting = false;
// When the device last had something to do: an effect started, or it was opened.
std::int64_t lastSoundMs = 0;

void noteSound() { lastSoundMs = wallClockMilliseconds(); }

} // namespace

void playSound(Mix_Chunk* sound)
{
    if (!sound || audioUnavailable)
        return;
    wakeSoundDevice();
    if (audioUnavailable)
        return;
    // Strict rotation: the ninth effect in a row cuts off the first if it still plays.
    mixerLibrary()->playChannelTimed(nextChannel, sound, 0, -1);
    nextChannel = (nextChannel + 1) % MIXER_CHANNELS;
    noteSound();
}

int setVolume(int level)
{
    // A resting device takes the level when it opens again.
    if (audioUnavailable || resting)
        return 0;
    return mixerLibrary()->volume(-1, level);
}

void cycleVolume()
{
    SDL_FreeSurface(volumeIcon);
    volumeIcon = nullptr;
    volume = levelEntry(volume).next;
    volumeIcon = loadPicture(levelEntry(volume).picture);
    setVolume(volume);
}

int volumeStep()
{
    const VolumeLevel& entry = levelEntry(volume);
    return static_cast<int>(std::size(volumeLevels) - 1) - static_cast<int>(&entry - volumeLevels);
}

void drawVolumeIcon()
{
    SDL_Rect place{static_cast<Sint16>(volumeIconX), static_cast<Sint16>(volumeIconY), 0, 0};
    if (SDL_BlitSurface(volumeIcon, nullptr, screen, &place) < 0)
        reportError("A blit failed.");
}

std::uint32_t restSoundWhenSilent()
{
    if (audioUnavailable || resting)
        return NO_SOUND_DEADLINE;
    const std::int64_t now = wallClockMilliseconds();
    // Start-up counts as a sound: the device opened then rests a while after, not at once.
    if (lastSoundMs == 0)
        lastSoundMs = now;
    const std::int64_t due = lastSoundMs + SOUND_REST_AFTER_MS;
    if (now < due)
        return static_cast<std::uint32_t>(due - now);
    // The cheering outlasts the rest: look again when it may have ended.
    if (mixerLibrary()->playing(-1) > 0) {
        lastSoundMs = now;
        return SOUND_REST_AFTER_MS;
    }
    mixerLibrary()->closeAudio();
    resting = true;
    return NO_SOUND_DEADLINE;
}

void wakeSoundDevice()
{
    if (!resting || audioUnavailable)
        return;
    resting = false;
    // The rotation goes on where it was: what the channels played before the rest is over.
    const int channel = nextChannel;
    openMixer();
    nextChannel = channel;
    setVolume(volume);
    noteSound();
}

bool soundDeviceResting() { return resting; }
