// The utterances of the game, made of the texts of the "spoken" context.
#include "game/model/SpokenTexts.h"

#include "game/model/Board.h"
#include "game/model/Texts.h"
#include "game/model/Utf8Text.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Builds the sentences the game says aloud, each as a std::string made from its arguments and
// constant texts. The English wording goes through C_ and PC_ to find its translation in the
// "spoken" context, and formatted then fills in names and numbers. Longer utterances are joined
// from shorter ones with a space, so each piece brings its own punctuation. Picture names come
// from two places: a constant table for the built-in sets, translated when asked for, and the file
// name for a player's own pictures.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The arguments must match the format's conversions in number and type. C_ and PC_ keep to this by
// falling back to the English text when a translation takes other arguments.
std::string formatted(const char* format, ...)
{
    // Room for 511 bytes and the closing zero; vsnprintf cuts a longer text there instead of
    // writing past the end.
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

// clang-format off
// The built-in sets' faces in the order of their pictures (pics/setN/1.png to 30.png).
const char* const faceNames[BUILT_IN_SET_COUNT][FACES_PER_SET] = {
    {NC_("spoken", "elephant"), NC_("spoken", "giraffe"), NC_("spoken", "turtle"), NC_("spoken", "octopus"),
     NC_("spoken", "crab"), NC_("spoken", "snail"), NC_("spoken", "fox"), NC_("spoken", "honeybee"),
     NC_("spoken", "ladybird"), NC_("spoken", "snake"), NC_("spoken", "whale"), NC_("spoken", "tropical fish"),
     NC_("spoken", "penguin"), NC_("spoken", "flamingo"), NC_("spoken", "peacock"), NC_("spoken", "rooster"),
     NC_("spoken", "rabbit"), NC_("spoken", "hedgehog"), NC_("spoken", "panda"), NC_("spoken", "crocodile"),
     NC_("spoken", "camel"), NC_("spoken", "butterfly"), NC_("spoken", "pig"), NC_("spoken", "sheep"),
     NC_("spoken", "tiger"), NC_("spoken", "sloth"), NC_("spoken", "spider"), NC_("spoken", "owl"),
     NC_("spoken", "unicorn"), NC_("spoken", "gorilla")},
    {NC_("spoken", "apple"), NC_("spoken", "banana"), NC_("spoken", "grapes"), NC_("spoken", "watermelon"),
     NC_("spoken", "pineapple"), NC_("spoken", "carrot"), NC_("spoken", "corn"), NC_("spoken", "mushroom"),
     NC_("spoken", "broccoli"), NC_("spoken", "hamburger"), NC_("spoken", "hot dog"), NC_("spoken", "chips"),
     NC_("spoken", "ice cream"), NC_("spoken", "birthday cake"), NC_("spoken", "lollipop"),
     NC_("spoken", "chocolate"), NC_("spoken", "croissant"), NC_("spoken", "strawberry"),
     NC_("spoken", "fried egg"), NC_("spoken", "lemon"), NC_("spoken", "kiwi"), NC_("spoken", "pizza"),
     NC_("spoken", "doughnut"), NC_("spoken", "chicken leg"), NC_("spoken", "sushi"), NC_("spoken", "hot drink"),
     NC_("spoken", "glass of milk"), NC_("spoken", "spaghetti"), NC_("spoken", "garlic"), NC_("spoken", "dango")},
    {NC_("spoken", "key"), NC_("spoken", "scissors"), NC_("spoken", "umbrella"), NC_("spoken", "light bulb"),
     NC_("spoken", "mobile phone"), NC_("spoken", "balloon"), NC_("spoken", "teddy bear"), NC_("spoken", "books"),
     NC_("spoken", "hammer"), NC_("spoken", "chair"), NC_("spoken", "bicycle"), NC_("spoken", "car"),
     NC_("spoken", "football"), NC_("spoken", "guitar"), NC_("spoken", "top hat"), NC_("spoken", "glasses"),
     NC_("spoken", "T-shirt"), NC_("spoken", "backpack"), NC_("spoken", "camera"), NC_("spoken", "headphones"),
     NC_("spoken", "kite"), NC_("spoken", "paint palette"), NC_("spoken", "house"), NC_("spoken", "alarm clock"),
     NC_("spoken", "crown"), NC_("spoken", "envelope"), NC_("spoken", "puzzle piece"), NC_("spoken", "trainer"),
     NC_("spoken", "rocket"), NC_("spoken", "present")},
};
// clang-format on

const char* spoken(const char* text) { return translatedInContext("spoken", text); }

// A count for the plural lookup: a negative one reads as none.
unsigned long countOf(int n) { return static_cast<unsigned long>(n < 0 ? 0 : n); }

// "Player 1: 3 pairs." or "animals: 30 pairs."
std::string namedPairs(const std::string& name, int pairs)
{
    // TRANSLATORS: a player or a picture set, and its pairs: "Player 1: 3 pairs."
    return formatted(C_("spoken", "%s: %s"), name.c_str(),
                     formatted(PC_("spoken", "%d pair.", "%d pairs.", countOf(pairs)), pairs).c_str());
}

std::string seatName(SpokenSeat seat)
{
    // Tested before vsComputer, so a seat with both flags set is named as the computer and not as
    // "You".
    if (seat.computer)
        return C_("spoken", "The computer");
    if (seat.vsComputer)
        return C_("spoken", "You");
    // Seats count from 0 but are spoken from 1: seat 0 is "Player 1".
    return formatted(C_("spoken", "Player %d"), seat.seat + 1);
}

} // namespace

