// The monkey: a seeded stream of random events played through the whole game in-process,
// with the game's invariants checked at every poll. A run ends only by quitting the game.
#pragma once

#include <cstdint>

// Plays `events` random events (mouse, keys, window events, calendar moves) through the
// game's own polling, starting from mainLoop, then asks the game to quit in a way that
// works on the screen it is on. Never returns: the game ends the process with status 1.
// With `ownSetsHome`, the own sets under it are listed first, as the start-up would.
// A broken invariant prints the seed, the event number and what broke on standard error
// and ends the process with status 3.
[[noreturn]] void runMonkey(std::uint32_t seed, long events, const char* ownSetsHome = nullptr);

// Which seeds a run plays and how many events each, from PAIRVANE_MONKEY_SEED and
// PAIRVANE_MONKEY_EVENTS when they are set.
bool monkeyReplaySeed(std::uint32_t* seed);
long monkeyEventsPerSeed(long fallback);
