// The records file: the fewest seconds and tries per board and picture set, kept across runs
// in $XDG_STATE_HOME/pairvane/records. The one thing of the player's the game stores, so it is
// written so that no crash, second game or damaged file can lose what it held.
#pragma once

#include "game/model/RecordTable.h"

#include <string>

// The file, from XDG_STATE_HOME (or ~/.local/state when that is unset or not absolute);
// empty when neither it nor HOME names a place.
std::string recordsFilePath();

// The game just finished as a record: its board, the chosen picture set (a built-in set by
// its name, a set of the player's own by its folder's), its seconds and its tries.
Record recordOfThisGame();

struct RecordOutcome {
    bool newBest = false;
    Record best; // the record of the game's board and set, the game included
};

// Takes a finished game into the file: reads it afresh under a lock, merges the game in,
// writes a temporary file beside it, flushes it, renames it over the old one and flushes the
// folder. A symbolic link in the file's place is followed, and the file replaced where it
// leads. A damaged file is copied to records.damaged before it is replaced.
// When the file cannot be written, the game plays on: the problem is said once per run and
// the record is kept for the next write. A file larger than any records file (see
// RECORDS_SIZE_MAX) is left as it is, said once, and this run keeps no records at all. The
// outcome says what the panel shows either way.
RecordOutcome keepGameRecord(const Record& game);

// `pairvane --records`: prints the table on standard output. 0 when it could read the file
// (or there is none yet), 1 when it could not or it is too large.
int printRecords();

// Forgets what this run kept back and which problems it has said: the state of a fresh run.
void forgetRunRecords();

// The steps of a write a test can stop at, to see that the file is whole after a crash there.
enum class RecordsWriteStep { TemporaryWritten, TemporaryFlushed, Renamed };
using RecordsWriteHook = void (*)(RecordsWriteStep step);
void setRecordsWriteHook(RecordsWriteHook hook); // nullptr: none
