// Keeping a finished game's record, step by step, and printing the records.
#include "game/records/Records.h"

#include "engine/BrovikEngine.h"
#include "engine/Files.h"
#include "game/model/Board.h"
#include "game/records/RecordsFile.h"
#include "game/sets/PictureSets.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Records of this run that could not be written yet: every later write takes them along.
std::vector<Record> keptBack;
bool writeProblemSaid = false;
// A file too large to be a records file was met: it is the player's, whatever it is, so this
// run neither reads nor writes it again, and the panel goes by this run's games alone.
bool recordsRefused = false;

void sayWriteProblem(const std::string& message)
{
    if (writeProblemSaid)
        return;
    writeProblemSaid = true;
    reportError("%s", message.c_str());
}

// Only what a line of the file can hold is written: a game of another size or with fewer
// tries than pairs was never played to its end.
bool isRecordable(const Record& game)
{
    return (game.boardSize == 2 || game.boardSize == 4 || game.boardSize == 6) &&
           game.tries >= pairsFor(game.boardSize) && isValidSetName(game.pictureSet);
}

// What the panel shows, from the records as read and this run's, whether or not the game
// was written; one that was not is kept back for the next write.
RecordOutcome settle(std::vector<Record> records, const Record& game, bool written)
{
    RecordOutcome outcome;
    for (const Record& kept : keptBack)
        mergeRecord(records, kept);
    outcome.newBest = mergeRecord(records, game);
    outcome.best = *findRecord(records, game.boardSize, game.pictureSet, game.ownSet);
    if (written)
        keptBack.clear();
    else if (isRecordable(game))
        mergeRecord(keptBack, game);
    return outcome;
}

// The new file: what it held with this run's records kept back and the game merged in, every
// line it does not read where it stood.
std::string mergedText(const FileState& file, const Record& game)
{
    std::vector<Record> merged = file.parsed.records;
    for (const Record& kept : keptBack)
        mergeRecord(merged, kept);
    mergeRecord(merged, game);
    return formatRecords(merged, file.parsed);
}

RecordOutcome refuseRecords(const Record& game)
{
    recordsRefused = true;
    return settle({}, game, false);
}

} // namespace

std::string recordsFilePath()
{
    const std::string folder = recordsFolder();
    return folder.empty() ? std::string() : folder + "/" + RECORDS_NAME;
}

Record recordOfThisGame()
{
    Record record;
    record.boardSize = boardSize;
    record.pictureSet = chosenSetName();
    // Own sets come after the built-in ones, and one may be named like them.
    record.ownSet = iconSet >= BUILT_IN_SET_COUNT;
    record.seconds = game.elapsedSeconds;
    record.tries = game.hits + game.misses;
    return record;
}

RecordOutcome keepGameRecord(const Record& finished)
{
    Record game = finished;
    game.seconds = std::max(game.seconds, 0);
    const std::string folderPath = recordsFolder();
    if (folderPath.empty()) {
        sayWriteProblem("Records are not kept: neither XDG_STATE_HOME nor HOME names a folder.");
        return settle({}, game, false);
    }
    if (!isValidSetName(game.pictureSet)) {
        sayWriteProblem("Records are not kept for the picture set \"" + shownPath(game.pictureSet) +
                        "\": its name cannot stand in the records file.");
        return settle({}, game, false);
    }
    if (!isRecordable(game) || recordsRefused)
        return settle({}, game, false);

    RecordsPlace place;
    place.path = folderPath + "/" + RECORDS_NAME;
    std::vector<Record> records; // as read, for the panel, whether or not the write succeeds
    auto cannotWrite = [&](const std::string& why) {
        sayWriteProblem("Cannot write the records file " + shownPath(place.path) + ": " + why +
                        "; the game plays on and keeps this run's records until it can.");
        return settle(records, game, false);
    };

    if (!findRecordsFile(folderPath, true, &place))
        return cannotWrite(std::strerror(errno));
    Descriptor lock;
    if (!lockRecords(place, &lock)) {
        const int why = errno;
        const FileState file = readRecordsFile(place);
        if (file.tooLarge)
            return refuseRecords(game);
        records = file.parsed.records;
        return cannotWrite(why == EWOULDBLOCK ? "another program holds its lock" : std::strerror(why));
    }
    // Read afresh under the lock: another game may have written since this one started.
    const FileState file = readRecordsFile(place);
    if (file.tooLarge)
        return refuseRecords(game);
    records = file.parsed.records;
    if (!file.replaceable)
        return cannotWrite("it is not a file the game can replace");
    if (file.readOnly)
        return cannotWrite("it is read-only");
    // The game never writes a file it would refuse to read next time.
    const std::string text = mergedText(file, game);
    if (text.size() > RECORDS_SIZE_MAX)
        return cannotWrite("it would grow past " + std::to_string(RECORDS_SIZE_MAX / 1024) + " KB");
    std::string problem;
    if (file.damaged && !keepDamagedCopy(place, file.bytes, &problem))
        return cannotWrite(problem);
    if (!replaceRecordsFile(place, text, file.mode, &problem))
        return cannotWrite(problem);
    return settle(records, game, true);
}

int printRecords()
{
    const std::string folderPath = recordsFolder();
    if (folderPath.empty()) {
        reportError("There are no records: neither XDG_STATE_HOME nor HOME names a folder.");
        return 1;
    }
    RecordsPlace place;
    if (!findRecordsFile(folderPath, false, &place)) {
        const int why = errno;
        if (why == ENOENT && !place.folder.ok()) {
            std::fputs(formatRecordsTable({}).c_str(), stdout);
            return 0;
        }
        reportError("Cannot read the records in %s: %s.", shownPath(folderPath).c_str(), std::strerror(why));
        return 1;
    }
    const FileState file = readRecordsFile(place);
    if (!file.readable)
        return 1;
    std::fputs(formatRecordsTable(file.parsed.records, shownPictureSetName).c_str(), stdout);
    return 0;
}

void forgetRunRecords()
{
    keptBack.clear();
    writeProblemSaid = false;
    recordsRefused = false;
    forgetSaidRecordsProblems();
}
