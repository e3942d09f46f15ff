// Platform seam: calendar seconds and waits, replaceable by tests.
#include "engine/Platform.h"

#include <chrono>
#include <thread>

namespace {

std::time_t systemCalendarSeconds() { return std::time(nullptr); }

void systemWait(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

CalendarSource currentCalendar = systemCalendarSeconds;
WaitFunction currentWait = systemWait;

} // namespace

std::time_t calendarSeconds() { return currentCalendar(); }

void waitMilliseconds(std::uint32_t milliseconds) { currentWait(milliseconds); }

void setCalendarSource(CalendarSource source) { currentCalendar = source ? source : systemCalendarSeconds; }

void setWaitFunction(WaitFunction wait) { currentWait = wait ? wait : systemWait; }
