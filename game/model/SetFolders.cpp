// Finding the player's own sets and reading which pairs each folder makes.
#include "game/model/SetFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// pairs.txt of a few hundred lines is a few kilobytes; anything far beyond is not one.
constexpr std::uint64_t MAX_PAIRS_TEXT_BYTES = 1024 * 1024;

const char* const PICTURE_EXTENSIONS[] = {"png", "jpg", "jpeg", "gif", "bmp", "webp", "tif", "tiff"};

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The part after the last dot, and the part before it; a name without one has no extension.
std::string extensionOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

std::string stemOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitSides(const std::string& line)
{
    static const std::string separator = " | ";
    std::vector<std::string> sides;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separator, start);
        if (at == std::string::npos) {
            sides.push_back(trimmed(line.substr(start)));
            return sides;
        }
        sides.push_back(trimmed(line.substr(start, at - start)));
        start = at + separator.size();
    }
}

// What a card looks like, so that two pairs never show the same card.
std::string lookOf(const CardSide& side)
{
    return (side.kind == CardSide::Kind::Picture ? "p:" : "w:") + side.text;
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// A name as it can be printed: bytes that are not UTF-8 are written as \xNN.
std::string printableName(const std::string& name)
{
    if (isValidUtf8(name))
        return name;
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x80 && c >= 0x20) {
            out.push_back(static_cast<char>(c));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

struct PairsTextLine {
    int number;
    std::string text;
};

std::vector<PairsTextLine> pairsTextLines(const std::string& text)
{
    std::vector<PairsTextLine> lines;
    std::size_t start = 0;
    // A byte-order mark is how some editors begin a UTF-8 file.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    int number = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(PairsTextLine{++number, line});
        start = end + 1;
    }
    return lines;
}

} // namespace

bool isPictureName(const std::string& name)
{
    const std::string extension = lowerAscii(extensionOf(name));
    for (const char* known : PICTURE_EXTENSIONS)
        if (extension == known)
            return true;
    return false;
}

