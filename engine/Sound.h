// Sound effects on the mixer's eight channels, and the three-step volume control.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

constexpr int MIXER_CHANNELS = 8;

extern int volume;
extern SDL_Surface* volumeIcon;
extern int volumeIconX;
extern int volumeIconY;

void playSound(Mix_Chunk* sound);
int setVolume(int level);
void cycleVolume();
void drawVolumeIcon();
