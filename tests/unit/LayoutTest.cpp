// The main screen's tables without SDL: where every press and every hover lands, what a
// running game switches off, the label colours, and the congratulations panel's lines.
#include "game/model/Layout.h"
#include "game/model/Turns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the layout tables and text helpers of the main screen against numbers and strings written
// out by hand, so a change to a table must be repeated here to pass. For hit areas, each expected
// box is turned into probe points, the points go through the lookup function under test, and the
// entry found is turned into a name that failure messages can print. The other tests walk small
// tables of cases and compare one result at a time. Apart from the two board origin variables,
// which one test changes and puts back, the tests leave no shared state altered.
const char* nameOf(MainControl control)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when MainControl gains one.
    switch (control) {
    case MainControl::Quit: return "Quit";
    case MainControl::StartStop: return "Start/Stop";
    case MainControl::Help: return "Help";
    case MainControl::Select: return "Select";
    case MainControl::Small: return "Small";
    case MainControl::Medium: return "Medium";
    case MainControl::Large: return "Large";
    case MainControl::Players: return "Players";
    case MainControl::Volume: return "volume icon";
    }
    // Reached only for a value that matches no case. It keeps the result a valid string, which
    // matters because callers build a std::string from it.
    return "?";
}

// Maps a null entry, meaning no control was hit, to a word of its own. Returning std::string
// rather than a pointer makes EXPECT_EQ compare characters, even when the other side is a plain
// literal.
std::string reached(const MainScreenEntry* entry) { return entry ? nameOf(entry->control) : "nothing"; }

// One expected row: a control, the rectangle that must answer for it, and whether it must go on
// answering while a game runs.
struct Box {
    MainControl control;
    Region area; // inclusive screen pixels
    bool activeDuringGame;
};

// The screen's numbers, written out once here rather than read back from the game's table.
const Box pressBoxes[] = {
    {MainControl::Quit, {113, 476, 211, 514}, true},     {MainControl::Volume, {141, 41, 213, 113}, true},
    {MainControl::Help, {322, 541, 394, 613}, false},    {MainControl::Select, {472, 541, 544, 613}, false},
    {MainControl::Small, {101, 161, 214, 194}, false},   {MainControl::Medium, {111, 231, 269, 264}, false},
    {MainControl::Large, {96, 301, 209, 334}, false},    {MainControl::StartStop, {106, 426, 224, 464}, true},
    {MainControl::Players, {621, 541, 795, 574}, false},
};

// Help and Select differ from their press rows: Help's press area is 322..394 by 541..613, while
// its highlight area is wider and shorter, 322..410 by 541..574. The volume icon has no row,
// because hovering it finds no control.
const Box hoverBoxes[] = {
    {MainControl::Quit, {113, 476, 211, 514}, true},    {MainControl::Help, {322, 541, 410, 574}, false},
    {MainControl::Select, {472, 541, 595, 574}, false}, {MainControl::StartStop, {106, 426, 224, 464}, true},
    {MainControl::Small, {101, 161, 214, 194}, false},  {MainControl::Medium, {111, 231, 269, 264}, false},
    {MainControl::Large, {96, 301, 209, 334}, false},   {MainControl::Players, {621, 541, 795, 574}, false},
};

// A probe position, with the answer the region it was made from must give for it.
struct Point {
    int x, y;
    bool inside;
};

// The four corners, and the first pixel beyond each edge at both of its ends. No two regions
// of the main screen touch, so a point beyond one region lies in none.
std::vector<Point> edgePoints(const Region& r)
{
    // Bounds are inclusive, so the right and bottom edges still count as inside and the first
    // pixel outside is one further. For Quit, 113..211 by 476..514, that makes (211, 514) inside
    // but (212, 514) and (211, 515) outside.
    return {{r.left, r.top, true},       {r.right, r.top, true},         {r.left, r.bottom, true},
            {r.right, r.bottom, true},   {r.left - 1, r.top, false},     {r.left - 1, r.bottom, false},
            {r.right + 1, r.top, false}, {r.right + 1, r.bottom, false}, {r.left, r.top - 1, false},
            {r.right, r.top - 1, false}, {r.left, r.bottom + 1, false},  {r.right, r.bottom + 1, false}};
}

