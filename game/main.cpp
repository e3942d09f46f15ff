// Pairvane: a memory game of finding pairs. Reads its data from the working directory.
#include "engine/Platform.h"
#include "game/Entry.h"

#include <SDL.h>

int main(int, char**)
{
    setWaitFunction(SDL_Delay);
    runPairvane();
}
