// The maker's logo: a small icon in the bottom-left corner and a big logo shown over the
// middle of the screen while the player wants it.
#pragma once

#include <SDL.h>

extern int logoReady;
extern int logoShown;
extern SDL_Surface* logoTarget;
extern SDL_Surface* bigLogo;
extern SDL_Surface* logoIcon;
extern int logoIconX;
extern int logoIconY;
extern int logoHotWidth;

void initLogo(SDL_Surface* target);
void drawLogoIcon();
void toggleLogo();

// The icon's hot area: strictly left of logoHotWidth and strictly below logoIconY.
bool inLogoHotArea(int x, int y);