// Taking the array by reference lets N be deduced, so a row added to a table is covered without
// changing a count. Find can be anything callable with x, y and the running flag. Each row gives 2
// x 12 = 24 checks.
template <std::size_t N, typename Find> void checkEveryEdge(const Box (&boxes)[N], Find find)
{
    // Both states are tried for each box, so a control that wrongly stays active during a game
    // fails just as one that wrongly goes dead.
    for (const bool running : {false, true})
        for (const Box& box : boxes)
            for (const Point& p : edgePoints(box.area)) {
                // A corner of Help, (322, 541), is reachable with no game, but during one it must
                // give "nothing". The same kind of point in Quit must give "Quit" both times.
                const bool reachable = p.inside && (box.activeDuringGame || !running);
                const std::string expected = reachable ? nameOf(box.control) : "nothing";
                EXPECT_EQ(reached(find(p.x, p.y, running)), expected)
                    << "(" << p.x << ", " << p.y << ") near " << nameOf(box.control)
                    << (running ? " during a game" : " with no game");
            }
}

TEST(MainLayout, EveryPressRegionEdge) { checkEveryEdge(pressBoxes, findPressedControl); }

// The missing volume row means this test says nothing about the icon. The next test covers it with
// the point (200, 100).
TEST(MainLayout, EveryHoverRegionEdge) { checkEveryEdge(hoverBoxes, findHoveredControl); }

// Sends the same point through both lookups, which would go unnoticed if each were checked only
// against its own table. (380, 600) is within Help's press area, which ends at y 613, but below
// its highlight area, which ends at y 574.
TEST(MainLayout, PointsWherePressAndHoverDisagree)
{
    struct Case {
        int x, y;
        bool running;
        const char* press;
        const char* hover;
    } const cases[] = {
        {211, 500, true, "Quit", "Quit"},
        {212, 500, true, "nothing", "nothing"},
        // Below Help's and Select's text the press square goes on; the highlight does not.
        {380, 600, false, "Help", "nothing"},
        {530, 600, false, "Select", "nothing"},
        // Right of the squares only the highlight reaches.
        {400, 550, false, "nothing", "Help"},
        {590, 560, false, "nothing", "Select"},
        {400, 550, true, "nothing", "nothing"},
        // The volume icon takes presses but never lights up a label.
        {200, 100, false, "volume icon", "nothing"},
        {200, 100, true, "volume icon", "nothing"},
        {137, 40, false, "nothing", "nothing"},
        {150, 490, true, "Quit", "Quit"},
        {150, 440, true, "Start/Stop", "Start/Stop"},
        {150, 175, true, "nothing", "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x << ", " << c.y << ")" << (c.running ? " during a game" : ""));
        // The left side is a std::string, so this compares text, not the addresses of two
        // literals.
        EXPECT_EQ(reached(findPressedControl(c.x, c.y, c.running)), c.press);
        EXPECT_EQ(reached(findHoveredControl(c.x, c.y, c.running)), c.hover);
    }
}

TEST(MainLayout, VolumeIconHoverRegionOnlyShowsTheHand)
{
    // 136-198 by 39-98: it reaches further left and up than the press region, less far right.
    const Region& hover = mainEntry(MainControl::Volume).hoverRegion;
    // edgePoints is reused on a region typed in here, so the bounds come from the test and only
    // the containment answer comes from the game's entry.
    for (const Point& p : edgePoints(Region{136, 39, 198, 98}))
        EXPECT_EQ(hover.contains(p.x, p.y), p.inside) << "(" << p.x << ", " << p.y << ")";
    // This point is outside the press area, which starts at x 141 and y 41, so the two regions
    // cannot be swapped without a failure here.
    EXPECT_TRUE(hover.contains(137, 40));
    // The opposite case: the press area reaches 213 by 113 and takes this point, while the hover
    // region stops at 198 by 98.
    EXPECT_FALSE(hover.contains(200, 100));
}

