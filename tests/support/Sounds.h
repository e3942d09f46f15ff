// The game's eleven sound effects: the slot of the game record each is kept in and the file
// it is loaded from.
#pragma once

#include "game/model/Board.h"

#include <SDL_mixer.h>

#include <array>

struct SoundSlot {
    Mix_Chunk* GameState::*slot;
    const char* file; // relative to the data directory
};

extern const std::array<SoundSlot, 11> SOUND_SLOTS;
