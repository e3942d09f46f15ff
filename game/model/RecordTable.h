// The player's records as text: reading the records file's lines, merging a finished game
// into them, writing them back and showing them. No files here, only their contents.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The best of every completed game on one board with one picture set. Seconds and tries are
// kept apart: the fastest game need not be the one with the fewest tries.
struct Record {
    int boardSize = 0;      // 2, 4 or 6
    std::string pictureSet; // "animals", or the folder name of a set of the player's own
    std::int32_t seconds = 0;
    std::int32_t tries = 0;
};

// The longest picture-set name a line may hold, in bytes.
constexpr std::size_t RECORD_SET_NAME_MAX = 255;

struct ParsedRecords {
    std::vector<Record> records; // every line that reads as a record, in board and set order
    int firstBadLine = 0;        // 1-based; 0 when every line read well
    std::string problem;         // what is wrong with that line, or with the whole text
};

// One line per board and set: "4x4 37 12 food", that is the board, the fewest seconds, the
// fewest tries and the picture set, which takes the rest of the line and may hold blanks.
// Lines starting with '#' and empty lines say nothing. A text that is empty, that does not end
// with a newline (a cut file), that holds a NUL or other control byte or bytes that are not
// UTF-8, or a line that is no record (an unknown board, a number out of range, fewer tries
// than the board has pairs) counts as damage: the lines that read well are still kept. Two
// lines for one board and set keep the best of both.
ParsedRecords parseRecords(const std::string& text);

// The whole file: a header that says what the columns are, then one line per board and set.
std::string formatRecords(const std::vector<Record>& records);

// Whether a name can stand in a records line: one to RECORD_SET_NAME_MAX bytes of UTF-8
// without control characters, not beginning with a blank.
bool isValidSetName(const std::string& name);

// Takes a finished game into the records; true when it set the first record for its board and
// set or beat the one there in seconds or in tries.
bool mergeRecord(std::vector<Record>& records, const Record& game);
// The record for a board and set, or nullptr.
const Record* findRecord(const std::vector<Record>& records, int boardSize, const std::string& pictureSet);

// The table `pairvane --records` prints: a heading and one row per board and set, or a line
// saying there are none yet, in the player's language; `shownSetName` gives a picture set's
// name as the player reads it (the built-in sets' names are translated).
std::string formatRecordsTable(const std::vector<Record>& records,
                               const std::function<std::string(const std::string&)>& shownSetName = nullptr);

// The congratulations panel's seventh line.
std::string bestLineText(bool newBest, const Record& best);