// Offsets 1 to 443 from the origin count as over the board on both axes, while 0 and 444 do not.
// Unlike the control regions, the edge itself is outside.
TEST(MainLayout, PointerOverBoardIsStrictlyInside)
{
    // The board origin lives in variables outside this test, and pointerOverBoard takes no origin
    // argument, so the old values are kept for putting back at the end.
    const int savedX = boardOriginX;
    const int savedY = boardOriginY;
    struct Case {
        int originX, originY, dx, dy;
        bool over;
    } const cases[] = {
        {395, 119, 0, 10, false},   {395, 119, 1, 10, true},    {395, 119, 443, 10, true},
        {395, 119, 444, 10, false}, {395, 119, 10, 0, false},   {395, 119, 10, 1, true},
        {395, 119, 10, 443, true},  {395, 119, 10, 444, false}, {395, 119, -1, 10, false},
        {321, 45, 1, 1, true},      {321, 45, 0, 1, false},     {469, 193, 443, 443, true},
    };
    for (const auto& c : cases) {
        // The origin has to be set before the call. Points are given as offsets, so the same rule
        // is tried at three origins: with x origin 321, offset 1 means x 322 and counts, offset 0
        // means 321 and does not.
        boardOriginX = c.originX;
        boardOriginY = c.originY;
        EXPECT_EQ(pointerOverBoard(c.originX + c.dx, c.originY + c.dy), c.over)
            << "origin (" << c.originX << ", " << c.originY << ") offset (" << c.dx << ", " << c.dy << ")";
    }
    // Without this, later tests in the same process would see the last row's origin, (469, 193).
    // The checks above are EXPECTs, which do not leave the function on failure, so these lines are
    // still reached.
    boardOriginX = savedX;
    boardOriginY = savedY;
}

TEST(MainLayout, LabelsTextFontAndPlace)
{
    // Only Start/Stop changes its text with the running flag. Each x and y here lies one pixel
    // left of and above the control's box in hoverBoxes: Quit is placed at (112, 475) and its box
    // starts at (113, 476).
    struct Case {
        MainControl control;
        const char* idle;
        const char* running;
        FontSize font;
        int x, y;
        // A pointer to member names which GameState field holds the control's highlight without
        // needing a GameState object.
        std::int32_t GameState::*hover;
    } const cases[] = {
        {MainControl::Quit, "Quit", "Quit", FontSize::Large, 112, 475, &GameState::hoverQuit},
        {MainControl::StartStop, "Start", "Stop", FontSize::Large, 105, 425, &GameState::hoverStartStop},
        {MainControl::Help, "Help", "Help", FontSize::Medium, 321, 540, &GameState::hoverHelp},
        {MainControl::Select, "Select", "Select", FontSize::Medium, 471, 540, &GameState::hoverSelect},
        {MainControl::Small, "Small", "Small", FontSize::Medium, 100, 160, &GameState::hoverSmall},
        {MainControl::Medium, "Medium", "Medium", FontSize::Medium, 110, 230, &GameState::hoverMedium},
        {MainControl::Large, "Large", "Large", FontSize::Medium, 95, 300, &GameState::hoverLarge},
        {MainControl::Players, "1 player", "1 player", FontSize::Medium, 620, 540, &GameState::hoverPlayers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.control));
        const MainScreenEntry& entry = mainEntry(c.control);
        // EXPECT_STREQ compares characters; EXPECT_EQ on two char pointers would compare
        // addresses.
        EXPECT_STREQ(labelText(entry, false), c.idle);
        EXPECT_STREQ(labelText(entry, true), c.running);
        EXPECT_EQ(entry.font, c.font);
        EXPECT_EQ(entry.x, c.x);
        EXPECT_EQ(entry.y, c.y);
        EXPECT_TRUE(entry.hoverFlag == c.hover);
    }
}

TEST(MainLayout, PlayersLabelNamesTheChoice)
{
    const MainScreenEntry& entry = mainEntry(MainControl::Players);
    // Indexed by the choice number, so the order matters and there must be at least
    // PLAYERS_CHOICE_COUNT strings.
    const char* const texts[] = {"1 player", "2 players", "3 players", "4 players",
                                 "vs easy",  "vs medium", "vs hard"};
    GameState state{};
    for (int choice = 0; choice < PLAYERS_CHOICE_COUNT; ++choice) {
        state.playersChoice = choice;
        EXPECT_STREQ(shownLabelText(entry, state), texts[choice]);
    }
    // The other labels read as always, whatever the choice.
    EXPECT_STREQ(shownLabelText(mainEntry(MainControl::Help), state), "Help");
    // shownLabelText takes the running state from GameState, unlike labelText, which is handed it
    // as a flag.
    state.running = 1;
    EXPECT_STREQ(shownLabelText(mainEntry(MainControl::StartStop), state), "Stop");
    // What is cleared before a new choice is drawn covers the press area and the label's
    // text box, and stays on the screen.
    const Region& press = entry.press;
    // Two opposite corners are enough, since both areas are upright rectangles: if both corners
    // are in, so is everything between them.
    EXPECT_TRUE(playersLabelArea.contains(press.left, press.top) &&
                playersLabelArea.contains(press.right, press.bottom));
    EXPECT_EQ(playersLabelArea.left, entry.x);
    EXPECT_LE(playersLabelArea.right, 799);
}

