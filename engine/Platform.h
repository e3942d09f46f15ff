// Platform seam: calendar seconds and waits. Production uses time() and SDL_Delay; tests pin
// the second and skip the pauses so nothing in the suite sleeps for real.
#pragma once

#include <cstdint>
#include <ctime>

using CalendarSource = std::time_t (*)();
using WaitFunction = void (*)(std::uint32_t milliseconds);

std::time_t calendarSeconds();
void waitMilliseconds(std::uint32_t milliseconds);

// Passing nullptr restores the default (time() and a plain sleep).
void setCalendarSource(CalendarSource source);
void setWaitFunction(WaitFunction wait);
