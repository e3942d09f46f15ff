// The board model: sizes, resets, mapping screen points to cells, and the deal.
#include "game/model/Board.h"

#include "engine/Platform.h"

#include <cstdlib>
#include <map>
#include <vector>

GameState game{};
Card board[MAX_BOARD_SIZE][MAX_BOARD_SIZE]{};
std::int32_t boardSize = 4;
std::int32_t boardOriginX = boardOriginFor(4);
std::int32_t boardOriginY = boardOriginYFor(4);
std::int32_t iconSet = DEFAULT_PICTURE_SET;
std::int32_t redrawPending = 1;

int pairsFor(int size) { return size * size / 2; }

void setBoardSize(int size)
{
    if (size == 2 || size == 4 || size == 6) {
        boardOriginX = boardOriginFor(size);
        boardOriginY = boardOriginYFor(size);
        boardSize = size;
    }
    game.congratsShown = 0;
    redrawPending = 1;
    resetBoard();
}

void resetBoard()
{
    std::srand(static_cast<unsigned>(calendarSeconds()));
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y)
            board[x][y] = Card{0, 0, 0, 0};
}

int pixelToCell(int x, int y, int* cellX, int* cellY)
{
    // Unsigned comparison rejects points left of or above the origin as well.
    const auto dx = static_cast<std::uint32_t>(x - boardOriginX);
    const auto dy = static_cast<std::uint32_t>(y - boardOriginY);
    if (dx > static_cast<std::uint32_t>(BOARD_EXTENT) || dy > static_cast<std::uint32_t>(BOARD_EXTENT))
        return -1;
    *cellX = static_cast<int>(dx / CELL_SIZE);
    *cellY = static_cast<int>(dy / CELL_SIZE);
    return 0;
}

int dealBoard(int faceCount)
{
    // The order of rand() calls matters: with the same library, the second of the Start
    // decides the whole board, so rejected and dropped draws still take their calls.
    const int pairs = pairsFor(boardSize);
    int faces[MAX_BOARD_SIZE * MAX_BOARD_SIZE / 2];
    for (int i = 0; i < pairs;) {
        const int f = std::rand() % faceCount + 1;
        bool seen = false;
        for (int j = 0; j < i; ++j)
            if (faces[j] == f)
                seen = true;
        if (!seen)
            faces[i++] = f;
    }

    const int cells = boardSize * boardSize;
    for (int placed = 0; placed < cells;) {
        const int x = (std::rand() / 9) % boardSize;
        const int y = (std::rand() / 9) % boardSize;
        if (board[x][y].face == 0) {
            board[x][y].face = faces[placed % pairs];
            board[x][y].side = placed < pairs ? 0 : 1;
            ++placed;
        }
    }
    return pairs;
}

void fitBoardFaces(int faceCount)
{
    std::vector<bool> used(static_cast<std::size_t>(faceCount) + 1, false);
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y)
            if (board[x][y].face >= 1 && board[x][y].face <= faceCount)
                used[static_cast<std::size_t>(board[x][y].face)] = true;
    // Old face to new, for the faces beyond the new set: both cards of a pair move together.
    std::map<int, int> moved;
    int nextFree = 1;
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y) {
            Card& card = board[x][y];
            if (card.face <= faceCount)
                continue;
            auto found = moved.find(card.face);
            if (found == moved.end()) {
                while (nextFree <= faceCount && used[static_cast<std::size_t>(nextFree)])
                    ++nextFree;
                if (nextFree > faceCount)
                    return; // a board of more pairs than the set has; never dealt
                used[static_cast<std::size_t>(nextFree)] = true;
                found = moved.emplace(card.face, nextFree).first;
            }
            card.face = found->second;
        }
}