TEST(PlayersBox, SlotsShareTheBoxLeftOfTheClock)
{
    // The box runs from 315 to 590, 276 pixels, shared equally: 138 each for two players, 92 for
    // three, 69 for four. Seat 2 of 3 starts at 315 + 2 x 92 = 499. Slots meet without a gap, as
    // 452 is followed by 453.
    struct Case {
        int players, seat, left, right;
    } const cases[] = {
        {2, 0, 315, 452}, {2, 1, 453, 590}, {3, 2, 499, 590}, {4, 0, 315, 383}, {4, 3, 522, 590},
    };
    for (const auto& c : cases) {
        const Region slot = playersSlot(c.seat, c.players);
        EXPECT_EQ(slot.left, c.left) << c.players << " players, seat " << c.seat;
        EXPECT_EQ(slot.right, c.right) << c.players << " players, seat " << c.seat;
        EXPECT_EQ(slot.top, 521);
        EXPECT_EQ(slot.bottom, 595);
    }
    // Three digits of the clock begin at 750 - 3 x 52: the box ends before them.
    EXPECT_LT(PLAYERS_BOX.right, 750 - 3 * 52);
}

// The three orders differ mainly in Start/Stop, which is second when drawn, fourth for hovering
// and eighth for presses. The volume icon appears only in the press order.
TEST(MainLayout, DrawingPressAndHoverOrders)
{
    // Drawing order is also the order in which highlights are taken back, one per motion.
    const MainControl drawn[] = {MainControl::Quit,   MainControl::StartStop, MainControl::Help,
                                 MainControl::Select, MainControl::Small,     MainControl::Medium,
                                 MainControl::Large,  MainControl::Players};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(nameOf(mainScreen[i].control), std::string(nameOf(drawn[i]))) << "drawn " << i;

    const MainControl pressed[] = {MainControl::Quit,   MainControl::Volume,    MainControl::Help,
                                   MainControl::Select, MainControl::Small,     MainControl::Medium,
                                   MainControl::Large,  MainControl::StartStop, MainControl::Players};
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(nameOf(mainPressOrder[i]), std::string(nameOf(pressed[i]))) << "press " << i;

    const MainControl hovered[] = {MainControl::Quit,      MainControl::Help,   MainControl::Select,
                                   MainControl::StartStop, MainControl::Small,  MainControl::Medium,
                                   MainControl::Large,     MainControl::Players};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(nameOf(mainHoverOrder[i]), std::string(nameOf(hovered[i]))) << "hover " << i;
}

// An overload for the colours, so that a failed comparison prints words instead of enumerator
// values.
const char* nameOf(TextColour colour)
{
    switch (colour) {
    case TextColour::Normal: return "normal";
    case TextColour::Hover: return "hover";
    case TextColour::Selected: return "selected";
    }
    return "?";
}

