// The program's start-up, main loop and the one way out.
#pragma once

// Loads the fonts, sounds and pictures after the engine has started, and makes the shade.
void loadGameAssets();
[[noreturn]] void mainLoop();
[[noreturn]] void quitGame();
[[noreturn]] void runPairvane();
