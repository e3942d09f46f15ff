// Where the keyboard focus goes on the board. Pure rules: the drawing lives elsewhere.
#pragma once

enum class FocusStep { Left, Right, Up, Down };

struct FocusCell {
    int x, y; // column and row
    bool operator==(const FocusCell& o) const { return x == o.x && y == o.y; }
};

// The cell the focus rests on after one arrow key on a board of `size`. The first arrow key
// of a game (`shown` false) only shows the focus, on the top-left cell, wherever it points;
// every later one moves it one cell and stops at the board's edge instead of wrapping.
FocusCell stepFocus(bool shown, FocusCell from, FocusStep step, int size);
