// Sound effects on the mixer's eight channels, the three-step volume control, and the audio
// device that rests while nothing sounds.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>

constexpr int MIXER_CHANNELS = 8;

extern int volume;
extern SDL_Surface* volumeIcon;
extern int volumeIconX;
extern int volumeIconY;

void playSound(Mix_Chunk* sound);
int setVolume(int level);
void cycleVolume();
// Where the volume stands among the three steps: 2 high, 1 medium, 0 low.
int volumeStep();
void drawVolumeIcon();

// An open audio device mixes silence every buffer, waking the mixer's thread (and on a
// desktop the sound server and the card) ten or twenty times a second. So once nothing has
// sounded for SOUND_REST_AFTER_MS the device is closed, and it opens again for the next
// effect, or earlier, on any input, as input is what makes the next effect. Pausing it
// instead would not do: both libraries keep a paused device's thread mixing silence.
constexpr std::uint32_t SOUND_REST_AFTER_MS = 3000;
// Closes the device when it has been silent long enough; the loops call it before they sleep
// (waitForInput). Returns how long until it would next be due, or NO_SOUND_DEADLINE when the
// device is closed or there is none.
std::uint32_t restSoundWhenSilent();
constexpr std::uint32_t NO_SOUND_DEADLINE = UINT32_MAX;
// Opens the resting device again, with the volume level it had. A device that cannot be
// opened gives the mixer's one message and leaves the game silent from then on.
void wakeSoundDevice();
bool soundDeviceResting();
