// The table of command-line options.
#include "game/CommandLine.h"

#include "game/OwnPictureSets.h"
#include "game/Records.h"

#include <cstring>

namespace {

int listOwnSets()
{
    printOwnSets();
    return 0;
}

struct CommandLineOption {
    const char* name;
    int (*run)(); // the exit status
};

// One row an option. Columns: what the player types, what it runs.
const CommandLineOption commandLineOptions[] = {
    {"--records", printRecords},
    {"--list-sets", listOwnSets},
};

} // namespace

int runCommandLineOption(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        for (const CommandLineOption& option : commandLineOptions)
            if (std::strcmp(argv[i], option.name) == 0)
                return option.run();
    return -1;
}
