// Drawing the main screen: the full redraw and single labels.
#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Logo.h"
#include "engine/Sound.h"
#include "game/board/BoardCells.h"
#include "game/board/FadingCards.h"
#include "game/board/KeyboardFocus.h"
#include "game/model/Texts.h"
#include "game/model/Turns.h"
#include "game/play/Clock.h"
#include "game/play/Play.h"
#include "game/screens/MainScreen.h"
#include "game/text/Labels.h"
#include "game/text/TextFonts.h"

SDL_Rect panelLineRect{};

namespace {

void drawMainLabel(const MainScreenEntry& entry)
{
    drawLabel(shownLabelText(entry, game), colourOf(labelColour(entry, game, boardSize)), entry.x, entry.y,
              fontOf(entry.font), shownLabelRoom(entry, game));
}

void drawBoard()
{
    for (int c = 0; c < boardSize; ++c)
        for (int r = 0; r < boardSize; ++r) {
            const Card& card = board[c][r];
            if (!card.removed)
                drawCard(c, r, card.faceUp ? card.face : 0, card.side);
            else
                drawFadingCard(c, r);
        }
}

// One line of a panel over the board's place, centred in the panel's band. A line that
// cannot be rendered is left out; the others still make sense without it.
void drawPanelLine(const char* text, int y)
{
    drawCentredText(text, mediumFont, selectedColour, PANEL_BAND_LEFT, PANEL_BAND_WIDTH, PANEL_BAND_WIDTH, y,
                    &panelLineRect);
}

void drawCongratulations()
{
    const std::vector<std::string> lines = endPanelLines();
    for (int line = 0; line < PANEL_LINE_COUNT; ++line)
        drawPanelLine(lines[static_cast<std::size_t>(line)].c_str(), panelLineY(line));
    if (!congratsBestLine.empty())
        drawPanelLine(congratsBestLine.c_str(), PANEL_BEST_LINE_Y);
}

void drawPausePanel()
{
    for (const PanelLine& line : pauseLines)
        drawPanelLine(_(line.text), line.y);
}

// Everything the main screen shows, drawn into the screen surface, not yet on the display.
void drawMainScreenParts()
{
    if (SDL_BlitSurface(background, nullptr, screen, nullptr) < 0)
        reportError("A blit failed.");
    drawVolumeIcon();
    // A paused board hides under its panel, so the pause cannot be used to study it.
    if (!game.paused) {
        drawBoard();
        drawKeyboardFocus();
    }

    const bool running = game.running != 0;
    for (const auto& entry : mainScreen) {
        // The volume icon has no label; while a game runs only Quit and Stop are shown.
        if (entry.idleText && isActive(entry, running))
            drawMainLabel(entry);
    }

    drawLogoIcon();
    if (game.running)
        drawClock();
    if (game.congratsShown)
        drawCongratulations();
    if (game.paused)
        drawPausePanel();
}

} // namespace

void drawMainScreen()
{
    redrawPending = 0;
    {
        const WholeScreenRedraw redraw;
        drawMainScreenParts();
    }
    updateWholeScreen();
}
