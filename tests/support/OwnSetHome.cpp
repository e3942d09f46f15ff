/*
 * Gives a test its own folder for picture sets by pointing XDG_DATA_HOME at it, and runs the game
 * as a subprocess to list the sets it finds.
 */
#include "support/OwnSetHome.h"

#include "support/FixtureTree.h"
#include "support/GameHarness.h"

#include <cstdlib>
#include <sstream>

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

OwnSetHome::OwnSetHome()
{
    char pattern[] = "/tmp/pairvane-own-home-XXXXXX";
    // If no folder can be made, path_ stays empty and the destructor has nothing to remove.
    if (mkdtemp(pattern))
        path_ = pattern;
    setenv("XDG_DATA_HOME", path_.c_str(), 1);
}

OwnSetHome::~OwnSetHome()
{
    setenv("XDG_DATA_HOME", fixtureTree().path("no-own-sets").c_str(), 1);
    if (!path_.empty())
        removeTree(path_);
}

ProcessResult runListSets(const std::string& binary, const std::string& workingDirectory,
                          std::vector<std::pair<std::string, std::string>> environment)
{
    ProcessOptions options;
    options.arguments = {"--list-sets"};
    options.workingDirectory = workingDirectory;
    options.environment = std::move(environment);
    // Appended last, after the caller's own entries.
    options.environment.emplace_back("DISPLAY", "");
    return runProcess(binary, options, std::chrono::seconds(30));
}
