// A data home of the tests' own for the player's picture sets, and reading what the game said.
#pragma once

#include "support/Subprocess.h"

#include <string>
#include <utility>
#include <vector>

// The lines of a text, as the game wrote them to standard error.
std::vector<std::string> linesOf(const std::string& text);

// A fresh XDG_DATA_HOME under /tmp for as long as it lives; the fixture tree's home without
// sets, and no folder left behind, afterwards.
class OwnSetHome {
public:
    OwnSetHome();
    ~OwnSetHome();
    OwnSetHome(const OwnSetHome&) = delete;
    OwnSetHome& operator=(const OwnSetHome&) = delete;

    const std::string& path() const { return path_; }
    // The folder of the set of that name.
    std::string set(const std::string& name) const { return path_ + "/pairvane/sets/" + name; }

private:
    std::string path_;
};

// The game's --list-sets, run from `workingDirectory` with no display and `environment` on top
// of the test's own; given 30 seconds.
ProcessResult runListSets(const std::string& binary, const std::string& workingDirectory,
                          std::vector<std::pair<std::string, std::string>> environment);
