// Platform seam: calendar seconds and waits, replaceable by tests.
#include "engine/Platform.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

std::time_t systemCalendarSeconds() { return std::time(nullptr); }

void systemWait(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::int64_t systemWallClockMs()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

// These three pointers are never null: the setters put the default back when given nullptr, so the
// calls below need no check.
CalendarSource currentCalendar = systemCalendarSeconds;
WallClockSource currentWallClock = systemWallClockMs;
WaitFunction currentWait = systemWait;

} // namespace

std::time_t calendarSeconds() { return currentCalendar(); }

std::int64_t calendarMilliseconds()
{
    const std::int64_t secondMs = static_cast<std::int64_t>(calendarSeconds()) * 1000;
    // The clamp keeps the fraction inside the calendar's second. With the calendar at 100, a wall
    // clock of 100250 gives 100250, one of 101003 gives 100999, and one of 99990 gives 100000.
    return secondMs + std::clamp<std::int64_t>(currentWallClock() - secondMs, 0, 999);
}
std::int64_t wallClockMilliseconds() { return currentWallClock(); }

std::uint32_t millisecondsToNextSecond()
{
    // The two clocks are read one after the other, in no fixed order, so the overload has to cope
    // with either being ahead.
    return millisecondsToNextSecond(calendarSeconds(), currentWallClock());
}

std::uint32_t millisecondsToNextSecond(std::time_t calendarSecond, std::int64_t wallClockMs)
{
    // For calendar second 100 and wall clock 100250 the next second starts at 101000, so the
    // result is 750 plus the 10 ms lag, 760.
    const std::int64_t nextSecondMs = (static_cast<std::int64_t>(calendarSecond) + 1) * 1000;
    // The wall clock is already past the second the calendar still shows, so a short retry is
    // enough.
    if (wallClockMs >= nextSecondMs)
        return CALENDAR_RETRY_MS;
    // A calendar ahead of the wall clock (set forward, or pinned by a test) still wakes the
    // loop once a second.
    return static_cast<std::uint32_t>(std::min<std::int64_t>(nextSecondMs - wallClockMs, 1000)) +
           CALENDAR_LAG_MS;
}

void waitMilliseconds(std::uint32_t milliseconds) { currentWait(milliseconds); }

void setCalendarSource(CalendarSource source) { currentCalendar = source ? source : systemCalendarSeconds; }

void setWallClockSource(WallClockSource source) { currentWallClock = source ? source : systemWallClockMs; }

void setWaitFunction(WaitFunction wait) { currentWait = wait ? wait : systemWait; }
