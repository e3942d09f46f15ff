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

constexpr const char* BIG_LOGO_FILE = "pics/rizirazavuz.png";

// Takes the big logo already in the display's format (the engine decodes it early, beside
// the background) and loads the icon.
void initLogo(SDL_Surface* target, SDL_Surface* bigLogoPicture);
void drawLogoIcon();
// Shows the big logo, or hides it again. Hiding calls back up into the game: the main
// screen's full redraw (game/screens/MainScreen.h) paints over it, the engine's one call into
// the game.
void toggleLogo();

// The icon's hot area: strictly left of logoHotWidth and strictly below logoIconY.
bool inLogoHotArea(int x, int y);
