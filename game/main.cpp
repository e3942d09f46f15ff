// Pairvane: a memory game of finding pairs. Reads its data from the working directory.
#include "engine/Platform.h"
#include "game/Entry.h"
#include "game/OwnPictureSets.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The options the game itself takes; each runs instead of the game and ends the process.
// Anything else on the command line is ignored, as it always was.
struct Option {
    const char* name;
    void (*run)();
};

const Option options[] = {
    {"--list-sets", printOwnSets},
};

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        for (const Option& option : options)
            if (std::strcmp(argv[i], option.name) == 0) {
                option.run();
                std::exit(0);
            }
    setWaitFunction(SDL_Delay);
    runPairvane();
}
