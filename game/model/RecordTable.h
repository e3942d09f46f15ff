// The player's records as text: reading the records file's lines, merging a finished game
// into them, writing them back and showing them. No files here, only their contents.
#pragma once

#include "game/model/RecordLines.h"

#include <functional>
#include <string>
#include <vector>

struct ParsedRecords {
    std::vector<Record> records; // every line that reads as a record, in board and set order
    // Lines kept as they stand, written back after the records: a later version's records and
    // the player's own comments.
    std::vector<std::string> keptLines;
    int firstBadLine = 0; // 1-based; 0 when every line read well
    std::string problem;  // what is wrong with that line, or with the whole text
};

// Lines end in a newline or in a carriage return and a newline, the last one maybe in neither.
// A line is a record (see readRecordLine), a later version's record, a comment or empty;
// anything else, and a text that is empty, counts as damage: the lines that read well are
// still kept. Two lines for one board and set keep the best of both. The header the game
// writes is not kept: it is written anew.
ParsedRecords parseRecords(const std::string& text);

// The whole file: a header that says what the columns are, one line per board and set, then
// the kept lines as they came.
std::string formatRecords(const std::vector<Record>& records, const std::vector<std::string>& keptLines = {});

// Takes a finished game into the records; true when it set the first record for its board and
// set or beat the one there in seconds or in tries.
bool mergeRecord(std::vector<Record>& records, const Record& game);
// The record for a board and set, or nullptr.
const Record* findRecord(const std::vector<Record>& records, int boardSize, const std::string& pictureSet,
                         bool ownSet = false);

// The table `pairvane --records` prints: a heading and one row per board and set, or a line
// saying there are none yet, in the player's language. Own sets are quoted as in the file;
// `shownSetName` gives a built-in set's name as the player reads it (translated).
std::string formatRecordsTable(const std::vector<Record>& records,
                               const std::function<std::string(const std::string&)>& shownSetName = nullptr);

// The congratulations panel's seventh line.
std::string bestLineText(bool newBest, const Record& best);
