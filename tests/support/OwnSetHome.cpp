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
