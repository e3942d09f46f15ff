// Reading, merging and writing the records as text.
#include "game/model/RecordTable.h"

#include "game/model/Board.h"
#include "game/model/Utf8Text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <tuple>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Well-formed UTF-8 without control characters: what a person can read in the file.
bool isReadableText(const std::string& text)
{
    for (const char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
            return false;
    return isValidUtf8(text);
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

std::string formatRecordsTable(const std::vector<Record>& records)
{
    if (records.empty())
        return "No records yet.\n";
    std::string table = "Board   Seconds      Tries  Pictures\n";
    char row[64];
    for (const Record& record : records) {
        std::snprintf(row, sizeof row, "%dx%d  %10d %10d  ", record.boardSize, record.boardSize,
                      static_cast<int>(record.seconds), static_cast<int>(record.tries));
        table += row;
        table += record.pictureSet;
        table += '\n';
    }
    return table;
}

std::string bestLineText(bool newBest, const Record& best)
{
    if (newBest)
        return "New best!";
    char line[64];
    std::snprintf(line, sizeof line, "Your best: %d s, %d tries", static_cast<int>(best.seconds),
                  static_cast<int>(best.tries));
    return line;
}
