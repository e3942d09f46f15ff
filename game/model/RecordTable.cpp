// Reading, merging and writing the records as text.
#include "game/model/RecordTable.h"

#include "game/model/Texts.h"
#include "game/model/Utf8Text.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

const char* const HEADER_LINES[] = {
    "# Pairvane records: the fewest seconds and the fewest tries of any finished game.",
    "# One line per board and picture set: board, seconds, tries, picture set.",
};

bool sameSet(const Record& a, int boardSize, const std::string& pictureSet, bool ownSet)
{
    return a.boardSize == boardSize && a.pictureSet == pictureSet && isOwnSet(a) == ownSet;
}

bool recordOrder(const Record& a, const Record& b)
{
    const bool ownA = isOwnSet(a), ownB = isOwnSet(b);
    return std::tie(a.boardSize, a.pictureSet, ownA) < std::tie(b.boardSize, b.pictureSet, ownB);
}

// Where the record of the board and set of `key` is, or would go, in records kept in order.
std::vector<Record>::const_iterator placeOf(const std::vector<Record>& records, const Record& key)
{
    return std::lower_bound(records.begin(), records.end(), key, recordOrder);
}

// The best of every board and set, sorted once: a file of many thousand lines must not cost
// a search through all the others for each.
std::vector<Record> bestOfEach(std::vector<Record> records)
{
    std::stable_sort(records.begin(), records.end(), recordOrder);
    std::vector<Record> best;
    for (const Record& record : records) {
        if (!best.empty() && !recordOrder(best.back(), record)) {
            best.back().seconds = std::min(best.back().seconds, record.seconds);
            best.back().tries = std::min(best.back().tries, record.tries);
        } else {
            best.push_back(record);
        }
    }
    return best;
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
    std::vector<Record> known;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++number;
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        std::size_t end = newline;
        if (end > start && text[end - 1] == '\r')
            --end;
        RecordsFileLine line;
        line.text = text.substr(start, end - start);
        line.end = text.substr(end, std::min(newline + 1, text.size()) - end);
        start = newline + 1;

        std::string problem;
        line.says = readRecordLine(line.text, &line.record, &problem);
        if (line.says == RecordLine::Known) {
            line.record.ownSet = isOwnSet(line.record);
            known.push_back(line.record);
        }
        if (line.says == RecordLine::Damage && parsed.firstBadLine == 0) {
            parsed.firstBadLine = number;
            parsed.problem = problem;
        }
        parsed.lines.push_back(std::move(line));
    }
    parsed.records = bestOfEach(std::move(known));
    return parsed;
}

namespace {

constexpr std::size_t NO_RECORD = static_cast<std::size_t>(-1);
constexpr std::size_t SECOND_LINE = NO_RECORD - 1;

// New lines end as the file's first line does: a file from another system keeps its style.
std::string lineEndOf(const ParsedRecords& file)
{
    for (const RecordsFileLine& line : file.lines)
        if (!line.end.empty())
            return line.end[0] == '\r' ? "\r\n" : "\n";
    return "\n";
}

// Which of `records` each line holds: NO_RECORD for a line that is none of them, and
// SECOND_LINE for a record's line after its first, which goes.
std::vector<std::size_t> findRecordLines(const std::vector<Record>& records, const ParsedRecords& file)
{
    std::vector<std::size_t> onLine(file.lines.size(), NO_RECORD);
    std::vector<bool> seen(records.size(), false);
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        if (file.lines[i].says != RecordLine::Known)
            continue;
        const auto found = placeOf(records, file.lines[i].record);
        if (found == records.end() || recordOrder(file.lines[i].record, *found))
            continue;
        const std::size_t index = static_cast<std::size_t>(found - records.begin());
        onLine[i] = seen[index] ? SECOND_LINE : index;
        seen[index] = true;
    }
    return onLine;
}

// Where a record the file lacks goes, as the line it comes before: among the records, before
// the first that sorts after it, else after the last; in a file of none, at its end.
std::size_t lineBeforeNew(const Record& record, const std::vector<Record>& records,
                          const std::vector<std::size_t>& onLine)
{
    std::size_t afterLast = onLine.size();
    for (std::size_t i = 0; i < onLine.size(); ++i) {
        if (onLine[i] == NO_RECORD || onLine[i] == SECOND_LINE)
            continue;
        if (recordOrder(record, records[onLine[i]]))
            return i;
        afterLast = i + 1;
    }
    return afterLast;
}

// A line as it is written back: as it stood, but for a record that changed.
std::string lineText(const RecordsFileLine& line, std::size_t onLine, const std::vector<Record>& records)
{
    if (onLine == NO_RECORD)
        return line.text;
    const Record& record = records[onLine];
    const bool same = record.seconds == line.record.seconds && record.tries == line.record.tries;
    return same ? line.text : formatRecordLine(record);
}

bool isWrittenBack(const RecordsFileLine& line, std::size_t onLine)
{
    return line.says != RecordLine::Damage && onLine != SECOND_LINE;
}

} // namespace

std::string formatRecords(const std::vector<Record>& records, const ParsedRecords& file)
{
    const std::string lineEnd = lineEndOf(file);
    const std::vector<std::size_t> onLine = findRecordLines(records, file);
    std::vector<std::vector<std::size_t>> newBefore(file.lines.size() + 1);
    std::vector<bool> inFile(records.size(), false);
    for (std::size_t index : onLine)
        if (index != NO_RECORD && index != SECOND_LINE)
            inFile[index] = true;
    for (std::size_t r = 0; r < records.size(); ++r)
        if (!inFile[r])
            newBefore[lineBeforeNew(records[r], records, onLine)].push_back(r);

    std::string text;
    bool anyLineLeft = false;
    for (std::size_t i = 0; i < file.lines.size(); ++i)
        anyLineLeft = anyLineLeft || isWrittenBack(file.lines[i], onLine[i]);
    if (!anyLineLeft)
        for (const char* header : HEADER_LINES)
            text += header + lineEnd;
    for (std::size_t i = 0; i <= file.lines.size(); ++i) {
        if (!newBefore[i].empty()) {
            // Only the last line can lack its line end, or have half of one.
            if (!text.empty() && text.back() == '\r')
                text += '\n';
            else if (!text.empty() && text.back() != '\n')
                text += lineEnd;
            for (std::size_t r : newBefore[i])
                text += formatRecordLine(records[r]) + lineEnd;
        }
        if (i < file.lines.size() && isWrittenBack(file.lines[i], onLine[i]))
            text += lineText(file.lines[i], onLine[i], records) + file.lines[i].end;
    }
    return text;
}

bool mergeRecord(std::vector<Record>& records, const Record& game)
{
    Record entry = game;
    entry.ownSet = isOwnSet(game);
    const auto place = placeOf(records, entry);
    if (place == records.end() || recordOrder(entry, *place)) {
        records.insert(place, entry);
        return true;
    }
    Record& found = records[static_cast<std::size_t>(place - records.begin())];
    const bool better = game.seconds < found.seconds || game.tries < found.tries;
    found.seconds = std::min(found.seconds, game.seconds);
    found.tries = std::min(found.tries, game.tries);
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
