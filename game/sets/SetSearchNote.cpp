// --list-sets when nothing is found: where it looked, and why those places held no set.
#include "game/sets/SetSearchNote.h"

#include "game/model/SetFolders.h"
#include "game/model/Texts.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace {

// Pictures and word lists straight in a folder of sets: files meant for a set that is not
// there. Only the directory entries are read.
int looseSetFiles(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int loose = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name[0] != '.' && (isPictureName(name) || name == "pairs.txt"))
            ++loose;
    }
    closedir(dir);
    return loose;
}

std::string noteOn(const std::string& folder)
{
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0)
        return errno == ENOENT ? _(": no such folder") : "";
    if (!S_ISDIR(info.st_mode))
        return _(": not a folder");
    const int loose = looseSetFiles(folder);
    if (loose == 0)
        return "";
    char note[256];
    // TRANSLATORS: after a folder's name: how many picture or word files lie in it loose.
    std::snprintf(note, sizeof note,
                  P_(": holds %d file of a set itself; a set is a folder inside it, such as ",
                     ": holds %d files of a set itself; a set is a folder inside it, such as ",
                     static_cast<unsigned long>(loose)),
                  loose);
    return note + folder + "/NAME/";
}

} // namespace

void printSetSearchFolders(const std::vector<std::string>& folders)
{
    std::puts(_("No own picture sets found in:"));
    for (const std::string& folder : folders)
        std::printf("  %s%s\n", folder.c_str(), noteOn(folder).c_str());
    std::fflush(stdout);
}
