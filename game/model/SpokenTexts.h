// What the game says aloud, in the player's language: each utterance made from the state it
// tells of. The texts carry the context "spoken" in the catalogs, so a translator sees they
// are heard, not read, and may word them unlike the labels of the same meaning.
#pragma once

#include <string>

// Where the player is, for the sentence said after "Speech on".
enum class SpokenPlace { MainScreen, Game, Paused, Help, Selection };

std::string spokenSpeechOn(SpokenPlace place);
std::string spokenSpeechOff();

// "4 by 4" for a board of `size` cells a side.
std::string spokenBoardSize(int size);
// A game being chosen: "4 by 4, animals, 2 players." `set` and `players` as the screen shows them.
std::string spokenSetup(int size, const std::string& set, const std::string& players);
// The volume level on `v`: 2 high, 1 medium, 0 low.
std::string spokenVolume(int level);
std::string spokenFullScreen(bool full);

// The seats of a game: seat 0 to 3; `computer` for the computer's seat, `vsComputer` when the
// person plays the computer (then seat 0 is "you").
struct SpokenSeat {
    int seat = 0;
    bool computer = false;
    bool vsComputer = false;
};
// Whose turn it is: "Player 2's turn.", "Your turn.", "The computer's turn."
std::string spokenTurn(SpokenSeat seat);
// The game starting: the setup, then whose turn it is when there are several players.
std::string spokenGameStart(const std::string& setup, bool severalPlayers, SpokenSeat first);
std::string spokenGameStopped();

// A cell of the board: "Row 2, column 3: giraffe." Rows and columns count from 1.
std::string spokenCell(int row, int column, const std::string& what);
std::string spokenFaceDown();
std::string spokenEmpty();
// A second card that makes a pair, and the pairs left; one that makes none.
std::string spokenPair(const std::string& name, int pairsLeft);
std::string spokenNoPair();
// What the state key tells: seconds, tries and pairs left, then each seat's pairs when
// there are several.
std::string spokenScore(int seconds, int tries, int pairsLeft);
std::string spokenSeatPairs(SpokenSeat seat, int pairs);
std::string spokenNoGame();

std::string spokenPaused();
std::string spokenGoingOn();

// A picture set on the selection screen: its name, its pairs and its page.
std::string spokenPictureSet(const std::string& name, int pairs, int page, int pages);

// A text as it may be said and written to the log: one line of UTF-8 without control
// characters, whatever a file name or a catalog put in it (they become spaces; bytes that
// are not UTF-8 are written as \xNN).
std::string speakableText(const std::string& text);

// The name a card of a player's set says: the picture's file name without its extension,
// underscores read as spaces; a name of digits alone is "Picture 7".
std::string spokenFileName(const std::string& fileName);
// The name of the built-in set `set`'s face `face` (1 to 30), translated; empty when none.
std::string builtInFaceName(int set, int face);
// The English names of the built-in faces, for the tests: set by set, 30 each.
const char* builtInFaceNameInEnglish(int set, int face);
