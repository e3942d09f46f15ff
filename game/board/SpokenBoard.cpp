// A cell of the board in words.
#include "game/board/SpokenBoard.h"

#include "engine/BrovikEngine.h"
#include "game/model/Board.h"
#include "game/model/SpokenTexts.h"
#include "game/sets/PictureSets.h"

// Puts the live board into words and counts from its card flags, so an answer holds only until the
// next flip or find.
std::string cardNameAt(int cellX, int cellY)
{
    const Card& card = board[cellX][cellY];
    return cardName(iconSet, card.face, card.side);
}

int pairsLeftOnBoard()
{
    int cards = 0;
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y)
            cards += board[x][y].face != 0 && !board[x][y].removed;
    // Both cards of a pair count, so 6 cards left make 3 pairs.
    return cards / 2;
}

std::string spokenCellAt(int cellX, int cellY)
{
    const Card& card = board[cellX][cellY];
    // `removed` is tested first because a found card stays faceUp.
    const std::string what = card.removed  ? spokenEmpty()
                             : card.faceUp ? cardNameAt(cellX, cellY)
                                           : spokenFaceDown();
    return spokenCell(cellY + 1, cellX + 1, what);
}
