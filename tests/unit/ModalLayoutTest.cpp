// The modal screens' tables without SDL: the help text and paging limits, and which button
// or picture row a point on the help or selection screen lands on.
#include "game/model/HelpText.h"
#include "game/model/Layout.h"
#include "game/model/SelectionPages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Written out in full so that a stray edit to a line, a lost trailing space or a blank line
// that turned empty shows up here.
const char* const expectedHelpText[] = {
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
};

TEST(HelpText, OpensWithTheGamesOwnLinesExactly)
{
    // The length is taken from the array itself, so the loop below cannot run past it.
    constexpr int ownLines = sizeof expectedHelpText / sizeof expectedHelpText[0];
    // Guards the expected table itself: a missing comma would silently join two neighbouring
    // literals into one line and make the count 36.
    ASSERT_EQ(ownLines, 37);
    // Must hold before the loop, which indexes helpText by the length of the expected table. It is
    // strict because further lines have to follow these.
    ASSERT_GT(HELP_LINE_COUNT, ownLines);
    for (int k = 0; k < ownLines; ++k) {
        // Building a std::string from a null pointer is undefined, so a null line has to stop the
        // test before the comparison.
        ASSERT_NE(helpText[k], nullptr) << "line " << k;
        EXPECT_EQ(std::string(helpText[k]), expectedHelpText[k]) << "line " << k;
    }
}

TEST(HelpText, BlankLinesAreASingleSpaceAndLineFiveKeepsItsTrailingSpace)
{
    // An empty string would render no text at all; a single space renders a blank line.
    for (int k = 0; k < HELP_LINE_COUNT; ++k) {
        ASSERT_NE(helpText[k], nullptr) << "line " << k;
        EXPECT_STRNE(helpText[k], "") << "line " << k;
    }
    for (int k : {7, 14, 22, 29, 37})
        EXPECT_EQ(std::string(helpText[k]), " ") << "line " << k;
    const std::string five = helpText[5];
    // Calling back() on an empty string is undefined, so this has to be an ASSERT, which leaves
    // the test.
    ASSERT_FALSE(five.empty());
    EXPECT_EQ(five.back(), ' ');
}

// The lines after the game's own tell what a player cannot find anywhere else in the game.
TEST(HelpText, LaterLinesNameThePauseOwnSetsAndRecords)
{
    // The later lines are joined with newlines, and none of the wanted texts contains one. Each
    // must therefore stand within a single line and cannot be matched across a line break.
    std::string later;
    for (int k = 37; k < HELP_LINE_COUNT; ++k)
        later += std::string(helpText[k]) + "\n";
    for (const char* needed :
         {"p, Pause", "1, 2, 3", "l - ", "Arrow keys", "Space, Return", "Page Down", "Escape",
          "~/.local/share/pairvane/sets/", "--list-sets", "~/.local/state/pairvane/records", "--records",
          "held down", "n, Shift+n", "Players:"})
        EXPECT_NE(later.find(needed), std::string::npos) << needed;
}

TEST(HelpText, PagingShowsThirteenLinesAndStopsWithTheLastLineAtTheBottom)
{
    // Paging depends on this number: the highest first line is the line count less 13, so changing
    // it moves the last page as well.
    EXPECT_EQ(HELP_VISIBLE_LINES, 13);
    // The last page must end exactly on the last line: no line past the table is ever read.
    EXPECT_EQ(HELP_MAX_FIRST_LINE + HELP_VISIBLE_LINES, HELP_LINE_COUNT);
}

// Which help button a press or motion lands on: 0 Prev, 1 Close, 2 Next, -1 none.
struct HelpPoint {
    int x, y;
    int expected;
};

// Turns the pointer that findHelpButton returns into an index, with -1 for a null result.
int helpButtonAt(int x, int y)
{
    const ModalLabel* label = findHelpButton(x, y);
    // Subtracting the start of the array is only valid because the label found is an element of
    // helpButtons. A pointer to a copy would give a meaningless number.
    return label ? static_cast<int>(label - helpButtons) : -1;
}

