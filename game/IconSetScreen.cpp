// The picture-set selection screen.
#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "engine/Sound.h"
#include "game/CardPictures.h"
#include "game/Entry.h"
#include "game/KeyboardKeys.h"
#include "game/MainScreen.h"
#include "game/ModalScreens.h"

namespace {

void drawSelectionScreen()
{
    restorePanel();
    for (int k = 0; k < ICON_SET_COUNT; ++k)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect place{static_cast<Sint16>(SAMPLE_X[i]), static_cast<Sint16>(sampleRows[k].y), 0, 0};
            if (SDL_BlitSurface(iconSets[k][sampleRows[k].pictures[i]], nullptr, screen, &place) < 0)
                reportError("A blit failed.");
        }
    drawLabel(iconSetClose.text, game.hoverClose ? hoverColour : normalColour, iconSetClose.x, iconSetClose.y,
              mediumFont);

    // The panel copy above already wiped the old marker, so it is drawn without a restore.
    SDL_Surface* marker = TTF_RenderText_Blended(smallFont, "Selected", selectedColour);
    if (!marker) {
        reportError("A render failed.");
    } else {
        if (iconSet >= 0 && iconSet < ICON_SET_COUNT) {
            SDL_Rect place{SELECTED_MARKER_X, static_cast<Sint16>(sampleRows[iconSet].markerY), 0, 0};
            if (SDL_BlitSurface(marker, nullptr, screen, &place) < 0)
                reportError("A blit failed.");
        }
        SDL_FreeSurface(marker);
    }
    updateWholeScreen();
}

} // namespace

void runIconSetScreen()
{
    dimScreen();
    bool redrawNeeded = true;
    for (;;) {
        if (redrawNeeded) {
            drawSelectionScreen();
            redrawNeeded = false;
        }
        // A key that stands for a button arrives as a press on it.
        SDL_Event event;
        if (!takeModalEvent(&event, pressForSelectionKey))
            continue;
        switch (event.type) {
        case SDL_MOUSEMOTION: {
            const bool inside = iconSetClose.area.contains(event.motion.x, event.motion.y);
            if (inside && !game.hoverClose) {
                playSound(game.clickSound);
                game.hoverClose = 1;
                redrawNeeded = true;
            } else if (!inside && game.hoverClose) {
                game.hoverClose = 0;
                redrawNeeded = true;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            const int x = event.button.x;
            const int y = event.button.y;
            if (iconSetClose.area.contains(x, y)) {
                game.hoverClose = 0;
                drawMainScreen();
                return;
            }
            const int chosen = findSampleRow(x, y);
            if (chosen >= 0) {
                playSound(game.click2Sound);
                iconSet = chosen;
                redrawNeeded = true;
            }
            break;
        }
        default: break;
        }
    }
}
