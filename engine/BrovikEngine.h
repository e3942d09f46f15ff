// BrovikEngine: start-up and shutdown of SDL, the mixer, the font library and the window;
// the error reporter; the loaders for pictures, fonts and sounds.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

extern char* windowCaption;
extern char* backgroundFile;
extern SDL_Surface* screen;
extern SDL_Surface* background;
extern int audioUnavailable;
extern int nextChannel;

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

void engineSetCaption(const char* name);
void engineSetBackground(const char* name);
int engineInit();
// Loads the mixer and opens the audio device at the stored volume, or says once that the game
// runs silent. Called once the first frame shows; engineInit leaves the sound to it.
void engineOpenSound();
[[noreturn]] void engineQuit();
void reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void openMixer();

SDL_Surface* loadPicture(const char* path);
SDL_Surface* loadDisplayPicture(const char* path);
TTF_Font* loadFont(const char* path, int pointSize);
Mix_Chunk* loadSound(const char* path);

// Whether the SDL 1.2 the game runs on is sdl12-compat, carried by SDL 2, rather than the
// classic library: the two show updates, icons and uncovered windows differently.
bool carriedBySdl2();
