// What the game says of a game in progress.
#include "game/play/SpokenPlay.h"

#include "engine/BrovikEngine.h"
#include "game/board/SpokenBoard.h"
#include "game/model/Board.h"
#include "game/model/Texts.h"
#include "game/play/Play.h"
#include "game/sets/PictureSets.h"
#include "game/text/Speech.h"

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    // Empty lines are passed over, so they leave no doubled space.
    for (const std::string& line : lines)
        if (!line.empty())
            text += (text.empty() ? "" : " ") + line;
    return text;
}

// Every seat's words bring their own leading space, so tellState appends the result straight to
// the score.
std::string seatsPairs()
{
    std::string text;
    for (int seat = 0; seat < turns.players; ++seat)
        text += ' ' + spokenSeatPairs(spokenSeatOf(turns, seat), turns.pairs[seat]);
    return text;
}

// The end panel read as sentences: its lines up to the tries make one, the pairs line and
// the best line each another.
std::string endPanelSaid()
{
    std::vector<std::string> lines = endPanelLines();
    const auto ended = [](const std::string& line) {
        // The empty test comes first because back() needs a character; an empty best line thus
        // gets no lone full stop, and joined drops it.
        return line.empty() || std::string(".!?").find(line.back()) != std::string::npos;
    };
    for (std::size_t k = 4; k < lines.size(); ++k)
        if (!ended(lines[k]))
            lines[k] += '.';
    return joined(lines);
}

} // namespace

// Reads only the Turns handed in, which hides the global game here: after a miss turnCard passes a
// copy already moved on to the next seat.
SpokenSeat spokenSeatOf(const Turns& game, int seat)
{
    SpokenSeat spoken;
    spoken.seat = seat;
    spoken.vsComputer = game.computerLevel > 0;
    spoken.computer = spoken.vsComputer && seat == COMPUTER_SEAT;
    return spoken;
}

std::string spokenSetupNow()
{
    const int choice = stepPlayersChoice(game.playersChoice, 0);
    return spokenSetup(boardSize, shownPictureSetName(chosenSetName()), _(playersChoices[choice].label));
}

std::string spokenTurnedCard(int cellX, int cellY, bool byComputer)
{
    const std::string name = cardNameAt(cellX, cellY);
    // Row before column, counted from one: cellX 0, cellY 2 is said as row 3, column 1.
    return byComputer ? spokenCell(cellY + 1, cellX + 1, name) : name + '.';
}

void tellState()
{
    if (game.running == 1) {
        std::string text = spokenScore(game.elapsedSeconds, game.hits + game.misses, pairsLeftOnBoard());
        if (severalPlayers(turns))
            text += seatsPairs();
        speak(text);
    } else if (game.congratsShown) {
        speak(endPanelSaid());
    } else {
        speak(spokenNoGame() + ' ' + spokenSetupNow());
    }
}

// completeGame must have run first, since it sets the best line that the panel's words end with.
void tellEnd(const std::string& lastPair) { speakWhole(joined({lastPair, endPanelSaid()})); }
