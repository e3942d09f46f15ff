// The player's records as text: reading the records file's lines, merging a finished game
// into them, writing them back and showing them. No files here, only their contents.
#pragma once

#include "game/model/RecordLines.h"

#include <functional>
#include <string>
#include <vector>

// One line of the file as it stands.
struct RecordsFileLine {
    std::string text; // without its line end
    std::string end;  // "\n", "\r\n", or nothing on a last line that has none
    RecordLine says;
    Record record; // what it says, when it is a record this version reads
};

struct ParsedRecords {
    std::vector<Record> records;        // every line that reads as a record, in board and set order
    std::vector<RecordsFileLine> lines; // every line, in the file's order
    int firstBadLine = 0;               // 1-based; 0 when every line read well
    std::string problem;                // what is wrong with that line, or with the whole text
};

// Lines end in a newline or in a carriage return and a newline, the last one maybe in neither.
// A line is a record (see readRecordLine), a later version's record, a comment or empty;
// anything else, and a text that is empty, counts as damage: the lines that read well are
// still kept. Two lines for one board and set keep the best of both.
ParsedRecords parseRecords(const std::string& text);

// The file holding `records`, changed no more than they need: every line of `file` stays where
// it stood, byte for byte, but a record that got better (rewritten in its place), a second line
// for one board and set, and damage. Records the file lacked come at its end, their lines
// ending as its first line does. A file of which nothing is left starts with a header that
// says what the columns are.
std::string formatRecords(const std::vector<Record>& records, const ParsedRecords& file = {});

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
