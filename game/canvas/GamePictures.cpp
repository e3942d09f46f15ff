// The game's own pictures that the screens draw with; start-up loads them.
#include "game/canvas/GamePictures.h"

IconSet iconSets[BUILT_IN_SET_COUNT] = {};
SDL_Surface* digitPictures[10] = {};
SDL_Surface* shadeSurface = nullptr;