std::string spokenSpeechOn(SpokenPlace place)
{
    // Stays empty for a value outside the enumerators, as the switch has no default; then just
    // "Speech on." and a space are returned.
    const char* where = "";
    switch (place) {
    case SpokenPlace::MainScreen:
        where = C_("spoken", "Main screen. 1, 2 and 3 choose the board, n the players, e the pictures; "
                             "s starts a game, h shows help, q quits.");
        break;
    case SpokenPlace::Game:
        where = C_("spoken", "A game is on. Arrow keys move, Space turns a card, c tells the score, "
                             "p pauses, s stops.");
        break;
    case SpokenPlace::Paused: where = C_("spoken", "The game is paused. p goes on."); break;
    case SpokenPlace::Help:
        where = C_("spoken", "Help. Right and Left turn the pages, Escape closes.");
        break;
    case SpokenPlace::Selection:
        where = C_("spoken", "Choosing pictures. Up and Down move, Return chooses, Escape closes.");
        break;
    }
    return std::string(C_("spoken", "Speech on.")) + ' ' + where;
}

std::string spokenSpeechOff() { return C_("spoken", "Speech off."); }

std::string spokenBoardSize(int size)
{
    // TRANSLATORS: a board of 4 by 4 cards; both numbers are the same.
    return formatted(C_("spoken", "%d by %d"), size, size);
}

// The string from spokenBoardSize is a temporary that lives until the whole return expression is
// done, so its c_str() holds while formatted copies it.
std::string spokenSetup(int size, const std::string& set, const std::string& players)
{
    // TRANSLATORS: the board, the picture set and the players: "4 by 4, animals, 2 players."
    return formatted(C_("spoken", "%s, %s, %s."), spokenBoardSize(size).c_str(), set.c_str(),
                     players.c_str());
}

// Takes any int: 2 and above is high, 0 and below is low.
std::string spokenVolume(int level)
{
    if (level >= 2)
        return C_("spoken", "Volume high.");
    if (level == 1)
        return C_("spoken", "Volume medium.");
    return C_("spoken", "Volume low.");
}

std::string spokenFullScreen(bool full)
{
    return full ? C_("spoken", "Full screen.") : C_("spoken", "Window.");
}

// Whole sentences, not seatName with an ending added, since "You" cannot take the "'s turn" that
// "Player 2" does. The flags are tested in the same order as in seatName.
std::string spokenTurn(SpokenSeat seat)
{
    if (seat.computer)
        return C_("spoken", "The computer's turn.");
    if (seat.vsComputer)
        return C_("spoken", "Your turn.");
    return formatted(C_("spoken", "Player %d's turn."), seat.seat + 1);
}

// The setup must already end in a full stop, as spokenSetup's does: "4 by 4, animals, 2 players.
// Player 1's turn." With one player the seat is ignored.
std::string spokenGameStart(const std::string& setup, bool severalPlayers, SpokenSeat first)
{
    return severalPlayers ? setup + ' ' + spokenTurn(first) : setup;
}

std::string spokenGameStopped() { return C_("spoken", "Game stopped."); }

// Row and column are spoken as given, with nothing added, so the caller passes them counted from
// 1. The sentence supplies the full stop; texts such as spokenFaceDown's therefore have none.
std::string spokenCell(int row, int column, const std::string& what)
{
    // TRANSLATORS: a cell of the board and what lies there: "Row 2, column 3: giraffe."
    return formatted(C_("spoken", "Row %d, column %d: %s."), row, column, what.c_str());
}

std::string spokenFaceDown() { return C_("spoken", "face down"); }
std::string spokenEmpty() { return C_("spoken", "empty"); }

