// Finding the player's picture sets: where their folders are, by the environment, and what
// each folder holds. Only names, kinds of entries and pairs.txt are read; nothing is decoded
// and nothing is written. What the names mean is decided by game/model/SetFolders.
#pragma once

#include "game/model/SetFolders.h"

#include <string>
#include <vector>

// Where sets are looked for, in order of precedence: DATA/pairvane/sets for DATA the data
// home ($XDG_DATA_HOME, else ~/.local/share) and then each of $XDG_DATA_DIRS (else
// /usr/local/share:/usr/share). Relative entries are ignored, as the base directory rules say.
std::vector<std::string> setSearchFolders(const char* dataHome, const char* home, const char* dataDirs);
// The same from this process's environment.
std::vector<std::string> setSearchFoldersFromEnvironment();

struct FoundSet {
    std::string name;   // the folder's name
    std::string folder; // its whole path
    SetContents contents;
    std::string hiddenBy; // the folder of a set of the same name earlier in the search, or empty
    bool playable() const
    {
        return hiddenBy.empty() && static_cast<int>(contents.pairs.size()) >= MIN_SET_PAIRS;
    }
};

struct SetSearch {
    // Sorted by name (nameLess), a hidden set right after the one that hides it. A set that is
    // not playable has a line saying why among its problems.
    std::vector<FoundSet> sets;
    std::vector<std::string> problems; // set folders whose names are not UTF-8
};
SetSearch findSets(const std::vector<std::string>& searchFolders);
// Reads one set's folder: its entries and pairs.txt.
SetContents scanSetFolder(const std::string& folder);
