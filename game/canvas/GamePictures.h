// The game's own pictures that the screens draw with: the built-in picture sets, the clock's
// digits and the shade that dims the main screen under Help and Select.
#pragma once

#include "game/model/Board.h"
#include "game/model/Layout.h"

#include <SDL.h>

// Index 0 is the cover, shared by all sets; 1..30 are the faces.
using IconSet = SDL_Surface * [FACES_PER_SET + 1];
extern IconSet iconSets[BUILT_IN_SET_COUNT];
extern SDL_Surface* digitPictures[10];
extern SDL_Surface* shadeSurface;
