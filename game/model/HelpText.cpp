// The help screen's text, and its lines wrapped anew for a translation.
#include "game/model/HelpText.h"

#include "game/model/Texts.h"

#include <algorithm>

// helpLines returns these lines as they stand when nothing is translated, so a change of wording
// here belongs in helpParagraphs too, or the languages will say different things. The count must
// match HELP_LINE_COUNT: more strings do not compile, while fewer leave null pointers at the end,
// from which helpLines would build strings.
const char* const helpText[HELP_LINE_COUNT] = {
    "Objective:",
    "  Click on an icon to see what is",
    "behind it, then click on another",
    "to reveal what it is hiding.",
    "Remember what you see and try",
    "to find all the matching pairs as ",
    "quickly as possible.",
    " ",
    "Board sizes:",
    "  There are three board sizes to",
    "choose from depending on your",
    "skill level. To change the size",
    "click on the Small, Medium or",
    "Large buttons on the side.",
    " ",
    "Icons Sets:",
    "  There are also three icon sets",
    "to choose from. To change the",
    "icon set click on Select at the",
    "bottom of your screen and",
    "choose which set you wish to",
    "play with.",
    " ",
    "Volume:",
    "  To adjust the sound volume",
    "click on the speaker icon at",
    "the top of the screen to toggle",
    "between the high, low and off",
    "settings.",
    " ",
    "Hot keys:",
    "e - Select",
    "f - Toggle full screen mode",
    "h - Help",
    "s - Start a new game",
    "q - Quit",
    "v - Toggle volume settings",
    // What the game does beyond the lines above: the keys of every screen, the pause, sets
    // of one's own and the records.
    " ",
    "More keys:",
    "p, Pause - Pause the game or",
    "go on (a click on it goes on too)",
    "1, 2, 3 - Small, Medium, Large",
    "l - Show or hide the big logo",
    "Arrow keys - Move the frame over",
    "the cards during a game",
    "Space, Return - Turn the card in",
    "the frame",
    "n, Shift+n - Next, previous choice",
    "of players (no game running)",
    "t - Speech on or off: the game",
    "says aloud what happens",
    "c - Say the seconds, tries and",
    "pairs left (with speech on)",
    " ",
    "Pausing:",
    "  The clock goes on counting",
    "while Help or Select is open",
    "during a game. To stop it, press",
    "p: the board hides and the clock",
    "waits until you press p again.",
    "Hiding the window pauses too.",
    " ",
    "Players:",
    "  The label at the bottom right",
    "chooses: alone, two to four",
    "players taking turns, or against",
    "the computer (easy, medium, hard).",
    "A hit plays again; a miss passes",
    "the turn. Most pairs wins.",
    " ",
    "On the Select screen:",
    "1, 2, 3 - A set of the page",
    "Up, Down - The set above, below",
    "Left, Right, Page Up, Page Down",
    "- The page before, after",
    "Return, Escape - Close",
    " ",
    "On the Help screen:",
    "Right, Page Down, Space - Next",
    "Left, Page Up - Prev",
    "Escape, Return - Close",
    " ",
    "f and q work on every screen.",
    "A key held down acts once.",
    " ",
    "Your own pictures:",
    "1. Make a folder for the set in",
    "~/.local/share/pairvane/sets/",
    "2. Put 18 pictures or more in it",
    "(pairs and words: man pairvane)",
    "3. Press Select, then Next: your",
    "sets are on the later pages.",
    "pairvane --list-sets says what",
    "the game finds there.",
    " ",
    "Records:",
    "  The best seconds and tries of",
    "every board and set are kept in",
    "~/.local/state/pairvane/records",
    "and pairvane --records shows them.",
};

