#pragma once

// The time of day goes through this seam: backup names and automatic material
// codes depend on the minute, and tests must not.

#include <QDateTime>

class TClock {
public:
    virtual ~TClock() = default;
    virtual QDateTime Now() const = 0;
};
void SetClock(const TClock* clock); // nullptr restores the system clock
// The local time now, from the clock installed.
QDateTime Now();