std::string spokenPair(const std::string& name, int pairsLeft)
{
    // TRANSLATORS: %s is the card both cards of the pair show.
    return formatted(C_("spoken", "Pair: %s."), name.c_str()) + ' ' +
           formatted(PC_("spoken", "%d pair left.", "%d pairs left.", countOf(pairsLeft)), pairsLeft);
}

std::string spokenNoPair() { return C_("spoken", "No pair."); }

// Each number picks its own plural form, so the sentence is made of three texts: 65, 1 and 3 give
// "65 seconds, 1 try, 3 pairs left." Seconds are not turned into minutes.
std::string spokenScore(int seconds, int tries, int pairsLeft)
{
    return formatted(PC_("spoken", "%d second,", "%d seconds,", countOf(seconds)), seconds) + ' ' +
           formatted(PC_("spoken", "%d try,", "%d tries,", countOf(tries)), tries) + ' ' +
           formatted(PC_("spoken", "%d pair left.", "%d pairs left.", countOf(pairsLeft)), pairsLeft);
}

std::string spokenSeatPairs(SpokenSeat seat, int pairs) { return namedPairs(seatName(seat), pairs); }

std::string spokenNoGame() { return C_("spoken", "No game is on."); }

std::string spokenPaused() { return C_("spoken", "Paused. p goes on."); }
std::string spokenGoingOn() { return C_("spoken", "Going on."); }

// The sentence from namedPairs, then the page as given: "animals: 30 pairs. Page 1 of 3."
std::string spokenPictureSet(const std::string& name, int pairs, int page, int pages)
{
    return namedPairs(name, pairs) + ' ' + formatted(C_("spoken", "Page %d of %d."), page, pages);
}

std::string speakableText(const std::string& text)
{
    std::string line = printableName(text);
    for (std::size_t k = 0; k < line.size(); ++k) {
        // Unsigned, because where char is signed a byte such as 0xC3 would be negative, pass the
        // test for less than 0x20 and turn accented letters into spaces.
        const auto c = static_cast<unsigned char>(line[k]);
        // In UTF-8 a byte below 0x80 is a whole character, so replacing one never splits a longer
        // sequence. Newline and tab become spaces too, which keeps the text on one line.
        if (c < 0x20 || c == 0x7F) {
            line[k] = ' ';
        } else if (c == 0xC2 && k + 1 < line.size() && static_cast<unsigned char>(line[k + 1]) < 0xA0) {
            // U+0080 to U+009F, the C1 controls, two bytes in UTF-8.
            line.replace(k, 2, " ");
        }
    }
    return line;
}

std::string spokenFileName(const std::string& fileName)
{
    std::string name = fileName;
    // Only the last extension goes: "red.fox.png" becomes "red.fox". A dot at the very start is
    // kept, so ".png" does not become empty.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    // An empty name must not count as a number, as the loop below would leave the flag true.
    bool digits = !name.empty();
    for (char& c : name) {
        if (c == '_')
            c = ' ';
        // Sees the character after the underscore was replaced; either way "1_2" is not a number
        // and is read as "1 2".
        if (c < '0' || c > '9')
            digits = false;
    }
    if (digits) {
        // Leading zeros and very long numbers read as the number they make, within reason.
        const std::size_t first = name.find_first_not_of('0');
        // "007" gives "7"; "000" has no other digit and gives "0". The number stays a string, so
        // its length cannot overflow an int.
        const std::string number = first == std::string::npos ? "0" : name.substr(first);
        return formatted(C_("spoken", "Picture %s"), number.c_str());
    }
    // Trims the spaces at both ends, those made from underscores included: "_red_fox_" is said as
    // "red fox". When nothing but spaces is left, or the name is empty, a general phrase stands
    // in.
    const std::size_t start = name.find_first_not_of(' ');
    const std::size_t end = name.find_last_not_of(' ');
    return start == std::string::npos ? std::string(C_("spoken", "a picture"))
                                      : name.substr(start, end - start + 1);
}

std::string builtInFaceName(int set, int face)
{
    // The table holds English texts marked for the extractor but not translated; the lookup
    // happens here on each call, so the name follows the lookups now set. Null becomes an empty
    // string.
    const char* english = builtInFaceNameInEnglish(set, face);
    return english ? spoken(english) : "";
}

const char* builtInFaceNameInEnglish(int set, int face)
{
    // Sets count from 0 and faces from 1, like the picture files, hence the face - 1 below: set 0,
    // face 7 is "fox".
    if (set < 0 || set >= BUILT_IN_SET_COUNT || face < 1 || face > FACES_PER_SET)
        return nullptr;
    return faceNames[set][face - 1];
}
