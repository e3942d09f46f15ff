// The game's eleven sound effects as the design names them: the slot of the game record each
// is kept in and the file it is loaded from. And telling which effect a chunk is by its
// samples, not by which slot points to it, so a sound loaded into the wrong slot shows.
#pragma once

#include "game/model/Board.h"

#include <SDL_mixer.h>

#include <array>
#include <string>
#include <vector>

struct SoundSlot {
    Mix_Chunk* GameState::*slot;
    const char* file; // relative to the data directory
};

extern const std::array<SoundSlot, 11> SOUND_SLOTS;

// The file of SOUND_SLOTS whose samples `chunk` holds, found by loading every file by name
// from the working directory (once) and comparing: "sounds/miss2.ogg", "none" for no chunk,
// "unknown" when no file matches.
std::string soundFileOf(const Mix_Chunk* chunk);
// The same without the directory and the extension: "miss2".
std::string soundNameOf(const Mix_Chunk* chunk);

// The effects started since the mixer was last cleared, in order. Every test keeps well below
// the eight channels, so the rotation has not wrapped.
std::vector<Mix_Chunk*> soundsPlayed();
// Stops every channel and starts the rotation again at the first.
void forgetSounds();
