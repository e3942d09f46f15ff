// Turning cards: first card, second card, misses that turn back, hits that fade away.
#include "game/play/Play.h"

#include "engine/BrovikEngine.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/board/BoardCells.h"
#include "game/board/FadingCards.h"
#include "game/board/KeyboardFocus.h"
#include "game/board/SpokenBoard.h"
#include "game/canvas/ScreenRegions.h"
#include "game/model/Layout.h"
#include "game/model/Texts.h"
#include "game/model/Turns.h"
#include "game/play/Clock.h"
#include "game/play/SpokenPlay.h"
#include "game/records/Records.h"
#include "game/screens/MainScreen.h"
#include "game/text/Speech.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

int handleBoardClick(int x, int y)
{
    int cellX = 0;
    int cellY = 0;
    if (pixelToCell(x, y, &cellX, &cellY) == -1)
        return 0;
    // During the computer's turn the board is its own: a press there is taken, and ignored.
    if (!computerHasTurn(turns))
        turnCard(cellX, cellY);
    return 1;
}

std::string congratsBestLine;

namespace {

CardSeen cardSeen = nullptr;
// What was said of the last pair of a board, said again with the end panel: a pair found
// while another fades completes the game only once both fades are over.
std::string lastPairSaid;

void seeTurnedCard(int cellX, int cellY)
{
    if (cardSeen)
        cardSeen(cellX, cellY);
}

} // namespace

void tellTurnedCards(CardSeen seen) { cardSeen = seen; }

void turnCard(int cellX, int cellY)
{
    if (cellX >= boardSize || cellY >= boardSize)
        return;
    if (board[cellX][cellY].removed)
        return;

    if (game.oneCardUp == 0) {
        game.oneCardUp = 1;
        game.firstCardX = cellX;
        game.firstCardY = cellY;
        flipCard(cellX, cellY);
        seeTurnedCard(cellX, cellY);
        speak(spokenTurnedCard(cellX, cellY, computerHasTurn(turns)));
        return;
    }

    game.secondCardX = cellX;
    game.secondCardY = cellY;
    if (cellX == game.firstCardX && cellY == game.firstCardY)
        return;

    flipCard(cellX, cellY);
    seeTurnedCard(cellX, cellY);
    game.oneCardUp = 0;
    const std::string turned = spokenTurnedCard(cellX, cellY, computerHasTurn(turns));

    Card& first = board[game.firstCardX][game.firstCardY];
    Card& second = board[game.secondCardX][game.secondCardY];
    if (first.face == second.face) {
        first.removed = 1;
        second.removed = 1;
        const int left = pairsLeftOnBoard();
        const std::string hit = turned + ' ' + spokenPair(cardNameAt(cellX, cellY), left);
        // Said before the fade, which takes its time; the last pair is said with the end.
        if (left > 0)
            speak(hit);
        else
            lastPairSaid = hit;
        scoreHit();
        scoreTurnHit(turns);
        vanishPair(game.firstCardX, game.firstCardY, game.secondCardX, game.secondCardY);
        // A fade outlives a Stop and lowers the next deal's count; if that deal was played
        // to its end meanwhile, the count stays at zero instead of going below.
        if (game.pairsLeft > 0) {
            game.pairsLeft -= 1;
            if (game.pairsLeft == 0) {
                completeGame();
                tellEnd(lastPairSaid);
                lastPairSaid.clear();
            }
        }
        drawMainScreen();
        return;
    }

    // The miss, and whose turn it is next, said at once: the cards stay up meanwhile.
    std::string miss = turned + ' ' + spokenNoPair();
    if (severalPlayers(turns)) {
        Turns next = turns;
        scoreTurnMiss(next);
        miss += ' ' + spokenTurn(spokenSeatOf(next, next.current));
    }
    speak(miss);
    scoreMiss();
    // Both faces stay up for the pause; events wait in the queue meanwhile.
    waitMilliseconds(MISS_PAUSE_MS);
    flipCard(game.firstCardX, game.firstCardY);
    flipCard(game.secondCardX, game.secondCardY);
    scoreTurnMiss(turns);
    // The turn passes as the cards turn back, in sight, not at the next event.
    if (severalPlayers(turns))
        drawClock();
}

void flipCard(int x, int y)
{
    Card& card = board[x][y];
    if (card.removed)
        return;
    const SDL_Rect cell = cellRect(x, y);
    restoreRect(cell);
    if (card.faceUp) {
        drawCard(x, y, 0);
        card.faceUp = 0;
    } else {
        drawCard(x, y, card.face, card.side);
        card.faceUp = 1;
    }
    drawKeyboardFocusOver(x, y);
    playSound(game.flipSound);
    redrawPending = 1;
    updateRect(cell);
}

void scoreHit()
{
    const int r = std::rand() % 3;
    playSound(r == 0 ? game.hitSound : r == 1 ? game.hit2Sound : game.hit3Sound);
    game.hits += 1;
}

void scoreMiss()
{
    const int r = std::rand() % 3;
    playSound(r == 0 ? game.missSound : r == 1 ? game.miss2Sound : game.miss3Sound);
    game.misses += 1;
}

void completeGame()
{
    playSound(game.cheeringSound);
    // A fade that outlived its game can count off the last pair of a deal nobody played; a
    // stopped game counts for nothing.
    const bool played = game.running == 1;
    game.running = 0;
    game.pauseAsked = 0;
    redrawPending = 1;
    game.congratsShown = 1;
    congratsBestLine.clear();
    // A game of several players keeps no record; its seventh line lists everyone's pairs.
    if (severalPlayers(turns)) {
        char line[128];
        pairsLine(turns, line, sizeof line);
        congratsBestLine = line;
    } else if (played) {
        const RecordOutcome outcome = keepGameRecord(recordOfThisGame());
        congratsBestLine = bestLineText(outcome.newBest, outcome.best);
    }
}

std::vector<std::string> endPanelLines()
{
    std::vector<std::string> lines;
    char text[256];
    for (int line = 0; line < PANEL_LINE_COUNT; ++line) {
        formatPanelLine(line, game, boardSize, text, sizeof text);
        const char* shown = text;
        if (severalPlayers(turns) && line == 0)
            shown = winnerLine(turns);
        else if (severalPlayers(turns) && line == 1)
            shown = _("Completed in");
        lines.emplace_back(shown);
    }
    lines.push_back(congratsBestLine);
    return lines;
}

void vanishPair(int x1, int y1, int x2, int y2)
{
    const SDL_Rect a = cellRect(x1, y1);
    const SDL_Rect b = cellRect(x2, y2);
    FadeInProgress fade(x1, y1, x2, y2);
    for (int step = 0; step < FADE_STEPS; ++step) {
        handleMainEvent();
        clockTick();
        waitMilliseconds(FADE_STEP_MS);
        layFadeStep(a, step);
        layFadeStep(b, step);
        fade.stepLaid();
        drawKeyboardFocusOver(x1, y1);
        drawKeyboardFocusOver(x2, y2);
        updateRect(b);
        updateRect(a);
    }
    restoreRect(a);
    restoreRect(b);
    drawKeyboardFocusOver(x1, y1);
    drawKeyboardFocusOver(x2, y2);
    updateRect(b);
    updateRect(a);
}
