// The game clock: whole seconds since the deal, drawn with the digit pictures.
#pragma once

void clockTick();
void drawClock();
