// Platform seam: calendar seconds and waits. Production uses time() and SDL_Delay; tests pin
// the second and skip the pauses so nothing in the suite sleeps for real.
#pragma once

#include <cstdint>
#include <ctime>

using CalendarSource = std::time_t (*)();
// The wall clock in milliseconds since the epoch.
using WallClockSource = std::int64_t (*)();
using WaitFunction = void (*)(std::uint32_t milliseconds);

std::time_t calendarSeconds();
// The calendar time in milliseconds: its whole seconds are always calendarSeconds(), and the
// wall clock gives the fraction, held inside that second (time() lags the precise clock by up
// to a timer tick, and a test may pin the two apart), so the seconds counted from it never
// disagree with the calendar and never go back while the two clocks go forward.
std::int64_t calendarMilliseconds();
// The wall clock in milliseconds since the epoch, as the seam gives it.
std::int64_t wallClockMilliseconds();
void waitMilliseconds(std::uint32_t milliseconds);

// How long to sleep until calendarSeconds() has moved on to its next second, read against
// the wall clock's milliseconds. time() follows the precise clock by up to a timer tick, so
// the sleep ends CALENDAR_LAG_MS after the precise second changes, and when the calendar is
// still behind then, it is only CALENDAR_RETRY_MS.
std::uint32_t millisecondsToNextSecond();
constexpr std::uint32_t CALENDAR_LAG_MS = 10;
constexpr std::uint32_t CALENDAR_RETRY_MS = 2;
// The same for a calendar second and the wall clock in milliseconds since the epoch.
std::uint32_t millisecondsToNextSecond(std::time_t calendarSecond, std::int64_t wallClockMs);

// Passing nullptr restores the default (time(), the system clock and a plain sleep).
void setCalendarSource(CalendarSource source);
void setWallClockSource(WallClockSource source);
void setWaitFunction(WaitFunction wait);
