// What --list-sets says when it finds no set of the player's own: each folder it looked in,
// and what stands there instead, so that a set copied to the wrong place can be found.
#pragma once

#include <string>
#include <vector>

// Prints, on standard output, the folders looked in, each with a note when it is missing,
// is not a folder, or holds pictures itself (a set is a folder inside it).
void printSetSearchFolders(const std::vector<std::string>& folders);
