// Pairvane: a memory game of finding pairs. Reads its data from the working directory.
#include "engine/Platform.h"
#include "game/start/CommandLine.h"
#include "game/start/Entry.h"
#include "game/text/Language.h"

#include <SDL.h>

int main(int argc, char** argv)
{
    setUpLanguage();
    // An option does its job before SDL starts: it needs no display.
    const int optionStatus = runCommandLineOption(argc, argv);
    if (optionStatus >= 0)
        return optionStatus;
    setWaitFunction(SDL_Delay);
    runPairvane();
}
