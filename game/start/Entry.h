// The program's start-up, main loop and the one way out.
#pragma once

#include <SDL.h>

// loadPicture, then kept in the display's layout with its alpha, for pictures drawn often.
SDL_Surface* loadDrawnPicture(const char* path);
// Everything the program does before its first event: hands the engine its settings, starts
// it, loads what the main screen shows, resets the board and shows the main screen, then
// loads the rest and writes the start line. The in-process tests and
// the benchmarks start the game through this too, so they run the start-up that ships.
void startPairvane();
[[noreturn]] void mainLoop();
// The one way out, through engineQuit. Called from below this folder, by every screen: the
// main screen's Quit, q and close request, and the same keys in Help, Select and a load.
[[noreturn]] void quitGame();
// startPairvane, then mainLoop.
[[noreturn]] void runPairvane();
