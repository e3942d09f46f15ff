// The game's shared state: the board of cards, its size and place, the game record.
// Plain data with no SDL in it, so the rules can be tested without a display.
#pragma once

#include <cstdint>
#include <ctime>

struct Mix_Chunk; // a loaded sound effect; only the engine looks inside

constexpr int CELL_SIZE = 74;
constexpr int MAX_BOARD_SIZE = 6;
constexpr int BOARD_EXTENT = 444;
constexpr int FACES_PER_SET = 30;
constexpr int BUILT_IN_SET_COUNT = 3;
// The built-in picture sets by their names, which are also how the records know them.
constexpr const char* BUILT_IN_SET_NAMES[BUILT_IN_SET_COUNT] = {"animals", "food", "things"};
// The set a run starts with, and the one a player's set that can no longer be played gives way to.
constexpr int DEFAULT_PICTURE_SET = 1;

// Every board is centred on this screen point.
constexpr int BOARD_CENTRE_X = 543;
constexpr int BOARD_CENTRE_Y = 267;

struct Card {
    std::int32_t face;    // the pair: 1..30 (1..the set's pairs in an own set), 0 where nothing is dealt
    std::int32_t faceUp;  // 1 while the face shows
    std::int32_t removed; // 1 once its pair was found; it then stays faceUp
    // Which of its pair's two pictures the card shows, 0 or 1: a pair of two different
    // pictures or a picture and its word. Cards match by `face` alone.
    std::int32_t side = 0;
};

struct GameState {
    std::int32_t running;
    std::int32_t congratsShown;
    std::time_t startTime;
    std::int32_t elapsedSeconds;
    std::int32_t hits;
    std::int32_t misses;
    std::int32_t pairsLeft;
    std::int32_t oneCardUp;
    std::int32_t firstCardX;
    std::int32_t firstCardY;
    std::int32_t secondCardX;
    std::int32_t secondCardY;
    // The game is paused: the clock stands and the board hides under the pause panel.
    std::int32_t paused;
    // A pause was asked for where it cannot start at once (a fade, a modal screen); the game
    // loop starts it when control is back there.
    std::int32_t pauseAsked;
    // Paused time, left out of the clock's count to the millisecond: every finished pause of
    // this game, and when the present one began (calendar milliseconds).
    std::int64_t pausedMilliseconds;
    std::int64_t pauseBegan;
    // Which row of the players label's choices the next Start plays; it holds for the run.
    std::int32_t playersChoice;

    std::int32_t hoverQuit;
    std::int32_t hoverHelp;
    std::int32_t hoverSelect;
    std::int32_t hoverStartStop;
    std::int32_t hoverSmall;
    std::int32_t hoverMedium;
    std::int32_t hoverLarge;
    std::int32_t hoverPlayers;
    std::int32_t hoverNext;
    std::int32_t hoverPrev;
    std::int32_t hoverClose;

    Mix_Chunk* flipSound;
    Mix_Chunk* hitSound;
    Mix_Chunk* hit2Sound;
    Mix_Chunk* hit3Sound;
    Mix_Chunk* missSound;
    Mix_Chunk* miss2Sound;
    Mix_Chunk* miss3Sound;
    Mix_Chunk* tickSound;
    Mix_Chunk* cheeringSound;
    Mix_Chunk* clickSound;
    Mix_Chunk* click2Sound;
};

extern GameState game;
extern Card board[MAX_BOARD_SIZE][MAX_BOARD_SIZE]; // board[column][row]
extern std::int32_t boardSize;
extern std::int32_t boardOriginX;
extern std::int32_t boardOriginY;
extern std::int32_t iconSet;
extern std::int32_t redrawPending;

// Top-left screen corner of a board of the given side, centred on the board centre.
constexpr int boardOriginFor(int size) { return BOARD_CENTRE_X - CELL_SIZE / 2 * size; }
constexpr int boardOriginYFor(int size) { return BOARD_CENTRE_Y - CELL_SIZE / 2 * size; }

int pairsFor(int size);

void setBoardSize(int size);
void resetBoard();
int pixelToCell(int x, int y, int* cellX, int* cellY);

// Fills the used corner of a freshly reset board with shuffled pairs drawn from faces
// 1..faceCount; returns the pair count. The first card of each pair gets side 0, the second
// side 1. faceCount must be at least the board's pairs.
int dealBoard(int faceCount = FACES_PER_SET);
// After the picture set changed under a dealt board: the pairs whose face the new set of
// faceCount pairs does not have take free ones of it, so every pair stays a pair and no two
// pairs look alike. A board within 1..faceCount is left as it is.
void fitBoardFaces(int faceCount);
