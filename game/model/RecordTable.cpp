// Reading, merging and writing the records as text.
#include "game/model/RecordTable.h"

#include "game/model/Board.h"
#include "game/model/Texts.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <tuple>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Well-formed UTF-8 without control characters: what a person can read in the file.
bool isReadableText(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t') || c == 0x7f)
                return false;
            ++i;
            continue;
        }
        int follow = 0;
        unsigned lowest = 0;
        if (c >= 0xc2 && c <= 0xdf)
            follow = 1, lowest = 0x80;
        else if (c >= 0xe0 && c <= 0xef)
            follow = 2, lowest = 0x800;
        else if (c >= 0xf0 && c <= 0xf4)
            follow = 3, lowest = 0x10000;
        else
            return false;
        if (i + follow >= text.size())
            return false;
        unsigned code = c & (0x3f >> follow);
        for (int k = 1; k <= follow; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += follow + 1;
    }
    return true;
}

// A whole number of at most ten digits that fits in 32 bits, at `at`; moves `at` past it.
bool readNumber(const std::string& line, std::size_t& at, std::int32_t* value)
{
    const std::size_t start = at;
    long long number = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
        if (at - start == 10)
            return false;
        number = number * 10 + (line[at] - '0');
        ++at;
    }
    if (at == start || number > INT32_MAX)
        return false;
    *value = static_cast<std::int32_t>(number);
    return true;
}

bool skipBlanks(const std::string& line, std::size_t& at)
{
    const std::size_t start = at;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return at > start;
}

// One line of the file; an empty problem when it is a record.
std::string parseLine(const std::string& line, Record* record)
{
    if (!isReadableText(line))
        return "it holds bytes that are not text";
    if (line.size() < 3 || line[1] != 'x' || line[0] != line[2] ||
        (line[0] != '2' && line[0] != '4' && line[0] != '6'))
        return "it does not start with a board of 2x2, 4x4 or 6x6";
    record->boardSize = line[0] - '0';
    std::size_t at = 3;
    if (!skipBlanks(line, at) || !readNumber(line, at, &record->seconds))
        return "its seconds are not a whole number from 0 to 2147483647";
    if (!skipBlanks(line, at) || !readNumber(line, at, &record->tries))
        return "its tries are not a whole number from 0 to 2147483647";
    if (record->tries < pairsFor(record->boardSize))
        return "it has fewer tries than its board has pairs";
    if (!skipBlanks(line, at) || at == line.size())
        return "it names no picture set";
    record->pictureSet = line.substr(at);
    if (!isValidSetName(record->pictureSet))
        return "its picture set's name is too long";
    return {};
}

bool recordOrder(const Record& a, const Record& b)
{
    return std::tie(a.boardSize, a.pictureSet) < std::tie(b.boardSize, b.pictureSet);
}

} // namespace

bool isValidSetName(const std::string& name)
{
    return !name.empty() && name.size() <= RECORD_SET_NAME_MAX && !isBlank(name[0]) &&
           name.find('\t') == std::string::npos && isReadableText(name);
}

ParsedRecords parseRecords(const std::string& text)
{
    ParsedRecords parsed;
    if (text.empty()) {
        parsed.firstBadLine = 1;
        parsed.problem = "the file is empty";
        return parsed;
    }
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        ++number;
        const std::size_t end = text.find('\n', start);
        std::string problem;
        Record record;
        if (end == std::string::npos) {
            // The last line of a cut file may read as a record with a number cut short.
            problem = "the file ends in the middle of this line";
        } else {
            const std::string line = text.substr(start, end - start);
            const bool comment = !line.empty() && line[0] == '#';
            const bool says = !line.empty() && !comment;
            if (comment && !isReadableText(line))
                problem = "it holds bytes that are not text";
            else if (says)
                problem = parseLine(line, &record);
            if (says && problem.empty())
                mergeRecord(parsed.records, record);
        }
        if (!problem.empty() && parsed.firstBadLine == 0) {
            parsed.firstBadLine = number;
            parsed.problem = problem;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parsed;
}

std::string formatRecords(const std::vector<Record>& records)
{
    std::string text = "# Pairvane records: the fewest seconds and the fewest tries of any finished game.\n"
                       "# One line per board and picture set: board, seconds, tries, picture set.\n";
    char line[64];
    for (const Record& record : records) {
        std::snprintf(line, sizeof line, "%dx%d %d %d ", record.boardSize, record.boardSize,
                      static_cast<int>(record.seconds), static_cast<int>(record.tries));
        text += line;
        text += record.pictureSet;
        text += '\n';
    }
    return text;
}

bool mergeRecord(std::vector<Record>& records, const Record& game)
{
    auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) {
        return r.boardSize == game.boardSize && r.pictureSet == game.pictureSet;
    });
    if (found == records.end()) {
        records.insert(std::upper_bound(records.begin(), records.end(), game, recordOrder), game);
        return true;
    }
    const bool better = game.seconds < found->seconds || game.tries < found->tries;
    found->seconds = std::min(found->seconds, game.seconds);
    found->tries = std::min(found->tries, game.tries);
    return better;
}

const Record* findRecord(const std::vector<Record>& records, int boardSize, const std::string& pictureSet)
{
    for (const Record& record : records)
        if (record.boardSize == boardSize && record.pictureSet == pictureSet)
            return &record;
    return nullptr;
}

namespace {

// `text` padded with spaces to `width` letters, on the right or on the left.
std::string padded(const std::string& text, std::size_t width, bool left)
{
    const std::size_t letters = codePoints(text).size();
    const std::string spaces(letters < width ? width - letters : 0, ' ');
    return left ? spaces + text : text + spaces;
}

} // namespace

std::string formatRecordsTable(const std::vector<Record>& records,
                               const std::function<std::string(const std::string&)>& shownSetName)
{
    if (records.empty())
        return std::string(_("No records yet.")) + "\n";
    // The columns are as wide as the English ones, or as their translated headings with a
    // space before them.
    const std::string board = _("Board");
    const std::string seconds = _("Seconds");
    const std::string tries = _("Tries");
    const std::size_t boardWidth = std::max<std::size_t>(5, codePoints(board).size());
    const std::size_t secondsWidth = std::max<std::size_t>(10, codePoints(seconds).size() + 1);
    const std::size_t triesWidth = std::max<std::size_t>(10, codePoints(tries).size() + 1);
    std::string table = padded(board, boardWidth, false) + padded(seconds, secondsWidth, true) + " " +
                        padded(tries, triesWidth, true) + "  " + _("Pictures") + "\n";
    for (const Record& record : records) {
        const std::string size = std::to_string(record.boardSize) + "x" + std::to_string(record.boardSize);
        table += padded(size, boardWidth, false) +
                 padded(std::to_string(record.seconds), secondsWidth, true) + " " +
                 padded(std::to_string(record.tries), triesWidth, true) + "  " +
                 (shownSetName ? shownSetName(record.pictureSet) : record.pictureSet) + "\n";
    }
    return table;
}

std::string bestLineText(bool newBest, const Record& best)
{
    if (newBest)
        return _("New best!");
    char line[256];
    // TRANSLATORS: the best game on this board: its seconds ("s") and tries.
    std::snprintf(
        line, sizeof line,
        P_("Your best: %d s, %d tries", "Your best: %d s, %d tries", static_cast<unsigned long>(best.tries)),
        static_cast<int>(best.seconds), static_cast<int>(best.tries));
    return line;
}
