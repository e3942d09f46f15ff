// The game's command-line options: each one does its job without a window and ends the run.
#pragma once

// With no arguments -1: the game starts as usual. With one of the table's options, runs it
// and gives its exit status; with anything else, says what it did not know in one line with
// the usage on standard error and gives 2. Nothing here opens a window.
// --speak is the one option that starts the game: it sets speakFromStart, and alone gives
// -1; beside an option that prints it changes nothing.
int runCommandLineOption(int argc, char** argv);
extern bool speakFromStart;
