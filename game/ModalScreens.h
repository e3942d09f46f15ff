// The two screens that lie over the dimmed main screen: picture-set selection and help.
#pragma once

#include <SDL.h>

extern const SDL_Rect panelRect;

void dimScreen();
// Copies the panel's rectangle of the background onto the screen.
void restorePanel();
// The events both modal screens treat alike: f toggles full screen, q and the close request
// quit. True when the event was one of these; every other event, other keys included, is
// left to the screen.
bool handleModalCommonEvent(const SDL_Event& event);
void runIconSetScreen();
void runHelpScreen();
