// Which pairs a picture set's folder makes, from its file names and its pairs.txt, in steps:
// sort the files, read the lines, pair what the lines left, cut to the most a set holds.
#include "game/model/SetFolders.h"

#include "game/model/Utf8Text.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

const char* const PICTURE_EXTENSIONS[] = {"png", "jpg", "jpeg", "gif", "bmp", "webp", "tif", "tiff"};
const std::string PAIRS_TEXT_SEPARATOR = " | ";
const std::string UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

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

// 'a' or 'b' for the stem of one half of a two-picture pair (`cat-a`), else 0.
char halfOf(const std::string& stem)
{
    if (stem.size() <= 2 || stem[stem.size() - 2] != '-')
        return 0;
    return stem.back() == 'a' || stem.back() == 'b' ? stem.back() : 0;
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
    std::vector<std::string> sides;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(PAIRS_TEXT_SEPARATOR, start);
        if (at == std::string::npos) {
            sides.push_back(trimmed(line.substr(start)));
            return sides;
        }
        sides.push_back(trimmed(line.substr(start, at - start)));
        start = at + PAIRS_TEXT_SEPARATOR.size();
    }
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

struct PairsTextLine {
    int number;
    std::string text;
};

std::vector<PairsTextLine> pairsTextLines(const std::string& text)
{
    std::vector<PairsTextLine> lines;
    std::size_t start = 0;
    // A byte-order mark is how some editors begin a UTF-8 file.
    if (text.compare(0, UTF8_BYTE_ORDER_MARK.size(), UTF8_BYTE_ORDER_MARK) == 0)
        start = UTF8_BYTE_ORDER_MARK.size();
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

// What is being worked out for one folder, step by step.
struct FolderReading {
    const std::string& folder;
    SetContents contents;
    std::vector<std::string> pictures; // usable pictures, in file-name order
    std::set<std::string> claimed;     // pictures a pairs.txt line took
    std::set<std::string> looks;       // cards the lines made, each a card of one pair only
    std::vector<SetPair> linePairs;    // from pairs.txt
    std::vector<SetPair> filePairs;    // from the pictures no line took

    void problem(const std::string& file, const std::string& what)
    {
        contents.problems.push_back(folder + "/" + file + ": " + what);
    }
};

// Files into pictures, the cover, and lines for those that are neither.
void sortFiles(FolderReading& reading, const std::vector<FolderEntry>& files)
{
    std::vector<FolderEntry> sorted = files;
    std::sort(sorted.begin(), sorted.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return nameLess(a.name, b.name); });
    std::string& cover = reading.contents.cover;
    for (const FolderEntry& file : sorted) {
        if (!isPictureName(file.name)) {
            reading.problem(file.name,
                            "not a picture file the game reads (PNG, JPEG, GIF, BMP, WebP or TIFF)");
        } else if (lowerAscii(stemOf(file.name)) == "cover") {
            if (cover.empty())
                cover = file.name;
            else
                reading.problem(file.name, "a second cover picture; " + cover + " is the cover");
        } else {
            reading.pictures.push_back(file.name);
        }
    }
}

// One side of a line as a card: a picture of the folder or a word. False, with its line
// said, when the side cannot be a card.
bool cardOfSide(FolderReading& reading, const std::string& where, const std::string& side,
                const std::set<std::string>& pictureNames, CardSide* card)
{
    if (side.empty()) {
        reading.problem(where, "an empty side");
        return false;
    }
    if (pictureNames.count(side)) {
        *card = CardSide{CardSide::Kind::Picture, side};
        return true;
    }
    if (isPictureName(side)) {
        reading.problem(where, "no usable picture " + side + " in the folder");
        return false;
    }
    *card = CardSide{CardSide::Kind::Word, side};
    return true;
}