TEST(HelpButtons, TakeTheirAreasWithInclusiveBounds)
{
    // The enumerators are compared with array positions, so HelpButton and helpButtons must keep
    // the same order.
    constexpr int prev = static_cast<int>(HelpButton::Prev);
    constexpr int close = static_cast<int>(HelpButton::Close);
    constexpr int next = static_cast<int>(HelpButton::Next);
    const HelpPoint cases[] = {
        // Prev: x 318..416, y 446..474.
        {318, 446, prev},
        {416, 474, prev},
        {318, 474, prev},
        {416, 446, prev},
        {317, 460, -1},
        {417, 460, -1},
        {350, 445, -1},
        {350, 475, -1},
        // Close: x 471..583.
        {471, 446, close},
        {583, 474, close},
        {470, 460, -1},
        {584, 460, -1},
        {500, 445, -1},
        {500, 475, -1},
        // Next: x 642..740.
        {642, 446, next},
        {740, 474, next},
        {641, 460, -1},
        {741, 460, -1},
        {700, 445, -1},
        {700, 475, -1},
        // Between the buttons.
        {440, 460, -1},
        {610, 460, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpButtonAt(c.x, c.y), c.expected) << "at (" << c.x << ", " << c.y << ")";
}

// The row and the Close button are found by separate lookups, so each point states both answers.
// No point here expects both at once.
struct SelectionPoint {
    int x, y;
    int set;    // the row chosen, -1 for none
    bool close; // on the Close button
};

TEST(PictureSetAreas, RowsAndCloseTakeTheirAreasWithInclusiveBounds)
{
    // Rows are 347..545 wide and 63 pixels high, and start 150 apart, at y 59, 211 - 2, and so on
    // only roughly, so each row's own limits are probed: 59..121, 211..273 and 361..423. The gaps
    // belong to no row, as 166 and 210 show.
    const SelectionPoint cases[] = {
        {471, 446, -1, true},  {583, 474, -1, true},  {471, 474, -1, true},  {583, 446, -1, true},
        {470, 460, -1, false}, {584, 460, -1, false}, {500, 445, -1, false}, {500, 475, -1, false},
        {347, 59, 0, false},   {545, 121, 0, false},  {347, 121, 0, false},  {545, 59, 0, false},
        {346, 100, -1, false}, {546, 100, -1, false}, {400, 58, -1, false},  {400, 122, -1, false},
        {400, 166, -1, false}, {400, 210, -1, false}, {400, 211, 1, false},  {400, 273, 1, false},
        {347, 240, 1, false},  {545, 240, 1, false},  {346, 240, -1, false}, {546, 240, -1, false},
        {400, 274, -1, false}, {400, 360, -1, false}, {400, 361, 2, false},  {400, 423, 2, false},
        {347, 400, 2, false},  {545, 400, 2, false},  {346, 400, -1, false}, {546, 400, -1, false},
        {400, 424, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
        // The result is the row on the screen, 0 to 2, not the number of a picture set. On later
        // pages setInRow has to turn the page and row into a set.
        EXPECT_EQ(findSampleRow(c.x, c.y), c.set);
        EXPECT_EQ(pictureSetClose.area.contains(c.x, c.y), c.close);
    }
}

TEST(SelectionPages, OwnSetsFillFurtherPagesThreeAPage)
{
    // The argument is the number of all sets, and the page count rounds up: three sets fill one
    // page, a fourth opens a second, a seventh a third.
    EXPECT_EQ(selectionPageCount(3), 1);
    EXPECT_EQ(selectionPageCount(4), 2);
    EXPECT_EQ(selectionPageCount(6), 2);
    EXPECT_EQ(selectionPageCount(7), 3);
    // Arguments are page, row and number of sets, and the set is page x 3 + row. Page 1, row 0
    // gives set 3. Page 1, row 1 would be set 4, which does not exist among four sets, so the
    // answer is -1.
    EXPECT_EQ(setInRow(0, 2, 3), 2);
    EXPECT_EQ(setInRow(1, 0, 4), 3);
    EXPECT_EQ(setInRow(1, 1, 4), -1);
    // The reverse step, dividing by three and dropping the rest: set 5 is the last on page 1 and
    // set 6 the first on page 2.
    EXPECT_EQ(pageOfSet(5), 1);
    EXPECT_EQ(pageOfSet(6), 2);
}

TEST(SelectionPages, KeysChooseRowsWalkAllSetsTurnPagesAndClose)
{
    using K = SelectionKey;
    using A = SelectionAction::Kind;
    // Row keys count from the page shown, while Up and Down count from the current set and may
    // cross a page. Down from set 2 of 4 chooses set 3, which is on the next page. The page keys
    // leave the choice alone and only name the page to show.
    const struct {
        const char* name;
        SelectionKey key;
        int page, current, sets;
        A kind;
        int value;
    } cases[] = {
        {"3 on the first page", K::Row3, 0, 0, 3, A::Choose, 2},
        {"1 on the second page", K::Row1, 1, 0, 5, A::Choose, 3},
        {"2 on a page of one set", K::Row2, 1, 0, 4, A::None, 0},
        {"Down turns onto the next page", K::Down, 0, 2, 4, A::Choose, 3},
        {"Up goes back to the first page", K::Up, 1, 3, 4, A::Choose, 2},
        {"Up at the first set", K::Up, 0, 0, 7, A::None, 0},
        {"Down at the last set", K::Down, 2, 6, 7, A::None, 0},
        {"Down with no own sets stops at the third", K::Down, 0, 2, 3, A::None, 0},
        {"Right to the next page", K::NextPage, 0, 1, 7, A::ShowPage, 1},
        {"Right on the last page", K::NextPage, 2, 1, 7, A::None, 0},
        {"Right with no own sets", K::NextPage, 0, 1, 3, A::None, 0},
        {"Left to the page before", K::PreviousPage, 2, 1, 7, A::ShowPage, 1},
        {"Left on the first page", K::PreviousPage, 0, 1, 7, A::None, 0},
        {"Return or Escape", K::Close, 1, 1, 7, A::Close, 0},
        {"another key", K::Other, 1, 1, 7, A::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SelectionAction action = selectionKeyAction(c.key, c.page, c.current, c.sets);
        EXPECT_EQ(action.kind, c.kind);
        // The value has a meaning only for these two kinds, a set number or a page number. The
        // zeros in the other rows are fillers and are not compared.
        if (c.kind == A::Choose || c.kind == A::ShowPage) {
            EXPECT_EQ(action.value, c.value);
        }
    }
}

} // namespace