// clang-format off
const HelpParagraph helpParagraphs[HELP_PARAGRAPH_COUNT] = {
    {HelpPart::Heading, N_("Objective:")},
    {HelpPart::Text,    N_("Click on an icon to see what is behind it, then click on another to reveal what it is hiding. Remember what you see and try to find all the matching pairs as quickly as possible.")},
    {HelpPart::Gap,     nullptr},
    {HelpPart::Heading, N_("Board sizes:")},
    {HelpPart::Text,    N_("There are three board sizes to choose from depending on your skill level. To change the size click on the Small, Medium or Large buttons on the side.")},
    {HelpPart::Gap,     nullptr},
    {HelpPart::Heading, N_("Icons Sets:")},
    {HelpPart::Text,    N_("There are also three icon sets to choose from. To change the icon set click on Select at the bottom of your screen and choose which set you wish to play with.")},
    {HelpPart::Gap,     nullptr},
    {HelpPart::Heading, N_("Volume:")},
    {HelpPart::Text,    N_("To adjust the sound volume click on the speaker icon at the top of the screen to toggle between the high, low and off settings.")},
    {HelpPart::Gap,     nullptr},
    // TRANSLATORS: the keys below are the same letters in every language; please say so here.
    {HelpPart::Heading, N_("Hot keys:")},
    {HelpPart::KeyLine, N_("e - Select")},
    {HelpPart::KeyLine, N_("f - Toggle full screen mode")},
    {HelpPart::KeyLine, N_("h - Help")},
    {HelpPart::KeyLine, N_("s - Start a new game")},
    {HelpPart::KeyLine, N_("q - Quit")},
    {HelpPart::KeyLine, N_("v - Toggle volume settings")},
    {HelpPart::Gap,     nullptr},
    {HelpPart::Heading, N_("More keys:")},
    {HelpPart::Item,    N_("p, Pause - Pause the game or go on (a click on it goes on too)")},
    {HelpPart::Item,    N_("1, 2, 3 - Small, Medium, Large")},
    {HelpPart::Item,    N_("l - Show or hide the big logo")},
    {HelpPart::Item,    N_("Arrow keys - Move the frame over the cards during a game")},
    {HelpPart::Item,    N_("Space, Return - Turn the card in the frame")},
    {HelpPart::Item,    N_("n, Shift+n - Next, previous choice of players (no game running)")},
    {HelpPart::Item,    N_("t - Speech on or off: the game says aloud what happens")},
    {HelpPart::Item,    N_("c - Say the seconds, tries and pairs left (with speech on)")},
    {HelpPart::Gap,     nullptr},
    {HelpPart::Heading, N_("Pausing:")},
    {HelpPart::Text,    N_("The clock goes on counting while Help or Select is open during a game. To stop it, press p: the board hides and the clock waits until you press p again. Hiding the window pauses too.")},
    {HelpPart::Gap,     nullptr},
    {HelpPart::Heading, N_("Players:")},
    {HelpPart::Text,    N_("The label at the bottom right chooses: alone, two to four players taking turns, or against the computer (easy, medium, hard). A hit plays again; a miss passes the turn. Most pairs wins.")},
    {HelpPart::Gap,     nullptr},
    {HelpPart::Heading, N_("On the Select screen:")},
    {HelpPart::Item,    N_("1, 2, 3 - A set of the page")},
    {HelpPart::Item,    N_("Up, Down - The set above, below")},
    {HelpPart::Item,    N_("Left, Right, Page Up, Page Down - The page before, after")},
    {HelpPart::Item,    N_("Return, Escape - Close")},
    {HelpPart::Gap,     nullptr},
    {HelpPart::Heading, N_("On the Help screen:")},
    {HelpPart::Item,    N_("Right, Page Down, Space - Next")},
    {HelpPart::Item,    N_("Left, Page Up - Prev")},
    {HelpPart::Item,    N_("Escape, Return - Close")},
    {HelpPart::Gap,     nullptr},
    {HelpPart::Item,    N_("f and q work on every screen.")},
    {HelpPart::Item,    N_("A key held down acts once.")},
    {HelpPart::Gap,     nullptr},
    {HelpPart::Heading, N_("Your own pictures:")},
    {HelpPart::Item,    N_("1. Make a folder for the set in ~/.local/share/pairvane/sets/")},
    {HelpPart::Item,    N_("2. Put 18 pictures or more in it (pairs and words: man pairvane)")},
    {HelpPart::Item,    N_("3. Press Select, then Next: your sets are on the later pages.")},
    {HelpPart::Item,    N_("pairvane --list-sets says what the game finds there.")},
    {HelpPart::Gap,     nullptr},
    {HelpPart::Heading, N_("Records:")},
    {HelpPart::Text,    N_("The best seconds and tries of every board and set are kept in ~/.local/state/pairvane/records and pairvane --records shows them.")},
};
// clang-format on