void readPairsLine(FolderReading& reading, const PairsTextLine& line,
                   const std::set<std::string>& pictureNames)
{
    const std::string where = "pairs.txt line " + std::to_string(line.number);
    const std::string text = trimmed(line.text);
    if (text.empty() || text[0] == '#')
        return;
    if (!isValidUtf8(text)) {
        reading.problem(where, "not UTF-8 text");
        return;
    }
    const std::vector<std::string> sides = splitSides(text);
    if (sides.size() > 2) {
        reading.problem(where, "more than two sides");
        return;
    }
    SetPair pair;
    if (!cardOfSide(reading, where, sides.front(), pictureNames, &pair.a) ||
        !cardOfSide(reading, where, sides.back(), pictureNames, &pair.b))
        return;
    // Two pairs that share a card could not be told apart on the board.
    for (const CardSide* card : {&pair.a, &pair.b})
        if (reading.looks.count(lookOf(*card))) {
            reading.problem(where, inQuotes(card->text) + " is already a card of another pair");
            return;
        }
    for (const CardSide* card : {&pair.a, &pair.b}) {
        reading.looks.insert(lookOf(*card));
        if (card->kind == CardSide::Kind::Picture)
            reading.claimed.insert(card->text);
    }
    reading.linePairs.push_back(pair);
}

// The pictures no line named: `-a` with `-b`, and the rest alone.
void pairFiles(FolderReading& reading)
{
    struct Halves {
        std::string a, b;
    };
    std::map<std::string, Halves> halves;
    for (const std::string& name : reading.pictures) {
        const std::string stem = stemOf(name);
        const char half = halfOf(stem);
        if (reading.claimed.count(name) || !half)
            continue;
        Halves& h = halves[stem.substr(0, stem.size() - 2)];
        std::string& taken = half == 'a' ? h.a : h.b;
        if (taken.empty())
            taken = name;
        else
            reading.problem(name, "a second -" + std::string(1, half) + " picture beside " + taken);
    }
    for (const std::string& name : reading.pictures) {
        const std::string stem = stemOf(name);
        const char half = halfOf(stem);
        if (reading.claimed.count(name))
            continue;
        if (!half) {
            reading.filePairs.push_back(
                SetPair{{CardSide::Kind::Picture, name}, {CardSide::Kind::Picture, name}});
            continue;
        }
        const Halves& h = halves[stem.substr(0, stem.size() - 2)];
        if (name != h.a && name != h.b)
            continue; // a second -a or -b, already reported
        if (h.a.empty() || h.b.empty()) {
            reading.problem(name,
                            half == 'a' ? "an -a picture without its -b" : "a -b picture without its -a");
            continue;
        }
        // The pair takes its place in the order by its -a picture.
        if (name == h.a)
            reading.filePairs.push_back(
                SetPair{{CardSide::Kind::Picture, h.a}, {CardSide::Kind::Picture, h.b}});
    }
}

void keepMostPairs(FolderReading& reading)
{
    SetContents& contents = reading.contents;
    contents.pairs = reading.filePairs;
    contents.pairs.insert(contents.pairs.end(), reading.linePairs.begin(), reading.linePairs.end());
    contents.pairsFound = static_cast<int>(contents.pairs.size());
    if (contents.pairsFound > MAX_SET_PAIRS) {
        contents.pairs.resize(MAX_SET_PAIRS);
        contents.problems.push_back(reading.folder + ": " + std::to_string(contents.pairsFound) +
                                    " pairs; only the first " + std::to_string(MAX_SET_PAIRS) + " are used");
    }
}

} // namespace

std::string lookOf(const CardSide& side)
{
    return (side.kind == CardSide::Kind::Picture ? "p:" : "w:") + side.text;
}

bool isPictureName(const std::string& name)
{
    const std::string extension = lowerAscii(extensionOf(name));
    for (const char* known : PICTURE_EXTENSIONS)
        if (extension == known)
            return true;
    return false;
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
    FolderReading reading{folder, {}, {}, {}, {}, {}, {}};
    sortFiles(reading, files);
    // pairs.txt first: its lines claim the pictures they name.
    if (pairsText) {
        const std::set<std::string> pictureNames(reading.pictures.begin(), reading.pictures.end());
        for (const PairsTextLine& line : pairsTextLines(*pairsText))
            readPairsLine(reading, line, pictureNames);
    }
    pairFiles(reading);
    keepMostPairs(reading);
    return reading.contents;
}
