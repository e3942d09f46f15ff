// The program's start-up, main loop and the one way out.
#pragma once

#include <SDL.h>

// Loads the fonts, sounds and pictures after the engine has started, and makes the shade.
void loadGameAssets();
// loadPicture, then kept in the display's layout with its alpha, for pictures drawn often.
SDL_Surface* loadDrawnPicture(const char* path);
[[noreturn]] void mainLoop();
[[noreturn]] void quitGame();
[[noreturn]] void runPairvane();