TEST(MainLayout, HoverWinsOverSelected)
{
    // A size label is selected when the board has its size: Small 2, Medium 4, Large 6. Medium on
    // a board of 4 is drawn in the hover colour while highlighted, but goes back to selected, not
    // normal.
    struct Case {
        MainControl control;
        int size;
        bool hovered;
        TextColour drawn;
        TextColour resting; // what taking the highlight back restores
    } const cases[] = {
        {MainControl::Medium, 4, false, TextColour::Selected, TextColour::Selected},
        {MainControl::Medium, 4, true, TextColour::Hover, TextColour::Selected},
        {MainControl::Small, 4, false, TextColour::Normal, TextColour::Normal},
        {MainControl::Large, 4, false, TextColour::Normal, TextColour::Normal},
        {MainControl::Small, 2, false, TextColour::Selected, TextColour::Selected},
        {MainControl::Medium, 2, false, TextColour::Normal, TextColour::Normal},
        {MainControl::Large, 6, false, TextColour::Selected, TextColour::Selected},
        {MainControl::Large, 6, true, TextColour::Hover, TextColour::Selected},
        {MainControl::Quit, 4, false, TextColour::Normal, TextColour::Normal},
        {MainControl::Quit, 4, true, TextColour::Hover, TextColour::Normal},
        {MainControl::StartStop, 6, true, TextColour::Hover, TextColour::Normal},
        {MainControl::Help, 2, false, TextColour::Normal, TextColour::Normal},
        {MainControl::Select, 6, true, TextColour::Hover, TextColour::Normal},
    };
    for (const auto& c : cases) {
        const MainScreenEntry& entry = mainEntry(c.control);
        // A fresh state for each case keeps a highlight set for one control from leaking into the
        // next.
        GameState state{};
        // Member access binds tighter than the member pointer operator, so entry.hoverFlag is read
        // first and then applied to state.
        state.*entry.hoverFlag = c.hovered ? 1 : 0;
        SCOPED_TRACE(testing::Message() << nameOf(c.control) << " on a board of " << c.size
                                        << (c.hovered ? ", highlighted" : ""));
        EXPECT_STREQ(nameOf(labelColour(entry, state, c.size)), nameOf(c.drawn));
        // restingColour is given no GameState, so the expected value is the same whether the case
        // is highlighted or not.
        EXPECT_STREQ(nameOf(restingColour(entry, c.size)), nameOf(c.resting));
    }
}

TEST(CongratulationsPanel, LinesAreCentredInTheBand)
{
    // The values fit 315 + (444 - width) / 2 with the fraction dropped toward zero. Width 201
    // gives 315 + 121 = 436. Lines wider than the band stick out on both sides: 450 gives 315 - 3
    // = 312, and 451 gives the same.
    struct Case {
        int width, x;
    } const cases[] = {
        {200, 437}, {201, 436}, {444, 315}, {445, 315}, {450, 312}, {451, 312}, {0, 537}, {500, 287},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centredX(PANEL_BAND_LEFT, PANEL_BAND_WIDTH, c.width), c.x)
            << "a line " << c.width << " pixels wide";

    // The steps are uneven: 60 pixels after the first line and before the last, 40 between the
    // others.
    const int ys[PANEL_LINE_COUNT] = {50, 110, 150, 190, 230, 290};
    for (int line = 0; line < PANEL_LINE_COUNT; ++line)
        EXPECT_EQ(panelLineY(line), ys[line]) << "line " << line + 1;
}

TEST(CongratulationsPanel, LinesCarryTimeTriesAndPairs)
{
    // Tries are hits plus misses, 8 + 5 = 13, and the pair total comes from the board size, 4 x 4
    // / 2 = 8. The strings must match to the letter, "trys" included.
    struct Case {
        int seconds, hits, misses, size;
        const char* lines[PANEL_LINE_COUNT];
    } const cases[] = {
        {42,
         8,
         5,
         4,
         {"Congratulations!", "You completed in", "42 seconds", "and in", "13 trys", "Total pairs: 8"}},
        {3,
         2,
         0,
         2,
         {"Congratulations!", "You completed in", "3 seconds", "and in", "2 trys", "Total pairs: 2"}},
        {1234,
         18,
         40,
         6,
         {"Congratulations!", "You completed in", "1234 seconds", "and in", "58 trys", "Total pairs: 18"}},
    };
    for (const auto& c : cases) {
        GameState state{};
        state.elapsedSeconds = c.seconds;
        state.hits = c.hits;
        state.misses = c.misses;
        for (int line = 0; line < PANEL_LINE_COUNT; ++line) {
            // Starting with a known word means a line that is never written fails with "untouched"
            // in the message instead of reading an uninitialised buffer.
            char buffer[256] = "untouched";
            formatPanelLine(line, state, c.size, buffer, sizeof buffer);
            EXPECT_STREQ(buffer, c.lines[line]) << "line " << line + 1 << " on a board of " << c.size;
        }
    }
}

} // namespace
