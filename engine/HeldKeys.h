// A key held down acts once, on every screen: the X server's repeat of a held key never
// reaches the game as a fresh press.
#pragma once

// Asks the X server to repeat a held key as further presses alone, without the release it
// otherwise sends before each, so that the library sees the key still down and drops them.
// The classic library tells a repeat from a new press only by a release and a press
// arriving together, and lets through each pair that reaches it apart (a few a second);
// SDL 2 asks for this itself, and sdl12-compat drops its repeats.
// Called once the window is open; quietly does nothing off X11 or where the server cannot.
void keepHeldKeysFromRepeating();
