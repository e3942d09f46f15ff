// The keyboard focus's moves over the board.
#include "game/model/FocusMoves.h"

#include <algorithm>

FocusCell stepFocus(bool shown, FocusCell from, FocusStep step, int size)
{
    // Also keeps size - 1 from falling below 0, a range std::clamp does not allow.
    if (!shown || size <= 0)
        return FocusCell{0, 0};
    FocusCell to = from;
    switch (step) {
    case FocusStep::Left: --to.x; break;
    case FocusStep::Right: ++to.x; break;
    case FocusStep::Up: --to.y; break;
    case FocusStep::Down: ++to.y; break;
    }
    // Column 3 of 4 stepped right becomes 4 and comes back to 3.
    to.x = std::clamp(to.x, 0, size - 1);
    to.y = std::clamp(to.y, 0, size - 1);
    return to;
}
