// The game's timings and places as the player knows them, written out as numbers. Tests check
// the game against these, never against the game's own constants, so that a constant changed
// by mistake fails a test instead of moving the test along with it.
#pragma once

namespace expected {

constexpr unsigned MISS_PAUSE_MS = 500; // both faces of a miss stay up this long
constexpr unsigned FADE_STEP_MS = 10;   // the wait before each step of a found pair's fade
constexpr int FADE_STEPS = 38;
constexpr int FADE_ALPHA_STEP = 5; // the background's alpha over the pair: 0, 5, ... 185

// The top-left corner of each board: every size is centred on the same point.
struct Origin {
    int size, x, y;
};
constexpr Origin BOARD_ORIGINS[] = {{2, 469, 193}, {4, 395, 119}, {6, 321, 45}};

} // namespace expected
