// The layout tables of every screen and the small rules that go with them.
#include "game/model/Layout.h"

#include "game/model/Texts.h"
#include "game/model/Turns.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr Region volumePress{VOLUME_ICON_X + 1, VOLUME_ICON_Y + 1, VOLUME_ICON_X + 73, VOLUME_ICON_Y + 73};
constexpr Region volumeHover{VOLUME_ICON_X - 4, VOLUME_ICON_Y - 1, VOLUME_ICON_X + 58, VOLUME_ICON_Y + 58};
} // namespace

// Help and Select take presses in a square below their labels but light up only over the
// text's own width; both sets of numbers are fixed, whatever the font renders.
// One row a control. Columns: control, label text when idle, label text while a game runs,
// font, the label's top-left x and y, the GameState member holding its hover flag, the board
// size it shows in the selected colour (0: none), press region, hover region, when active.
// clang-format off
const MainScreenEntry mainScreen[9] = {
    {MainControl::Quit,      N_("Quit"),   N_("Quit"),   FontSize::Large,  112, 475, &GameState::hoverQuit,      0, {113, 476, 211, 514}, {113, 476, 211, 514}, Active::Always},
    {MainControl::StartStop, N_("Start"),  N_("Stop"),   FontSize::Large,  105, 425, &GameState::hoverStartStop, 0, {106, 426, 224, 464}, {106, 426, 224, 464}, Active::Always},
    {MainControl::Help,      N_("Help"),   N_("Help"),   FontSize::Medium, 321, 540, &GameState::hoverHelp,      0, {322, 541, 394, 613}, {322, 541, 410, 574}, Active::Idle},
    {MainControl::Select,    N_("Select"), N_("Select"), FontSize::Medium, 471, 540, &GameState::hoverSelect,    0, {472, 541, 544, 613}, {472, 541, 595, 574}, Active::Idle},
    {MainControl::Small,     N_("Small"),  N_("Small"),  FontSize::Medium, 100, 160, &GameState::hoverSmall,     2, {101, 161, 214, 194}, {101, 161, 214, 194}, Active::Idle},
    {MainControl::Medium,    N_("Medium"), N_("Medium"), FontSize::Medium, 110, 230, &GameState::hoverMedium,    4, {111, 231, 269, 264}, {111, 231, 269, 264}, Active::Idle},
    {MainControl::Large,     N_("Large"),  N_("Large"),  FontSize::Medium, 95,  300, &GameState::hoverLarge,     6, {96, 301, 209, 334},  {96, 301, 209, 334},  Active::Idle},
    // Its text names the current choice (shownLabelText); the table holds the first.
    {MainControl::Players, N_("1 player"), N_("1 player"), FontSize::Medium, 620, 540, &GameState::hoverPlayers, 0, {621, 541, 795, 574}, {621, 541, 795, 574}, Active::Idle},
    // The volume icon has no label; its place and regions follow its position at start-up.
    {MainControl::Volume, nullptr, nullptr, FontSize::Medium, VOLUME_ICON_X, VOLUME_ICON_Y, nullptr, 0, volumePress, volumeHover, Active::Always},
};
// clang-format on

const MainControl mainPressOrder[9] = {MainControl::Quit,   MainControl::Volume,    MainControl::Help,
                                       MainControl::Select, MainControl::Small,     MainControl::Medium,
                                       MainControl::Large,  MainControl::StartStop, MainControl::Players};

const MainControl mainHoverOrder[8] = {MainControl::Quit,      MainControl::Help,   MainControl::Select,
                                       MainControl::StartStop, MainControl::Small,  MainControl::Medium,
                                       MainControl::Large,     MainControl::Players};

const Region playersLabelArea{620, 540, 799, 581};

const MainScreenEntry& mainEntry(MainControl control)
{
    for (const auto& entry : mainScreen)
        if (entry.control == control)
            return entry;
    return mainScreen[0];
}

bool isActive(const MainScreenEntry& entry, bool running)
{
    return entry.active == Active::Always || !running;
}

const char* labelText(const MainScreenEntry& entry, bool running)
{
    const char* text = running ? entry.runningText : entry.idleText;
    return text ? _(text) : nullptr;
}