bool isValidUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int length = 0;
        std::uint32_t value = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            value = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            value = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            value = c & 0x07u;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0u) != 0x80u)
                return false;
            value = (value << 6) | (p[i] & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
            (value >= 0xD800 && value <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

bool nameLess(const std::string& a, const std::string& b)
{
    const std::string la = lowerAscii(a);
    const std::string lb = lowerAscii(b);
    if (la != lb)
        return la < lb;
    return a < b;
}

SetContents readSetContents(const std::string& folder, const std::vector<FolderEntry>& files,
                            const std::string* pairsText)
{
    SetContents contents;
    auto problem = [&](const std::string& file, const std::string& what) {
        contents.problems.push_back(folder + "/" + file + ": " + what);
    };

    std::vector<FolderEntry> sorted = files;
    std::sort(sorted.begin(), sorted.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return nameLess(a.name, b.name); });

    // The pictures that can be used, by name, in file-name order.
    std::vector<std::string> pictures;
    for (const FolderEntry& file : sorted) {
        if (!isPictureName(file.name)) {
            problem(file.name, "not a picture file the game reads (PNG, JPEG, GIF, BMP, WebP or TIFF)");
        } else if (lowerAscii(stemOf(file.name)) == "cover") {
            if (contents.cover.empty())
                contents.cover = file.name;
            else
                problem(file.name, "a second cover picture; " + contents.cover + " is the cover");
        } else {
            pictures.push_back(file.name);
        }
    }
    const std::set<std::string> pictureNames(pictures.begin(), pictures.end());

    // pairs.txt first: its lines claim the pictures they name.
    std::vector<SetPair> linePairs;
    std::set<std::string> claimed;
    std::set<std::string> looks;
    if (pairsText) {
        for (const PairsTextLine& line : pairsTextLines(*pairsText)) {
            const std::string where = "pairs.txt line " + std::to_string(line.number);
            const std::string text = trimmed(line.text);
            if (text.empty() || text[0] == '#')
                continue;
            if (!isValidUtf8(text)) {
                problem(where, "not UTF-8 text");
                continue;
            }
            const std::vector<std::string> sides = splitSides(text);
            if (sides.size() > 2) {
                problem(where, "more than two sides");
                continue;
            }
            SetPair pair;
            bool usable = true;
            for (std::size_t i = 0; i < 2 && usable; ++i) {
                const std::string& side = sides[std::min(i, sides.size() - 1)];
                CardSide& card = i == 0 ? pair.a : pair.b;
                if (side.empty()) {
                    problem(where, "an empty side");
                    usable = false;
                } else if (pictureNames.count(side)) {
                    card = CardSide{CardSide::Kind::Picture, side};
                } else if (isPictureName(side)) {
                    problem(where, "no usable picture " + side + " in the folder");
                    usable = false;
                } else {
                    card = CardSide{CardSide::Kind::Word, side};
                }
            }
            if (!usable)
                continue;
            // Two pairs that share a card could not be told apart on the board.
            const std::string lookA = lookOf(pair.a);
            const std::string lookB = lookOf(pair.b);
            if (looks.count(lookA) || looks.count(lookB)) {
                problem(where, inQuotes(looks.count(lookA) ? pair.a.text : pair.b.text) +
                                   " is already a card of another pair");
                continue;
            }
            looks.insert(lookA);
            looks.insert(lookB);
            for (const CardSide* card : {&pair.a, &pair.b})
                if (card->kind == CardSide::Kind::Picture)
                    claimed.insert(card->text);
            linePairs.push_back(pair);
        }
    }

    // Then the pictures no line named: -a with -b, and the rest alone.
    struct Halves {
        std::string a, b;
    };
    std::map<std::string, Halves> halves;
    for (const std::string& name : pictures) {
        if (claimed.count(name))
            continue;
        const std::string stem = stemOf(name);
        if (stem.size() > 2 &&
            (stem.compare(stem.size() - 2, 2, "-a") == 0 || stem.compare(stem.size() - 2, 2, "-b") == 0)) {
            Halves& h = halves[stem.substr(0, stem.size() - 2)];
            std::string& half = stem.back() == 'a' ? h.a : h.b;
            if (half.empty())
                half = name;
            else
                problem(name, "a second -" + std::string(1, stem.back()) + " picture beside " + half);
        }
    }
    std::vector<SetPair> filePairs;
    for (const std::string& name : pictures) {
        if (claimed.count(name))
            continue;
        const std::string stem = stemOf(name);
        const bool half = stem.size() > 2 && (stem.compare(stem.size() - 2, 2, "-a") == 0 ||
                                              stem.compare(stem.size() - 2, 2, "-b") == 0);
        if (!half) {
            filePairs.push_back(SetPair{{CardSide::Kind::Picture, name}, {CardSide::Kind::Picture, name}});
            continue;
        }
        const Halves& h = halves[stem.substr(0, stem.size() - 2)];
        if (name != h.a && name != h.b)
            continue; // a second -a or -b, already reported
        if (h.a.empty() || h.b.empty()) {
            problem(name,
                    stem.back() == 'a' ? "an -a picture without its -b" : "a -b picture without its -a");
            continue;
        }
        // The pair takes its place in the order by its -a picture.
        if (name == h.a)
            filePairs.push_back(SetPair{{CardSide::Kind::Picture, h.a}, {CardSide::Kind::Picture, h.b}});
    }

    contents.pairs = filePairs;
    contents.pairs.insert(contents.pairs.end(), linePairs.begin(), linePairs.end());
    contents.pairsFound = static_cast<int>(contents.pairs.size());
    if (contents.pairsFound > MAX_SET_PAIRS) {
        contents.pairs.resize(MAX_SET_PAIRS);
        contents.problems.push_back(folder + ": " + std::to_string(contents.pairsFound) +
                                    " pairs; only the first 200 are used");
    }
    return contents;
}

std::vector<std::string> setSearchFolders(const char* dataHome, const char* home, const char* dataDirs)
{
    std::vector<std::string> folders;
    if (dataHome && dataHome[0] == '/')
        folders.push_back(std::string(dataHome) + "/pairvane/sets");
    else if (home && home[0] == '/')
        folders.push_back(std::string(home) + "/.local/share/pairvane/sets");

    const std::string dirs = dataDirs && dataDirs[0] ? dataDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/')
            folders.push_back(dir + "/pairvane/sets");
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
    std::vector<FolderEntry> files;
    std::vector<std::string> skipped;
    std::string pairsText;
    bool hasPairsText = false;
    std::error_code error;
    fs::path inside; // the folder's real path, looked up at the first link
    fs::directory_iterator entries(folder, error);
    if (error) {
        SetContents contents;
        contents.problems.push_back(folder + ": cannot be read (" + error.message() + ")");
        return contents;
    }
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const std::string path = folder + "/" + printableName(name);
        if (name.empty() || name[0] == '.')
            continue;
        if (!isValidUtf8(name)) {
            skipped.push_back(path + ": a name that is not UTF-8, skipped");
            continue;
        }
        // The directory listing tells plain files and folders apart; only links are looked
        // up, so listing many sets at start-up costs next to nothing.
        std::error_code statError;
        if (entries->is_symlink(statError)) {
            if (inside.empty())
                inside = fs::canonical(folder, statError);
            const fs::path target = fs::canonical(entries->path(), statError);
            const std::string within = inside.string() + "/";
            if (statError || target.string().compare(0, within.size(), within) != 0) {
                skipped.push_back(path + ": a link leading outside the set's folder, skipped");
                continue;
            }
        }
        if (entries->is_directory(statError))
            continue;
        if (!entries->is_regular_file(statError)) {
            skipped.push_back(path + ": not a plain file, skipped");
            continue;
        }
        if (name == "pairs.txt") {
            const std::uint64_t size = fs::file_size(entries->path(), statError);
            hasPairsText = true;
            if (size > MAX_PAIRS_TEXT_BYTES) {
                skipped.push_back(path + ": over 1 MB, not a list of pairs");
                hasPairsText = false;
                continue;
            }
            std::ifstream in(entries->path(), std::ios::binary);
            pairsText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!in && !in.eof()) {
                skipped.push_back(path + ": cannot be read");
                hasPairsText = false;
            }
            continue;
        }
        files.push_back(FolderEntry{name});
    }
    SetContents contents = readSetContents(folder, files, hasPairsText ? &pairsText : nullptr);
    contents.problems.insert(contents.problems.begin(), skipped.begin(), skipped.end());
    return contents;
}

SetSearch findSets(const std::vector<std::string>& searchFolders)
{
    SetSearch search;
    std::map<std::string, std::string> firstFolder;
    for (const std::string& sets : searchFolders) {
        std::error_code error;
        fs::directory_iterator entries(sets, error);
        if (error)
            continue; // most places hold no sets at all
        std::vector<std::string> names;
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            const std::string name = entries->path().filename().string();
            if (name.empty() || name[0] == '.')
                continue;
            std::error_code statError;
            if (!fs::is_directory(entries->path(), statError))
                continue;
            if (!isValidUtf8(name)) {
                search.problems.push_back(sets + "/" + printableName(name) +
                                          ": a name that is not UTF-8, skipped");
                continue;
            }
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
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
                                                      " pairs, a set needs at least 18; not listed");
            }
            search.sets.push_back(found);
        }
    }
    std::stable_sort(search.sets.begin(), search.sets.end(),
                     [](const FoundSet& a, const FoundSet& b) { return nameLess(a.name, b.name); });
    return search;
}
