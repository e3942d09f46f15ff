// The game's command-line options: each one does its job without a window and ends the run.
#pragma once

// Runs the first option of the table that the arguments name and gives its exit status; -1
// when they name none, and the game starts as usual. Other arguments are ignored, as they
// always were.
int runCommandLineOption(int argc, char** argv);
