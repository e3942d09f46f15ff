// Reading, merging and writing the records as text.
#include "game/model/RecordTable.h"

#include "game/model/Texts.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

const char* const HEADER_LINES[] = {
    "# Pairvane records: the fewest seconds and the fewest tries of any finished game.",
    "# One line per board and picture set: board, seconds, tries, picture set.",
};

bool isHeaderLine(const std::string& line)
{
    for (const char* header : HEADER_LINES)
        if (line == header)
            return true;
    return false;
}

bool sameSet(const Record& a, int boardSize, const std::string& pictureSet, bool ownSet)
{
    return a.boardSize == boardSize && a.pictureSet == pictureSet && isOwnSet(a) == ownSet;
}

bool recordOrder(const Record& a, const Record& b)
{
    const bool ownA = isOwnSet(a), ownB = isOwnSet(b);
    return std::tie(a.boardSize, a.pictureSet, ownA) < std::tie(b.boardSize, b.pictureSet, ownB);
}

} // namespace

ParsedRecords parseRecords(const std::string& text)
{
    ParsedRecords parsed;
    if (text.empty()) {
        parsed.firstBadLine = 1;
        parsed.problem = "the file is empty";
        return parsed;
    }
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++number;
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        std::size_t end = newline;
        if (end > start && text[end - 1] == '\r')
            --end;
        const std::string line = text.substr(start, end - start);
        start = newline + 1;

        Record record;
        std::string problem;
        switch (readRecordLine(line, &record, &problem)) {
        case RecordLine::Known: mergeRecord(parsed.records, record); break;
        case RecordLine::Later: parsed.keptLines.push_back(line); break;
        case RecordLine::Nothing:
            if (!line.empty() && !isHeaderLine(line))
                parsed.keptLines.push_back(line);
            break;
        case RecordLine::Damage:
            if (parsed.firstBadLine == 0) {
                parsed.firstBadLine = number;
                parsed.problem = problem;
            }
            break;
        }
    }
    return parsed;
}

std::string formatRecords(const std::vector<Record>& records, const std::vector<std::string>& keptLines)
{
    std::string text;
    for (const char* header : HEADER_LINES)
        text += std::string(header) + '\n';
    for (const Record& record : records)
        text += formatRecordLine(record) + '\n';
    for (const std::string& line : keptLines)
        text += line + '\n';
    return text;
}

bool mergeRecord(std::vector<Record>& records, const Record& game)
{
    Record entry = game;
    entry.ownSet = isOwnSet(game);
    auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) {
        return sameSet(r, entry.boardSize, entry.pictureSet, entry.ownSet);
    });
    if (found == records.end()) {
        records.insert(std::upper_bound(records.begin(), records.end(), entry, recordOrder), entry);
        return true;
    }
    const bool better = game.seconds < found->seconds || game.tries < found->tries;
    found->seconds = std::min(found->seconds, game.seconds);
    found->tries = std::min(found->tries, game.tries);
    return better;
}

const Record* findRecord(const std::vector<Record>& records, int boardSize, const std::string& pictureSet,
                         bool ownSet)
{
    const bool own = ownSet || !isBuiltInSetName(pictureSet);
    for (const Record& record : records)
        if (sameSet(record, boardSize, pictureSet, own))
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
        // Own sets are quoted as in the file; the built-in ones read in the player's language.
        const std::string name =
            isOwnSet(record) || !shownSetName ? setNameAsWritten(record) : shownSetName(record.pictureSet);
        table += padded(size, boardWidth, false) +
                 padded(std::to_string(static_cast<int>(record.seconds)), secondsWidth, true) + " " +
                 padded(std::to_string(static_cast<int>(record.tries)), triesWidth, true) + "  " + name +
                 "\n";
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
