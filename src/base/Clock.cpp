/*
 * Now answers from the installed clock, or the system's local time when none.
 */
#include "base/Clock.h"

namespace {

const TClock* g_clock = nullptr;

} // namespace

void SetClock(const TClock* clock)
{
    g_clock = clock;
}

QDateTime Now()
{
    return g_clock ? g_clock->Now() : QDateTime::currentDateTime();
}
