// The records file on disk, in the steps a write takes: finding it, reading it under the lock,
// keeping a copy of a damaged one and replacing it atomically. Records.cpp calls them in order.
#pragma once

#include "engine/Files.h"
#include "game/model/RecordTable.h"

#include <sys/types.h>

#include <cstddef>

#include <string>

// Where the records are. The lock and the damaged copies live in the game's own folder; the
// file itself is where the symbolic links in its place lead (a synced folder, say), and its
// temporary file lies beside it there.
struct RecordsPlace {
    Descriptor folder; // $XDG_STATE_HOME/pairvane
    std::string path;  // the file, as messages name it: the end of the links
    Descriptor fileFolder;
    std::string fileName;
};

// The game's records folder, or empty when neither XDG_STATE_HOME nor HOME names a place.
std::string recordsFolder();
constexpr const char* RECORDS_NAME = "records";

// Opens the folder (making it first when `make`, private to the player) and follows the links
// in the file's place. False with errno set when that cannot be done.
bool findRecordsFile(const std::string& folderPath, bool make, RecordsPlace* place);

// The most the file is read to. A line holds at most some 540 bytes (a set name of 255, every
// byte of it escaped), so this is some 480 of the longest lines and thousands of usual ones:
// no player's file comes near it, and it is read and parsed in milliseconds after a game.
constexpr std::size_t RECORDS_SIZE_MAX = 256 * 1024;

struct FileState {
    bool exists = false;
    bool tooLarge = false;   // past RECORDS_SIZE_MAX: left as it is, and this run keeps no records
    bool replaceable = true; // a regular file or nothing: a rename may go over it
    bool readOnly = false;   // the player took its write permission away: leave it as it is
    bool readable = true;    // its bytes were read (or there is no file)
    mode_t mode = 0644;
    std::string bytes;
    ParsedRecords parsed;
    bool damaged = false;
};

// Reads the file as it is now, never past RECORDS_SIZE_MAX and never from anything but a
// regular file. Problems with it are said here, each once per run (a damaged file once until
// it is damaged anew).
FileState readRecordsFile(const RecordsPlace& place);

// Waits for the lock on records.lock in the game's folder; false with errno set (EWOULDBLOCK
// when another program held it too long).
bool lockRecords(const RecordsPlace& place, Descriptor* lock);

// Copies a damaged file beside the lock under a name not taken yet, flushed to the disk.
bool keepDamagedCopy(const RecordsPlace& place, const std::string& bytes, std::string* problem);

// Replaces the file with `text`: a temporary file beside it, written and flushed, renamed over
// it, and its folder flushed so the rename itself survives a power cut.
bool replaceRecordsFile(const RecordsPlace& place, const std::string& text, mode_t mode,
                        std::string* problem);

// Says a problem with the file once per run, however often it is met.
void sayRecordsProblemOnce(const std::string& message);
// Forgets which problems were said: a fresh run.
void forgetSaidRecordsProblems();
