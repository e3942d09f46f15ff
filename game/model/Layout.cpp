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

const ModalLabel pictureSetClose{N_("Close"), 480, 445, &GameState::hoverClose, {471, 446, 583, 474}};

const SampleRow sampleRows[BUILT_IN_SET_COUNT] = {
    {60, {7, 19, 22}, {347, 59, 545, 121}, 78},
    {210, {18, 22, 23}, {347, 211, 545, 273}, 228},
    {360, {7, 24, 30}, {347, 361, 545, 423}, 378},
};

int findSampleRow(int x, int y)
{
    for (int k = 0; k < BUILT_IN_SET_COUNT; ++k)
        if (sampleRows[k].area.contains(x, y))
            return k;
    return -1;
}

int centredX(int left, int width, int renderedWidth) { return left + (width - renderedWidth) / 2; }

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
