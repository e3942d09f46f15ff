// The game clock: whole seconds of play since the deal, drawn with the digit pictures.
#pragma once

#include <cstdint>

void clockTick();
void drawClock();
// How long the game loop may sleep before the count can change: to the calendar's next second,
// or after a pause that shifted the count inside the second, to that moment.
std::uint32_t millisecondsToNextClockSecond();
