#pragma once
// Calendar time: the local clock (header clock, file names), seconds since 1970 ↔ date and time
// (time fields, cache ages), and the UTC breakdown of camera frame time stamps. Breakdowns are
// checked: a time outside 1970-01-01 .. 3000-12-31 23:59:59 is refused, never half-converted.

#include <cstdint>
#include <string>

struct SDateTime {
    int m_iYear = 1970;
    int m_iMonth = 1;   // 1..12
    int m_iDay = 1;     // 1..31
    int m_iHour = 0;    // 0..23
    int m_iMinute = 0;  // 0..59
    int m_iSecond = 0;  // 0..59
    int m_iDayOfWeek = 4;      // 0 = Sunday; filled by breakdowns, ignored by conversions back
    int m_iMillisecond = 0;    // filled by GetLocalTimeNow only
};

constexpr int64_t kLatestSeconds = 32535215999LL;  // 3000-12-31 23:59:59 UTC

// Seconds since 1970-01-01 00:00:00 UTC (the system clock).
int64_t GetSystemSeconds();

// The local date and time now, with milliseconds.
void GetLocalTimeNow(SDateTime& out);

// Breakdowns of seconds since 1970. 0 ok; 1 outside the supported range; 2 conversion failed.
int LocalFromSeconds(int64_t seconds, SDateTime& out);
int UtcFromSeconds(int64_t seconds, SDateTime& out);

// Seconds since 1970 of a date and time. 0 ok; 1 a field out of range (month 13, 31 April,
// 25 o'clock, ...) or a result outside the supported range; 2 conversion failed.
int SecondsFromLocal(const SDateTime& dt, int64_t& out);
int SecondsFromUtc(const SDateTime& dt, int64_t& out);

// "HH:MM:SS" of the header clock.
std::string FormatClock(const SDateTime& dt);
