// The sound slots.
#include "support/Sounds.h"

const std::array<SoundSlot, 11> SOUND_SLOTS{{
    {&GameState::flipSound, "sounds/flip-piece.ogg"},
    {&GameState::hitSound, "sounds/hit.ogg"},
    {&GameState::hit2Sound, "sounds/hit2.ogg"},
    {&GameState::hit3Sound, "sounds/hit3.ogg"},
    {&GameState::missSound, "sounds/miss.ogg"},
    {&GameState::miss2Sound, "sounds/miss2.ogg"},
    {&GameState::miss3Sound, "sounds/miss3.ogg"},
    {&GameState::tickSound, "sounds/tick.ogg"},
    {&GameState::cheeringSound, "sounds/cheering.ogg"},
    {&GameState::clickSound, "sounds/click.ogg"},
    {&GameState::click2Sound, "sounds/click2.ogg"},
}};
