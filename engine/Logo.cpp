// The logo module.
#include "engine/Logo.h"

#include "engine/BrovikEngine.h"
#include "engine/EventSource.h"
#include "game/screens/MainScreen.h"

// Stays 0 until initLogo has run; drawLogoIcon and toggleLogo check it before they use the surface
// pointers, which start out null.
int logoReady = 0;
int logoShown = 0;
SDL_Surface* logoTarget = nullptr;
SDL_Surface* bigLogo = nullptr;
SDL_Surface* logoIcon = nullptr;
int logoIconX = 0;
int logoIconY = 0;
int logoHotWidth = 0;

void initLogo(SDL_Surface* target, SDL_Surface* bigLogoPicture)
{
    bigLogo = bigLogoPicture;
    logoIcon = loadPicture("pics/bk_icon.png");
    logoIconX = 0;
    // Sits on the bottom edge: a 40-pixel icon on a 600-pixel target starts at y 560.
    logoIconY = target->h - logoIcon->h;
    // The hot area stops 15 pixels short of the icon's right edge: a 100-pixel icon answers for x
    // up to 84.
    logoHotWidth = logoIcon->w - 15;
    logoTarget = target;
    logoReady = 1;
}

bool inLogoHotArea(int x, int y) { return x < logoHotWidth && y > logoIconY; }

// Only blits into logoTarget; unlike toggleLogo, it asks for no screen update.
void drawLogoIcon()
{
    if (!logoReady) {
        reportError("Logo module has not been initialized yet.");
        return;
    }
    SDL_Rect place{static_cast<Sint16>(logoIconX), static_cast<Sint16>(logoIconY), 0, 0};
    if (SDL_BlitSurface(logoIcon, nullptr, logoTarget, &place) < 0)
        reportError("A Blit failed.");
}

void toggleLogo()
{
    if (!logoReady) {
        reportError("Logo module has not been initialized yet.");
        return;
    }
    if (logoShown) {
        logoShown = 0;
        drawMainScreen();
        return;
    }
    logoShown = 1;
    // Centred on both axes: a 300-pixel logo on an 800-pixel target starts at 400 - 150 = 250.
    SDL_Rect place{static_cast<Sint16>(logoTarget->w / 2 - bigLogo->w / 2),
                   static_cast<Sint16>(logoTarget->h / 2 - bigLogo->h / 2), 0, 0};
    if (SDL_BlitSurface(bigLogo, nullptr, logoTarget, &place) < 0)
        reportError("A Blit failed.");
    updateWholeScreen();
}
