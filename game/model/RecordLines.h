// One line of the records file: what it says, and a record written as one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The best of every completed game on one board with one picture set. Seconds and tries are
// kept apart: the fastest game need not be the one with the fewest tries.
struct Record {
    int boardSize = 0;      // 2, 4 or 6
    std::string pictureSet; // "animals", or the folder name of a set of the player's own
    std::int32_t seconds = 0;
    std::int32_t tries = 0;
    // A set of the player's own, which may be called like a built-in set and keeps records of
    // its own all the same. A name no built-in set has is an own set's whatever this says.
    bool ownSet = false;
};

// The longest picture-set name a line may hold, in bytes.
constexpr std::size_t RECORD_SET_NAME_MAX = 255;

// What one line of the file says.
enum class RecordLine {
    Nothing, // an empty line or a comment ('#')
    Known,   // a record this version reads
    Later,   // the shape of a record, but of a board this version lacks or with fields after
             // the set: a later version's, kept as it stands
    Damage,  // no record at all
};

// Reads a line, given without its line end. A Known line fills `record`; a damaged one says
// why in `problem`.
//
// A line is "4x4 37 12 food": the board, the fewest seconds, the fewest tries and the picture
// set, separated by blanks. A built-in set stands by its bare name; a set of the player's own
// stands in double quotes (\" and \\ inside), so that it may share a built-in set's name and a
// later version may add fields after it. Own sets were once written bare, their name taking
// the rest of the line (blanks and all): a bare name that is no built-in set's still reads so.
RecordLine readRecordLine(const std::string& line, Record* record, std::string* problem);

// The line of a record, without its line end.
std::string formatRecordLine(const Record& record);
// The set as a line names it: bare or in quotes.
std::string setNameAsWritten(const Record& record);

// Whether a name can stand in a records line: one to RECORD_SET_NAME_MAX bytes of UTF-8
// without control characters, not beginning with a blank.
bool isValidSetName(const std::string& name);

bool isBuiltInSetName(const std::string& name);
// Whether the record is an own set's: marked so, or not named like any built-in set.
bool isOwnSet(const Record& record);

// Well-formed UTF-8 without control characters but the tab: what a person can read in a file.
bool isReadableText(const std::string& text);
