// Screen layouts as data: every label, press region and hover region of the main screen and
// the two modal screens. Drawing and hit-testing both read these tables.
#pragma once

#include "game/model/Board.h"

#include <cstdint>

enum class FontSize { Small, Medium, Large }; // 20, 32 and 40 points
enum class TextColour { Normal, Hover, Selected };

struct Region {
    int left, top, right, bottom; // inclusive
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

enum class Active { Always, Idle }; // Idle: only while no game runs

enum class MainControl { Quit, StartStop, Help, Select, Small, Medium, Large, Players, Volume };

struct MainScreenEntry {
    MainControl control;
    const char* idleText;    // nullptr for the volume icon, which has no label
    const char* runningText; // what the label reads while a game runs
    FontSize font;
    int x, y; // top-left of the label
    // The GameState member that is 1 while the label is lit; nullptr for the volume icon.
    std::int32_t GameState::*hoverFlag;
    int boardSizeShown; // the size buttons show their size in the selected colour
    Region press;
    Region hoverRegion;
    Active active;
};

constexpr int VOLUME_ICON_X = 140;
constexpr int VOLUME_ICON_Y = 40;

// In drawing order, which is also the order in which highlights are taken back.
extern const MainScreenEntry mainScreen[9];
extern const MainControl mainPressOrder[9];
extern const MainControl mainHoverOrder[8];

const MainScreenEntry& mainEntry(MainControl control);
bool isActive(const MainScreenEntry& entry, bool running);
// In the player's language.
const char* labelText(const MainScreenEntry& entry, bool running);
// What a label reads on the screen: the players label names the choice the state holds.
const char* shownLabelText(const MainScreenEntry& entry, const GameState& state);
// The players label's text is one of several; redrawing it clears this much first, so a
// shorter choice leaves nothing of a longer one. Every choice fits its width.
extern const Region playersLabelArea;
TextColour restingColour(const MainScreenEntry& entry, int currentBoardSize);
TextColour labelColour(const MainScreenEntry& entry, const GameState& state, int currentBoardSize);

// How wide a label may be drawn: from its x to the right end of its press or hover region,
// whichever reaches further. A translation wider than that is drawn at a smaller size. The
// players label's press area runs on over its panel's border; its text ends inside the panel.
int labelRoom(const MainScreenEntry& entry);
// The cream of the players label's panel ends at x 773, before the panel's gold border.
constexpr int PLAYERS_LABEL_RIGHT = 771;
// The room the label is drawn in now: its room when its text is translated, else 0 (any
// width). Every choice of the players label, English too, is fitted to its panel.
int shownLabelRoom(const MainScreenEntry& entry, const GameState& state);

const MainScreenEntry* findPressedControl(int x, int y, bool running);
const MainScreenEntry* findHoveredControl(int x, int y, bool running);

// The board square as the pointer sees it: strictly inside, unlike presses.
bool pointerOverBoard(int x, int y);

// Modal screens.
extern const Region panelArea; // x 318, y 42, 440 x 440

struct ModalLabel {
    const char* text;
    int x, y;
    std::int32_t GameState::*hover;
    Region area;
};

enum class HelpButton { Prev, Close, Next };
int labelRoom(const ModalLabel& label);
extern const ModalLabel helpButtons[3];      // indexed by HelpButton, in drawing order
extern const HelpButton helpHoverOrder[3];   // Prev, Next, Close
extern const HelpButton helpUnhoverOrder[3]; // Close, Next, Prev
const ModalLabel* findHelpButton(int x, int y);

extern const ModalLabel pictureSetClose;

struct SampleRow {
    int y;
    int pictures[3];
    Region area;
    int markerY;
};
constexpr int SAMPLE_X[3] = {350, 424, 498};
constexpr int SELECTED_MARKER_X = 580;
extern const SampleRow sampleRows[BUILT_IN_SET_COUNT];
int findSampleRow(int x, int y); // -1 outside every row

// Where a text `renderedWidth` wide starts when centred in the band `width` wide from `left`;
// a text wider than the band sticks out on both sides.
int centredX(int left, int width, int renderedWidth);

// Congratulations panel: its lines are centred in the band.
constexpr int PANEL_LINE_COUNT = 6;
constexpr int PANEL_BAND_LEFT = 315;
constexpr int PANEL_BAND_WIDTH = 444;
int panelLineY(int line);
// Writes line `line` (0..5) into `buffer`.
void formatPanelLine(int line, const GameState& state, int currentBoardSize, char* buffer, int bufferSize);
// The seventh line, under the six: "New best!" or the record of the board and set.
constexpr int PANEL_BEST_LINE_Y = 350;

// The pause panel, in the congratulations panel's place and drawn the same way.
struct PanelLine {
    const char* text;
    int y;
};
constexpr int PAUSE_LINE_COUNT = 3;
extern const PanelLine pauseLines[PAUSE_LINE_COUNT];
// A press here goes on: the band of the panel's lines and the square of the largest board,
// which the panel hides.
extern const Region pausePanelArea;

// The players box: in a game of several players, the clock box left of the digits shows every
// seat's name and pairs, one slot a seat side by side, and a frame round the seat whose turn
// it is. It ends where a clock of three digits begins, and keeps inside the cream of the
// box's frame in the background.
constexpr Region PLAYERS_BOX{315, 521, 591, 595};
constexpr int PLAYERS_NAME_Y = 523;  // the name, small font, centred in its slot
constexpr int PLAYERS_PAIRS_Y = 541; // the pairs, large font
// The slot of `seat` among `players`, frame included.
Region playersSlot(int seat, int players);

// Clock.
constexpr int CLOCK_REGION_X = 400;
constexpr int CLOCK_REGION_Y = 500;
constexpr int CLOCK_REGION_W = 400;
constexpr int CLOCK_REGION_H = 100;
constexpr int CLOCK_RIGHT_EDGE = 750;
struct DigitPlacement {
    int digit;
    int x;
};
// Digits from the units leftwards; nothing for zero or below. Returns how many were placed.
// A one is centred in its slot only when zeroWidth == 3 * oneWidth - 20, as the digit
// pictures are made.
int placeClockDigits(std::int64_t seconds, int zeroWidth, int oneWidth, DigitPlacement* out, int capacity);
