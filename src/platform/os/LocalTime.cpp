/*
 * Converts between seconds since 1970 and calendar fields. Local conversions go through the C
 * library (localtime_r, mktime) and so follow the process's time zone. UTC conversions use
 * day-count arithmetic on the proleptic Gregorian calendar and do not depend on the zone. Inputs
 * are checked against the 1970..3000 range before conversion, and local results are checked again
 * afterwards. The codes 0, 1 and 2 mean the same thing in all four conversions.
 */
#include "platform/os/LocalTime.h"

#include <cstdio>
#include <ctime>

namespace {

bool _leap(int64_t y)
{
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int _days_in_month(int64_t y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must already lie in 1..12, since it indexes kDays directly.
    return (m == 2 && _leap(y)) ? 29 : kDays[m - 1];
}

bool _fields_ok(const SDateTime& dt)
{
    // The month is checked before the day, so _days_in_month only ever sees 1..12. 29 February
    // passes only in leap years.
    return dt.m_iYear >= 1970 && dt.m_iYear <= 3000 && dt.m_iMonth >= 1 && dt.m_iMonth <= 12 && dt.m_iDay >= 1 &&
           dt.m_iDay <= _days_in_month(dt.m_iYear, dt.m_iMonth) && dt.m_iHour >= 0 && dt.m_iHour <= 23 &&
           dt.m_iMinute >= 0 && dt.m_iMinute <= 59 && dt.m_iSecond >= 0 && dt.m_iSecond <= 59;
}

// Days since 1970-01-01 of a proleptic Gregorian date (y, m 1..12, d 1..31).
int64_t _days_from_civil(int64_t y, int m, int d)
{
    // Counting years from March puts the leap day at the end of the year. Traced: 1970-01-01
    // becomes day 306 of March-based year 1969, era 4, yoe 369, doe 135080, and 4 × 146097 +
    // 135080 − 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    // This is floor division for negative years, so that 400-year eras of 146097 days line up.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (m + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void _civil_from_days(int64_t z, SDateTime& out)
{
    // The same era arithmetic in reverse. Months come out March-based (mp 0 = March), and January
    // and February move back into the following civil year.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    out.m_iYear = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    out.m_iMonth = static_cast<int>(m);
    out.m_iDay = static_cast<int>(d);
}

void _from_tm(const std::tm& t, SDateTime& out)
{
    out.m_iYear = t.tm_year + 1900;
    out.m_iMonth = t.tm_mon + 1;
    out.m_iDay = t.tm_mday;
    out.m_iHour = t.tm_hour;
    out.m_iMinute = t.tm_min;
    out.m_iSecond = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second shows as :59
    out.m_iDayOfWeek = t.tm_wday;
    out.m_iMillisecond = 0;
}

}  // namespace

int64_t GetSystemSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

void GetLocalTimeNow(SDateTime& out)
{
    timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm t {};
    const time_t secs = ts.tv_sec;
    // On failure, out is reset to the default 1970-01-01 00:00:00 rather than keeping stale
    // fields.
    if (::localtime_r(&secs, &t) == nullptr) {
        out = SDateTime();
        return;
    }
    _from_tm(t, out);
    // Milliseconds come from the same timespec as the seconds, so they always belong to the second
    // shown.
    out.m_iMillisecond = static_cast<int>(ts.tv_nsec / 1000000);
}

int LocalFromSeconds(int64_t seconds, SDateTime& out)
{
    // The range is checked before the cast, so time_t only ever receives values between 1970 and
    // 3000.
    if (seconds < 0 || seconds > kLatestSeconds) {
        return 1;
    }
    const time_t secs = static_cast<time_t>(seconds);
    std::tm t {};
    if (::localtime_r(&secs, &t) == nullptr) {
        return 2;
    }
    _from_tm(t, out);
    return 0;
}

int UtcFromSeconds(int64_t seconds, SDateTime& out)
{
    if (seconds < 0 || seconds > kLatestSeconds) {
        return 1;
    }
    // With non-negative seconds, / and % give floor results. For example, 90061 is day 1 with 3661
    // left over, which is 1970-01-02 01:01:01, and (1 + 4) % 7 = 5 makes it a Friday.
    const int64_t days = seconds / 86400;
    const int64_t rest = seconds % 86400;
    _civil_from_days(days, out);
    out.m_iHour = static_cast<int>(rest / 3600);
    out.m_iMinute = static_cast<int>(rest % 3600 / 60);
    out.m_iSecond = static_cast<int>(rest % 60);
    out.m_iDayOfWeek = static_cast<int>((days + 4) % 7);  // 1970-01-01 was a Thursday
    out.m_iMillisecond = 0;
    return 0;
}

int SecondsFromLocal(const SDateTime& dt, int64_t& out)
{
    if (!_fields_ok(dt)) {
        return 1;
    }
    std::tm t {};
    t.tm_year = dt.m_iYear - 1900;
    t.tm_mon = dt.m_iMonth - 1;
    t.tm_mday = dt.m_iDay;
    t.tm_hour = dt.m_iHour;
    t.tm_min = dt.m_iMinute;
    t.tm_sec = dt.m_iSecond;
    // -1 lets mktime decide whether daylight saving applies. Nonexistent or repeated local times
    // are settled by the C library.
    t.tm_isdst = -1;
    const time_t secs = std::mktime(&t);
    if (secs == static_cast<time_t>(-1)) {
        return 2;
    }
    // The range is checked again after mktime because the zone offset can push a valid local date
    // such as 1970-01-01 00:00 below zero seconds.
    if (secs < 0 || secs > kLatestSeconds) {
        return 1;
    }
    out = static_cast<int64_t>(secs);
    return 0;
}

int SecondsFromUtc(const SDateTime& dt, int64_t& out)
{
    if (!_fields_ok(dt)) {
        return 1;
    }
    // This is pure arithmetic with no zone or daylight saving, and since seconds stop at 59, no
    // leap second can appear.
    out = _days_from_civil(dt.m_iYear, dt.m_iMonth, dt.m_iDay) * 86400 + dt.m_iHour * 3600 + dt.m_iMinute * 60 +
          dt.m_iSecond;
    return 0;
}

std::string FormatClock(const SDateTime& dt)
{
    char buf[32];
    // Each field gets at least two digits, so 9:05:03 prints as "09:05:03".
    std::snprintf(buf, sizeof(buf), "%02d:%02d:%02d", dt.m_iHour, dt.m_iMinute, dt.m_iSecond);
    return buf;
}
