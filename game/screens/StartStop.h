// Start and Stop: a fresh deal and, after a Start, the game loop.
#pragma once

// Switches `running` and deals a fresh board. After a Start it runs the game loop (events,
// then the clock) until `running` is cleared again, by the last pair found or by a Stop,
// which is a nested call of this function from an event handled inside the loop; only then
// does the Start return.
void startStop();
