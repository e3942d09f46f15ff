// Finding picture sets in the folders the environment names, and reading each set's folder.
#include "game/sets/SetSearch.h"

#include "game/model/Utf8Text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// pairs.txt of a few hundred lines is a few kilobytes; anything far beyond is not one.
constexpr std::uint64_t MAX_PAIRS_TEXT_BYTES = 1024 * 1024;
const char* const SETS_UNDER_DATA = "/pairvane/sets";

struct FolderScan {
    std::vector<FolderEntry> files;
    std::vector<std::string> skipped; // a line for each entry left out
    std::string pairsText;
    bool hasPairsText = false;
    fs::path inside; // the folder's real path, looked up at the first link
};

// A link is followed only within the set's folder: a set shows what its folder holds.
bool leadsInside(FolderScan& scan, const std::string& folder, const fs::directory_entry& entry)
{
    std::error_code error;
    if (scan.inside.empty())
        scan.inside = fs::canonical(folder, error);
    const fs::path target = fs::canonical(entry.path(), error);
    const std::string within = scan.inside.string() + "/";
    return !error && target.string().compare(0, within.size(), within) == 0;
}

void readPairsText(FolderScan& scan, const fs::directory_entry& entry, const std::string& path)
{
    std::error_code error;
    if (fs::file_size(entry.path(), error) > MAX_PAIRS_TEXT_BYTES) {
        scan.skipped.push_back(path + ": over 1 MB, not a list of pairs");
        return;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    scan.pairsText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        scan.skipped.push_back(path + ": cannot be read");
        return;
    }
    scan.hasPairsText = true;
}

void scanEntry(FolderScan& scan, const std::string& folder, const fs::directory_entry& entry)
{
    const std::string name = entry.path().filename().string();
    const std::string path = folder + "/" + printableName(name);
    if (name.empty() || name[0] == '.')
        return;
    if (!isValidUtf8(name)) {
        scan.skipped.push_back(path + ": a name that is not UTF-8, skipped");
        return;
    }
    // The directory listing tells plain files and folders apart; only links are looked up,
    // so listing many sets at start-up costs next to nothing.
    std::error_code error;
    if (entry.is_symlink(error) && !leadsInside(scan, folder, entry)) {
        scan.skipped.push_back(path + ": a link leading outside the set's folder, skipped");
        return;
    }
    if (entry.is_directory(error))
        return;
    if (!entry.is_regular_file(error)) {
        scan.skipped.push_back(path + ": not a plain file, skipped");
        return;
    }
    if (name == "pairs.txt")
        readPairsText(scan, entry, path);
    else
        scan.files.push_back(FolderEntry{name});
}

// The names of the set folders in one search folder, sorted; a line for each one skipped.
std::vector<std::string> setFolderNames(const std::string& sets, std::vector<std::string>* problems)
{
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(sets, error);
    if (error)
        return names; // most places hold no sets at all
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        std::error_code statError;
        if (name.empty() || name[0] == '.' || !fs::is_directory(entries->path(), statError))
            continue;
        if (!isValidUtf8(name)) {
            problems->push_back(sets + "/" + printableName(name) + ": a name that is not UTF-8, skipped");
            continue;
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::vector<std::string> setSearchFolders(const char* dataHome, const char* home, const char* dataDirs)
{
    std::vector<std::string> folders;
    if (dataHome && dataHome[0] == '/')
        folders.push_back(std::string(dataHome) + SETS_UNDER_DATA);
    else if (home && home[0] == '/')
        folders.push_back(std::string(home) + "/.local/share" + SETS_UNDER_DATA);

    const std::string dirs = dataDirs && dataDirs[0] ? dataDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/')
            folders.push_back(dir + SETS_UNDER_DATA);
        start = end + 1;
    }
    return folders;
}

std::vector<std::string> setSearchFoldersFromEnvironment()
{
    return setSearchFolders(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), std::getenv("XDG_DATA_DIRS"));
}

SetContents scanSetFolder(const std::string& folder)
{
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        SetContents contents;
        contents.problems.push_back(folder + ": cannot be read (" + error.message() + ")");
        return contents;
    }
    FolderScan scan;
    for (; entries != fs::directory_iterator(); entries.increment(error))
        scanEntry(scan, folder, *entries);
    SetContents contents = readSetContents(folder, scan.files, scan.hasPairsText ? &scan.pairsText : nullptr);
    contents.problems.insert(contents.problems.begin(), scan.skipped.begin(), scan.skipped.end());
    return contents;
}

SetSearch findSets(const std::vector<std::string>& searchFolders)
{
    SetSearch search;
    std::map<std::string, std::string> firstFolder;
    for (const std::string& sets : searchFolders)
        for (const std::string& name : setFolderNames(sets, &search.problems)) {
            FoundSet found;
            found.name = name;
            found.folder = sets + "/" + name;
            const auto earlier = firstFolder.find(name);
            if (earlier != firstFolder.end()) {
                // A hidden set is never played, so its folder is not read.
                found.hiddenBy = earlier->second;
            } else {
                firstFolder[name] = found.folder;
                found.contents = scanSetFolder(found.folder);
                const int pairs = static_cast<int>(found.contents.pairs.size());
                if (pairs < MIN_SET_PAIRS)
                    found.contents.problems.push_back(found.folder + ": only " + std::to_string(pairs) +
                                                      " pairs, a set needs at least " +
                                                      std::to_string(MIN_SET_PAIRS) + "; not listed");
            }
            search.sets.push_back(found);
        }
    std::stable_sort(search.sets.begin(), search.sets.end(),
                     [](const FoundSet& a, const FoundSet& b) { return nameLess(a.name, b.name); });
    return search;
}