namespace {

// Greedy wrapping at spaces; a word wider than the room alone gets a line of its own.
void wrapParagraph(const std::string& text, const std::string& indent,
                   const std::function<int(const std::string&)>& width, int room,
                   std::vector<std::string>& lines)
{
    // The indent is in the line before any word is, so the first word joins it without a further
    // space.
    std::string line = indent;
    // Tells a line that holds only the indent from one with words: only the latter may be broken
    // or pushed.
    bool lineHasWord = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        // The last word has no space after it and runs to the end; start then lands past the size,
        // which ends the loop.
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        // Two spaces in a row, or one at the start, give an empty word. Skipping it makes any run
        // of spaces count as one.
        if (word.empty())
            continue;
        const std::string longer = lineHasWord ? line + " " + word : line + word;
        // The whole candidate line is measured, indent included, and a line exactly as wide as the
        // room still fits. With one unit a character, room 10 and a two-space indent, "aa bbbb
        // ccc" grows to "  aa" (4) and "  aa bbbb" (9); adding "ccc" would make 13, so the line is
        // pushed and "ccc" starts the next.
        if (lineHasWord && width(longer) > room) {
            lines.push_back(line);
            // Later lines start at the margin: the indent belongs to the first line only.
            line = word;
        } else {
            // A line's first word is taken without a check, since breaking before it would only
            // leave an empty line. If it is too wide by itself, the next word finds no room and
            // moves on.
            line = longer;
        }
        lineHasWord = true;
    }
    // The loop pushes a line only when a further word overflows it, so the last one is still
    // waiting here. A text without words adds nothing, not even its indent.
    if (lineHasWord)
        lines.push_back(line);
}

} // namespace

// The choice is made once for the whole text: a single translated paragraph is enough to have all
// of them wrapped, those still in English included, so the two ways of breaking lines never mix on
// one screen.
std::vector<std::string> helpLines(const std::function<int(const std::string&)>& width, int room)
{
    bool translated = false;
    // This compares addresses, not letters: a text without a translation comes back as the very
    // pointer that went in. A translation spelled like the English but stored elsewhere therefore
    // counts as one. Gaps have no text and are passed over.
    for (const HelpParagraph& paragraph : helpParagraphs)
        translated = translated || (paragraph.text && _(paragraph.text) != paragraph.text);
    std::vector<std::string> lines;
    if (!translated) {
        lines.assign(helpText, helpText + HELP_LINE_COUNT);
        return lines;
    }
    for (const HelpParagraph& paragraph : helpParagraphs) {
        switch (paragraph.part) {
        // A single space, the same blank line helpText uses; the gap's null text is not touched.
        case HelpPart::Gap: lines.emplace_back(" "); break;
        // A paragraph's first line is indented, as in English.
        case HelpPart::Text: wrapParagraph(_(paragraph.text), "  ", width, room, lines); break;
        // No indent, so a key or a numbered step starts at the margin, and so do the lines it
        // wraps onto.
        case HelpPart::Item: wrapParagraph(_(paragraph.text), "", width, room, lines); break;
        // Heading and KeyLine go in as one line each, whatever their width; width and room play no
        // part for them.
        default: lines.emplace_back(_(paragraph.text)); break;
        }
    }
    return lines;
}

// The number of lines varies with the language, so the limit comes from the count passed in rather
// than from HELP_MAX_FIRST_LINE, which holds for the English lines alone. 100 lines give 100 - 13
// = 87; a text of 13 lines or fewer fits on one page and gives 0 instead of a negative line.
int helpMaxFirstLine(int lineCount) { return std::max(0, lineCount - HELP_VISIBLE_LINES); }
