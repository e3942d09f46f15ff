// The two screens that lie over the dimmed main screen: picture-set selection and help.
#pragma once

#include <SDL.h>

extern const SDL_Rect panelRect;

void dimScreen();
// Copies the panel's rectangle of the background onto the screen.
void restorePanel();
void runIconSetScreen();
void runHelpScreen();
