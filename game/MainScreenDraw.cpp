// Drawing the main screen: the full redraw and single labels.
#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Logo.h"
#include "engine/Sound.h"
#include "game/CardPictures.h"
#include "game/Clock.h"
#include "game/KeyboardFocus.h"
#include "game/MainScreen.h"
#include "game/Play.h"
#include "game/TextFonts.h"
#include "game/model/Texts.h"
#include "game/model/Turns.h"

SDL_Rect labelRect{};
SDL_Rect panelLineRect{};
std::string congratsBestLine;

void drawLabel(const char* text, SDL_Color colour, int x, int y, TTF_Font* font, int room)
{
    const FittedFont fitted = fitText(text, font, room);
    SDL_Surface* rendered = fitted.font ? TTF_RenderUTF8_Blended(fitted.font, text, colour) : nullptr;
    if (!rendered) {
        reportError("A render failed.");
        return;
    }
    if (fitted.font != font && font)
        y += (TTF_FontHeight(font) - TTF_FontHeight(fitted.font)) / 2;
    labelRect = SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(rendered->w),
                         static_cast<Uint16>(rendered->h > 6 ? rendered->h - 6 : 0)};
    // The box is restored short of its bottom six rows; the text's descenders keep whatever
    // lies there, which is how labels have always looked when recoloured.
    SDL_Rect restore = labelRect;
    if (SDL_BlitSurface(background, &labelRect, screen, &restore) < 0)
        reportError("A blit failed.");
    labelRect.x = static_cast<Sint16>(x);
    labelRect.y = static_cast<Sint16>(y);
    if (SDL_BlitSurface(rendered, nullptr, screen, &labelRect) < 0)
        reportError("A blit failed.");
    updateScreenPart(labelRect.x, labelRect.y, labelRect.w, labelRect.h);
    SDL_FreeSurface(rendered);
}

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
    SDL_Surface* rendered = renderFittedText(text, mediumFont, PANEL_BAND_WIDTH, selectedColour);
    if (!rendered) {
        reportError("A render failed.");
        return;
    }
    panelLineRect.x = static_cast<Sint16>(panelLineX(rendered->w));
    panelLineRect.y = static_cast<Sint16>(y);
    if (SDL_BlitSurface(rendered, nullptr, screen, &panelLineRect) < 0)
        reportError("A blit failed.");
    SDL_FreeSurface(rendered);
}

void drawCongratulations()
{
    char text[256];
    for (int line = 0; line < PANEL_LINE_COUNT; ++line) {
        formatPanelLine(line, game, boardSize, text, sizeof text);
        // A game of several players names its winner in place of the congratulations, and
        // says the board was completed, not by whom.
        const char* shown = text;
        if (severalPlayers(turns) && line == 0)
            shown = winnerLine(turns);
        else if (severalPlayers(turns) && line == 1)
            shown = _("Completed in");
        drawPanelLine(shown, panelLineY(line));
    }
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