const char* shownLabelText(const MainScreenEntry& entry, const GameState& state)
{
    if (entry.control == MainControl::Players)
        return _(playersChoices[stepPlayersChoice(state.playersChoice, 0)].label);
    return labelText(entry, state.running != 0);
}

TextColour restingColour(const MainScreenEntry& entry, int currentBoardSize)
{
    if (entry.boardSizeShown != 0 && entry.boardSizeShown == currentBoardSize)
        return TextColour::Selected;
    return TextColour::Normal;
}

TextColour labelColour(const MainScreenEntry& entry, const GameState& state, int currentBoardSize)
{
    if (entry.hoverFlag && state.*entry.hoverFlag)
        return TextColour::Hover;
    return restingColour(entry, currentBoardSize);
}

int labelRoom(const MainScreenEntry& entry)
{
    if (entry.control == MainControl::Players)
        return PLAYERS_LABEL_RIGHT - entry.x + 1;
    return std::max(entry.press.right, entry.hoverRegion.right) - entry.x + 1;
}

int shownLabelRoom(const MainScreenEntry& entry, const GameState& state)
{
    if (entry.control == MainControl::Players)
        return labelRoom(entry);
    // English keeps its pixels; only a translation is drawn smaller to fit.
    const char* shown = shownLabelText(entry, state);
    const char* english = state.running ? entry.runningText : entry.idleText;
    return shown == english ? 0 : labelRoom(entry);
}

int labelRoom(const ModalLabel& label) { return label.area.right - label.x + 1; }

const MainScreenEntry* findPressedControl(int x, int y, bool running)
{
    for (MainControl control : mainPressOrder) {
        const MainScreenEntry& entry = mainEntry(control);
        if (isActive(entry, running) && entry.press.contains(x, y))
            return &entry;
    }
    return nullptr;
}

const MainScreenEntry* findHoveredControl(int x, int y, bool running)
{
    for (MainControl control : mainHoverOrder) {
        const MainScreenEntry& entry = mainEntry(control);
        if (isActive(entry, running) && entry.hoverRegion.contains(x, y))
            return &entry;
    }
    return nullptr;
}

bool pointerOverBoard(int x, int y)
{
    return x > boardOriginX && x < boardOriginX + BOARD_EXTENT && y > boardOriginY &&
           y < boardOriginY + BOARD_EXTENT;
}

const Region panelArea{318, 42, 318 + 440 - 1, 42 + 440 - 1};

const ModalLabel helpButtons[3] = {
    {N_("Prev"), 327, 445, &GameState::hoverPrev, {318, 446, 416, 474}},
    {N_("Close"), 480, 445, &GameState::hoverClose, {471, 446, 583, 474}},
    {N_("Next"), 651, 445, &GameState::hoverNext, {642, 446, 740, 474}},
};
const HelpButton helpHoverOrder[3] = {HelpButton::Prev, HelpButton::Next, HelpButton::Close};
const HelpButton helpUnhoverOrder[3] = {HelpButton::Close, HelpButton::Next, HelpButton::Prev};

const ModalLabel* findHelpButton(int x, int y)
{
    for (HelpButton button : helpHoverOrder) {
        const ModalLabel& label = helpButtons[static_cast<int>(button)];
        if (label.area.contains(x, y))
            return &label;
    }
    return nullptr;
}

const ModalLabel iconSetClose{N_("Close"), 480, 445, &GameState::hoverClose, {471, 446, 583, 474}};

const SampleRow sampleRows[ICON_SET_COUNT] = {
    {60, {7, 19, 22}, {347, 59, 545, 121}, 78},
    {210, {18, 22, 23}, {347, 211, 545, 273}, 228},
    {360, {7, 24, 30}, {347, 361, 545, 423}, 378},
};

int findSampleRow(int x, int y)
{
    for (int k = 0; k < ICON_SET_COUNT; ++k)
        if (sampleRows[k].area.contains(x, y))
            return k;
    return -1;
}

int panelLineX(int renderedWidth) { return PANEL_BAND_LEFT + (PANEL_BAND_WIDTH - renderedWidth) / 2; }

int panelLineY(int line)
{
    static const int ys[PANEL_LINE_COUNT] = {50, 110, 150, 190, 230, 290};
    return line >= 0 && line < PANEL_LINE_COUNT ? ys[line] : 0;
}

