// Paging and keys of the selection screen.
#include "game/model/SelectionPages.h"

// Maps sets numbered from 0 onto pages of SETS_PER_PAGE rows and turns a key into an action; no
// state is kept here, so the caller passes in the page and current set and carries out the result.
int selectionPageCount(int setCount)
{
    // Rounds up: 7 sets give (7 + 2) / 3 = 3 pages. The first case keeps one page even for 0 sets.
    return setCount <= SETS_PER_PAGE ? 1 : (setCount + SETS_PER_PAGE - 1) / SETS_PER_PAGE;
}

int pageOfSet(int set) { return set < 0 ? 0 : set / SETS_PER_PAGE; }

int setInRow(int page, int row, int setCount)
{
    const int set = page * SETS_PER_PAGE + row;
    // With 4 sets, row 0 of page 1 is set 3, but row 1 would be set 4 and gives -1.
    return row >= 0 && row < SETS_PER_PAGE && set >= 0 && set < setCount ? set : -1;
}

SelectionAction selectionKeyAction(SelectionKey key, int page, int current, int setCount)
{
    using Kind = SelectionAction::Kind;
    const int pages = selectionPageCount(setCount);
    switch (key) {
    case SelectionKey::Row1:
    case SelectionKey::Row2:
    case SelectionKey::Row3: {
        // Row1 to Row3 must stay consecutive in the enum for this subtraction to give rows 0 to 2.
        const int set =
            setInRow(page, static_cast<int>(key) - static_cast<int>(SelectionKey::Row1), setCount);
        return set < 0 ? SelectionAction{} : SelectionAction{Kind::Choose, set};
    }
    case SelectionKey::Up:
        // The chosen set may lie on another page: Up from set 3 chooses set 2, with no ShowPage.
        return current > 0 && current < setCount ? SelectionAction{Kind::Choose, current - 1}
                                                 : SelectionAction{};
    case SelectionKey::Down:
        return current >= 0 && current < setCount - 1 ? SelectionAction{Kind::Choose, current + 1}
                                                      : SelectionAction{};
    case SelectionKey::PreviousPage:
        return page > 0 ? SelectionAction{Kind::ShowPage, page - 1} : SelectionAction{};
    case SelectionKey::NextPage:
        return page < pages - 1 ? SelectionAction{Kind::ShowPage, page + 1} : SelectionAction{};
    case SelectionKey::Close: return SelectionAction{Kind::Close, 0};
    default: return SelectionAction{};
    }
}
