// The selection screen's pages: the built-in sets on the first, then three own sets a page
// in the same three rows.
#pragma once

constexpr int SETS_PER_PAGE = 3;

// Pages for `setCount` sets, the three built-in ones included: at least one.
int selectionPageCount(int setCount);
int pageOfSet(int set);
// The set shown in `row` (0..2) of `page`, or -1 when that row of the page is empty.
int setInRow(int page, int row, int setCount);

// The keys the screen knows, as the SDL layer reads them.
enum class SelectionKey { Row1, Row2, Row3, Up, Down, PreviousPage, NextPage, Close, Other };

struct SelectionAction {
    enum class Kind { None, Choose, ShowPage, Close };
    Kind kind = Kind::None;
    int value = 0; // the set to choose, or the page to show
};

// What a key does on `page` with `current` the set Up and Down start from: rows of the page
// shown, Up and Down through all sets (stopping at the first and the last), the pages turn
// only where there is one to turn to, Return and Escape close.
SelectionAction selectionKeyAction(SelectionKey key, int page, int current, int setCount);