void formatPanelLine(int line, const GameState& state, int currentBoardSize, char* buffer, int bufferSize)
{
    const auto size = static_cast<std::size_t>(bufferSize);
    const int seconds = static_cast<int>(state.elapsedSeconds);
    const int tries = static_cast<int>(state.hits + state.misses);
    // The English lines have always said "seconds" and "trys" whatever the count; other
    // languages take their own plural forms.
    switch (line) {
    case 0: std::snprintf(buffer, size, "%s", _("Congratulations!")); break;
    case 1: std::snprintf(buffer, size, "%s", _("You completed in")); break;
    case 2:
        std::snprintf(buffer, size,
                      P_("%d seconds", "%d seconds", static_cast<unsigned long>(std::max(seconds, 0))),
                      seconds);
        break;
    case 3: std::snprintf(buffer, size, "%s", _("and in")); break;
    case 4:
        // TRANSLATORS: the number of tries; the English text keeps its old spelling.
        std::snprintf(buffer, size, P_("%d trys", "%d trys", static_cast<unsigned long>(std::max(tries, 0))),
                      tries);
        break;
    default: std::snprintf(buffer, size, _("Total pairs: %d"), pairsFor(currentBoardSize)); break;
    }
}

const PanelLine pauseLines[PAUSE_LINE_COUNT] = {
    {N_("Paused"), 50},
    {N_("Press p or click here"), 110},
    {N_("to go on"), 150},
};

const Region pausePanelArea{PANEL_BAND_LEFT, boardOriginYFor(MAX_BOARD_SIZE),
                            boardOriginFor(MAX_BOARD_SIZE) + BOARD_EXTENT,
                            boardOriginYFor(MAX_BOARD_SIZE) + BOARD_EXTENT};

Region playersSlot(int seat, int players)
{
    const int width = (PLAYERS_BOX.right - PLAYERS_BOX.left + 1) / (players > 0 ? players : 1);
    const int left = PLAYERS_BOX.left + seat * width;
    return Region{left, PLAYERS_BOX.top, left + width - 1, PLAYERS_BOX.bottom};
}

int placeClockDigits(std::int64_t seconds, int zeroWidth, int oneWidth, DigitPlacement* out, int capacity)
{
    int count = 0;
    int slot = CLOCK_RIGHT_EDGE;
    // A count below zero (the calendar went back) shows as an empty clock.
    for (std::int64_t value = seconds; value > 0 && count < capacity; value /= 10) {
        const int d = static_cast<int>(value % 10);
        slot -= zeroWidth;
        // The one is narrow and sits in the middle of its zero-wide slot. The middle is
        // slot + (zeroWidth - oneWidth) / 2, which equals slot + oneWidth - 10 only while
        // zeroWidth == 3 * oneWidth - 20: the digit pictures are made to keep that (52 and
        // 24 wide); a one of another width lands off centre.
        out[count++] = DigitPlacement{d, d == 1 ? slot + oneWidth - 10 : slot};
    }
    return count;
}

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
    std::string line = indent;
    bool lineHasWord = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty())
            continue;
        const std::string longer = lineHasWord ? line + " " + word : line + word;
        if (lineHasWord && width(longer) > room) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        lineHasWord = true;
    }
    if (lineHasWord)
        lines.push_back(line);
}

} // namespace

std::vector<std::string> helpLines(const std::function<int(const std::string&)>& width, int room)
{
    bool translated = false;
    for (const HelpParagraph& paragraph : helpParagraphs)
        translated = translated || (paragraph.text && _(paragraph.text) != paragraph.text);
    std::vector<std::string> lines;
    if (!translated) {
        lines.assign(helpText, helpText + HELP_LINE_COUNT);
        return lines;
    }
    for (const HelpParagraph& paragraph : helpParagraphs) {
        switch (paragraph.part) {
        case HelpPart::Gap: lines.emplace_back(" "); break;
        // A paragraph's first line is indented, as in English.
        case HelpPart::Text: wrapParagraph(_(paragraph.text), "  ", width, room, lines); break;
        case HelpPart::Item: wrapParagraph(_(paragraph.text), "", width, room, lines); break;
        default: lines.emplace_back(_(paragraph.text)); break;
        }
    }
    return lines;
}

int helpMaxFirstLine(int lineCount) { return std::max(0, lineCount - HELP_VISIBLE_LINES); }
