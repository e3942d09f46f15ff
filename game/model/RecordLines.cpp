// Reading and writing one line of the records file.
#include "game/model/RecordLines.h"

#include "game/model/Board.h"
#include "game/model/Utf8Text.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number of at most ten digits that fits in 32 bits, at `at`; moves `at` past it.
bool readNumber(const std::string& line, std::size_t& at, std::int32_t* value)
{
    const std::size_t start = at;
    long long number = 0;
    while (at < line.size() && isDigit(line[at])) {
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

// Digits of any length, as a later version may write them.
bool skipDigits(const std::string& line, std::size_t& at)
{
    const std::size_t start = at;
    while (at < line.size() && isDigit(line[at]))
        ++at;
    return at > start;
}

bool skipBlanks(const std::string& line, std::size_t& at)
{
    const std::size_t start = at;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return at > start;
}

// "4x4", or any other pair of sides a later version may play.
bool readBoard(const std::string& line, std::size_t& at, int* side)
{
    const std::size_t start = at;
    if (!skipDigits(line, at) || at >= line.size() || line[at] != 'x')
        return false;
    const std::string columns = line.substr(start, at - start);
    const std::size_t rowsStart = ++at;
    if (!skipDigits(line, at))
        return false;
    const bool known = columns.size() == 1 && line.compare(rowsStart, at - rowsStart, columns) == 0 &&
                       (columns == "2" || columns == "4" || columns == "6");
    *side = known ? columns[0] - '0' : 0;
    return true;
}

// The rest of a line of an unknown board: seconds, tries and whatever names the set.
bool restHasRecordShape(const std::string& line, std::size_t at)
{
    return skipBlanks(line, at) && skipDigits(line, at) && skipBlanks(line, at) && skipDigits(line, at) &&
           skipBlanks(line, at) && at < line.size();
}

// A name in double quotes at `at` (on the quote); moves `at` past the closing quote.
bool readQuotedName(const std::string& line, std::size_t& at, std::string* name)
{
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '\\') {
            if (at + 1 == line.size() || (line[at + 1] != '"' && line[at + 1] != '\\'))
                return false;
            ++at;
        }
        *name += line[at];
    }
    return false;
}

RecordLine damage(std::string* problem, const char* why)
{
    *problem = why;
    return RecordLine::Damage;
}

} // namespace

RecordLine readRecordLine(const std::string& line, Record* record, std::string* problem)
{
    if (!isReadableText(line))
        return damage(problem, "it holds bytes that are not text");
    if (line.empty() || line[0] == '#')
        return RecordLine::Nothing;
    std::size_t at = 0;
    int side = 0;
    if (!readBoard(line, at, &side))
        return damage(problem, "it does not start with a board such as 4x4");
    if (side == 0)
        return restHasRecordShape(line, at) ? RecordLine::Later
                                            : damage(problem, "it holds no seconds, tries and picture set");
    record->boardSize = side;
    if (!skipBlanks(line, at) || !readNumber(line, at, &record->seconds))
        return damage(problem, "its seconds are not a whole number from 0 to 2147483647");
    if (!skipBlanks(line, at) || !readNumber(line, at, &record->tries))
        return damage(problem, "its tries are not a whole number from 0 to 2147483647");
    if (record->tries < pairsFor(side))
        return damage(problem, "it has fewer tries than its board has pairs");
    if (!skipBlanks(line, at) || at == line.size())
        return damage(problem, "it names no picture set");

    record->pictureSet.clear();
    if (line[at] == '"') {
        if (!readQuotedName(line, at, &record->pictureSet))
            return damage(problem, "its picture set's name has no closing quote");
        record->ownSet = true;
    } else {
        const std::size_t wordEnd = std::min(line.find_first_of(" \t", at), line.size());
        const std::string word = line.substr(at, wordEnd - at);
        record->ownSet = !isBuiltInSetName(word);
        record->pictureSet = record->ownSet ? line.substr(at) : word;
        at = record->ownSet ? line.size() : wordEnd;
    }
    const std::size_t nameEnd = at;
    skipBlanks(line, at);
    if (at < line.size())
        return at > nameEnd ? RecordLine::Later
                            : damage(problem, "its picture set's name runs on past its quote");
    if (record->pictureSet.size() > RECORD_SET_NAME_MAX)
        return damage(problem, "its picture set's name is too long");
    if (!isValidSetName(record->pictureSet))
        return damage(problem, "its picture set's name is not one a folder can have");
    return RecordLine::Known;
}

std::string formatRecordLine(const Record& record)
{
    char fields[64];
    std::snprintf(fields, sizeof fields, "%dx%d %d %d ", record.boardSize, record.boardSize,
                  static_cast<int>(record.seconds), static_cast<int>(record.tries));
    return fields + setNameAsWritten(record);
}

std::string setNameAsWritten(const Record& record)
{
    if (!isOwnSet(record))
        return record.pictureSet;
    std::string name = "\"";
    for (char c : record.pictureSet) {
        if (c == '"' || c == '\\')
            name += '\\';
        name += c;
    }
    return name + '"';
}

bool isValidSetName(const std::string& name)
{
    return !name.empty() && name.size() <= RECORD_SET_NAME_MAX && !isBlank(name[0]) &&
           name.find('\t') == std::string::npos && isReadableText(name);
}

bool isBuiltInSetName(const std::string& name)
{
    for (const char* builtIn : BUILT_IN_SET_NAMES)
        if (name == builtIn)
            return true;
    return false;
}

bool isOwnSet(const Record& record) { return record.ownSet || !isBuiltInSetName(record.pictureSet); }

bool isReadableText(const std::string& text)
{
    for (char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
            return false;
    return isValidUtf8(text);
}
