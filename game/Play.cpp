// Turning cards: first card, second card, misses that turn back, hits that fade away.
#include "game/Play.h"

#include "engine/BrovikEngine.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "game/CardPictures.h"
#include "game/Clock.h"
#include "game/ComputerTurn.h"
#include "game/KeyboardFocus.h"
#include "game/MainScreen.h"
#include "game/Records.h"
#include "game/model/Turns.h"

#include <cstdlib>
#include <vector>

namespace {

// The pairs fading now, the innermost last: a fade handles events at every step, and a full
// redraw one of them causes draws each pair as its fade has left it so far, so the fade runs
// to its end whatever comes. A pair faded over a board dealt since is left to the deal.
struct FadingPair {
    int x1, y1, x2, y2;
    int stepsLaid;
    bool onThisDeal;
};
std::vector<FadingPair> fadingPairs;

// Registers a fade for as long as it runs, also when a test's seam throws out of it.
class FadeInProgress {
public:
    FadeInProgress(int x1, int y1, int x2, int y2)
    {
        fadingPairs.push_back(FadingPair{x1, y1, x2, y2, 0, true});
    }
    ~FadeInProgress() { fadingPairs.pop_back(); }
    FadeInProgress(const FadeInProgress&) = delete;
    FadeInProgress& operator=(const FadeInProgress&) = delete;
    void stepLaid() { fadingPairs.back().stepsLaid += 1; }
};

// Lays the background over the cell at the alpha of fade step `step`.
void layFadeStep(const SDL_Rect& cell, int step)
{
    SDL_SetAlpha(background, SDL_SRCALPHA, static_cast<Uint8>(step * FADE_ALPHA_STEP));
    restoreCell(cell);
    // The background is see-through only for this blit: the events handled at the next step
    // may redraw the whole screen or close a modal screen, and those restores must paint the
    // background itself, not a faint layer over what was there.
    SDL_SetAlpha(background, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
}

} // namespace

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
        noteTurnedCard(cellX, cellY);
        return;
    }

    game.secondCardX = cellX;
    game.secondCardY = cellY;
    if (cellX == game.firstCardX && cellY == game.firstCardY)
        return;

    flipCard(cellX, cellY);
    noteTurnedCard(cellX, cellY);
    game.oneCardUp = 0;

    Card& first = board[game.firstCardX][game.firstCardY];
    Card& second = board[game.secondCardX][game.secondCardY];
    if (first.face == second.face) {
        scoreHit();
        scoreTurnHit(turns);
        first.removed = 1;
        second.removed = 1;
        vanishPair(game.firstCardX, game.firstCardY, game.secondCardX, game.secondCardY);
        // A fade outlives a Stop and lowers the next deal's count; if that deal was played
        // to its end meanwhile, the count stays at zero instead of going below.
        if (game.pairsLeft > 0) {
            game.pairsLeft -= 1;
            if (game.pairsLeft == 0)
                completeGame();
        }
        drawMainScreen();
        return;
    }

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
    restoreCell(cell);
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
    restoreCell(a);
    restoreCell(b);
    drawKeyboardFocusOver(x1, y1);
    drawKeyboardFocusOver(x2, y2);
    updateRect(b);
    updateRect(a);
}

void drawFadingCard(int x, int y)
{
    if (!board[x][y].removed)
        return;
    for (auto pair = fadingPairs.rbegin(); pair != fadingPairs.rend(); ++pair) {
        const bool here = (pair->x1 == x && pair->y1 == y) || (pair->x2 == x && pair->y2 == y);
        if (!here || !pair->onThisDeal)
            continue;
        // The steps are laid again one by one: each blends over what the one before left, so
        // this gives the very pixels the fade has drawn so far.
        const Card& card = board[x][y];
        drawCard(x, y, card.face, card.side);
        const SDL_Rect cell = cellRect(x, y);
        for (int step = 0; step < pair->stepsLaid; ++step)
            layFadeStep(cell, step);
        return;
    }
}

void forgetFadingPairs()
{
    for (FadingPair& pair : fadingPairs)
        pair.onThisDeal = false;
}
