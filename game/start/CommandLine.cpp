// The table of command-line options, and the answer to anything else on the command line.
#include "game/start/CommandLine.h"

#include "game/model/Texts.h"
#include "game/records/Records.h"
#include "game/sets/PictureSets.h"
#include "game/sets/SetSearch.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int USAGE_ERROR = 2;

int listOwnSets()
{
    printOwnSets();
    return 0;
}

int printVersion()
{
    std::printf("Pairvane %s\n", PAIRVANE_VERSION);
    return 0;
}

void printUsage(std::FILE* out)
{
    // TRANSLATORS: the game's own --help. Keep "pairvane", the options (--records and so on)
    // and "--scale N" as they are, and each line within 79 columns.
    std::fputs(_("Usage: pairvane [--speak]\n"
                 "       pairvane --records | --list-sets | --version | --help\n"
                 "\n"
                 "Pairvane is a memory game of finding pairs. Start it through its launcher,\n"
                 "pairvane, which changes to the data directory first and takes --scale N.\n"
                 "\n"
                 "Options:\n"
                 "  --speak      say aloud what happens, through speech-dispatcher (t in the\n"
                 "               game switches it)\n"
                 "  --records    print the best seconds and tries per board and picture set\n"
                 "  --list-sets  list your own picture sets and what in them cannot be used\n"
                 "  --version    print the name and version and exit\n"
                 "  --help, -h   show this text and exit\n"
                 "\n"),
               out);
    const std::vector<std::string> folders = setSearchFoldersFromEnvironment();
    // TRANSLATORS: %s is a folder; NAME stands for the name of a set's folder.
    std::fprintf(out, _("Your own picture sets: each folder NAME in\n  %s/NAME/\n"),
                 folders.empty() ? "$XDG_DATA_HOME/pairvane/sets" : folders.front().c_str());
    const std::string records = recordsFilePath();
    // TRANSLATORS: %s is the records file; keep "man 6 pairvane" as it is.
    std::fprintf(out, _("Records: %s\nRules and keys: man 6 pairvane\n"),
                 records.empty() ? "$XDG_STATE_HOME/pairvane/records" : records.c_str());
}

int showUsage()
{
    printUsage(stdout);
    return 0;
}

struct CommandLineOption {
    const char* name;
    int (*run)(); // the exit status; null for an option that starts the game
};

// clang-format off
// One row an option. Columns: what the player types, what it runs.
const CommandLineOption commandLineOptions[] = {
    {"--speak",     nullptr},
    {"--records",   printRecords},
    {"--list-sets", listOwnSets},
    {"--version",   printVersion},
    {"--help",      showUsage},
    {"-h",          showUsage},
};
// clang-format on

const CommandLineOption* findOption(const char* argument)
{
    for (const CommandLineOption& option : commandLineOptions)
        if (std::strcmp(argument, option.name) == 0)
            return &option;
    return nullptr;
}

// An argument as one printable line, whatever bytes it holds.
std::string shown(const char* argument)
{
    std::string text;
    for (const char* c = argument; *c; ++c)
        text += (*c >= 0x20 && *c < 0x7f) ? *c : '?';
    return text;
}

int refuse(const char* why, const char* argument)
{
    // TRANSLATORS: "pairvane: unknown option '--foo'"; the reason, then what was typed.
    std::fprintf(stderr, _("pairvane: %s '%s'\n"), _(why), shown(argument).c_str());
    printUsage(stderr);
    return USAGE_ERROR;
}

} // namespace

bool speakFromStart = false;

int runCommandLineOption(int argc, char** argv)
{
    // --speak goes with any other option, as the launcher passes it on: with one that prints
    // it has nothing to say, alone it starts the game speaking.
    std::vector<char*> arguments;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--speak") == 0)
            speakFromStart = true;
        else
            arguments.push_back(argv[k]);
    }
    if (arguments.empty())
        return -1;
    const CommandLineOption* option = findOption(arguments[0]);
    if (!option || !option->run)
        return refuse(arguments[0][0] == '-' ? N_("unknown option") : N_("unexpected argument"),
                      arguments[0]);
    if (arguments.size() > 1)
        return refuse(N_("takes one option at a time; unexpected"), arguments[1]);
    return option->run();
}
