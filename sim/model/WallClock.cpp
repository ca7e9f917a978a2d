/*
 * Converts between second counts, calendar dates, and the text and packed BCD forms of the camera
 * clock. BreakDown and Compose are built on DaysFromCivil and CivilFromDays, which count days from
 * 1970-01-01. IsValidWallTime, with DaysInMonth, is the check that the day-key, BCD and text
 * parsers all pass through before they write their output. Each parser leaves the caller's
 * CWallTime unchanged on failure.
 */
#include "model/WallClock.h"

#include <cstdio>

namespace camsim {

// Days since 1970-01-01 of a proleptic Gregorian date (era arithmetic, valid for any int year).
int64_t DaysFromCivil(int iYear, int iMonth, int iDay)
{
    // The year is counted from March so that a leap day ends it. An era of 400 years holds 146097
    // days, and 719468 is the day count from 0000-03-01 to 1970-01-01. For 1970-01-01 the steps
    // give y 1969, era 4, yoe 369, mp 10, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468
    // = 0.
    const int64_t y = static_cast<int64_t>(iYear) - (iMonth <= 2 ? 1 : 0);
    // Subtracting 399 first makes the division round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (iMonth + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + iDay - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t llDays, int& iYear, int& iMonth, int& iDay)
{
    // Reverses DaysFromCivil: day 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10,
    // hence day 1, month 1 and year 369 + 1600 + 1 = 1970.
    const int64_t z = llDays + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Removes the leap days already passed within the era, so that dividing by 365 gives the year
    // within the era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    iDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    iMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    iYear = static_cast<int>(yoe + era * 400 + (iMonth <= 2 ? 1 : 0));
}

int DaysInMonth(int iYear, int iMonth)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1..12 gives 0, which makes every day fail IsValidWallTime.
    if (iMonth < 1 || iMonth > 12) {
        return 0;
    }
    const bool bLeap = (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0;
    return kDays[iMonth - 1] + ((iMonth == 2 && bLeap) ? 1 : 0);
}

bool IsValidWallTime(const CWallTime& t)
{
    // Accepts only years 1970..9999, and seconds stop at 59.
    return t.iYear >= 1970 && t.iYear <= 9999 && t.iMonth >= 1 && t.iMonth <= 12 && t.iDay >= 1 &&
           t.iDay <= DaysInMonth(t.iYear, t.iMonth) && t.iHour >= 0 && t.iHour <= 23 && t.iMinute >= 0 &&
           t.iMinute <= 59 && t.iSecond >= 0 && t.iSecond <= 59;
}

CWallTime BreakDown(int64_t llSeconds)
{
    // C++ division truncates toward zero, so a negative count leaves a negative remainder; -1
    // becomes day -1 with 86399 seconds, which is 1969-12-31 23:59:59.
    int64_t llDays = llSeconds / 86400;
    int64_t llRest = llSeconds % 86400;
    if (llRest < 0) {
        llRest += 86400;
        --llDays;
    }
    CWallTime t;
    CivilFromDays(llDays, t.iYear, t.iMonth, t.iDay);
    t.iHour = static_cast<int>(llRest / 3600);
    t.iMinute = static_cast<int>(llRest / 60 % 60);
    t.iSecond = static_cast<int>(llRest % 60);
    return t;
}

int64_t Compose(const CWallTime& t)
{
    return DaysFromCivil(t.iYear, t.iMonth, t.iDay) * 86400 + t.iHour * 3600 + t.iMinute * 60 + t.iSecond;
}

int32_t DayKey(int64_t llSeconds)
{
    const CWallTime t = BreakDown(llSeconds);
    // For example, 1970-01-01 gives the key 19700101.
    return t.iYear * 10000 + t.iMonth * 100 + t.iDay;
}

bool DayStart(int32_t iKey, int64_t& llStart)
{
    CWallTime t;
    // Splits the key into decimal fields; a negative key is refused, and 19700132 fails on day 32.
    t.iYear = iKey / 10000;
    t.iMonth = iKey / 100 % 100;
    t.iDay = iKey % 100;
    if (iKey < 0 || !IsValidWallTime(t)) {
        return false;
    }
    llStart = Compose(t);
    return true;
}

namespace {

int32_t _bcd2(int v)
{
    // v must be 0..99 so that each nibble stays a decimal digit; 59 packs to 0x59.
    return ((v / 10) << 4) | (v % 10);
}

// Two BCD digits from the byte at nShift; -1 when a nibble is above 9.
int _from_bcd2(int32_t iValue, int nShift)
{
    const int hi = (iValue >> (nShift + 4)) & 0xF;
    const int lo = (iValue >> nShift) & 0xF;
    return (hi > 9 || lo > 9) ? -1 : hi * 10 + lo;
}

}  // namespace

int32_t ToBcdTime(const CWallTime& t)
{
    return (_bcd2(t.iHour) << 16) | (_bcd2(t.iMinute) << 8) | _bcd2(t.iSecond);
}

int32_t ToBcdDate(const CWallTime& t)
{
    // Years outside 2000..2099 have no two-digit form and give 0.
    const int yy = t.iYear - 2000;
    return (yy < 0 || yy > 99) ? 0 : (_bcd2(yy) << 16) | (_bcd2(t.iMonth) << 8) | _bcd2(t.iDay);
}

bool FromBcd(int32_t iDateBcd, int32_t iTimeBcd, CWallTime& t)
{
    // Only the low three bytes of each value may be set.
    if ((iDateBcd & ~0xFFFFFF) != 0 || (iTimeBcd & ~0xFFFFFF) != 0) {
        return false;
    }
    CWallTime out;
    const int yy = _from_bcd2(iDateBcd, 16);
    out.iMonth = _from_bcd2(iDateBcd, 8);
    out.iDay = _from_bcd2(iDateBcd, 0);
    out.iHour = _from_bcd2(iTimeBcd, 16);
    out.iMinute = _from_bcd2(iTimeBcd, 8);
    out.iSecond = _from_bcd2(iTimeBcd, 0);
    // The year needs its own check because a bad year nibble gives -1, which would become 1999 and
    // pass IsValidWallTime; the other fields become -1 and fail there.
    if (yy < 0) {
        return false;
    }
    out.iYear = 2000 + yy;
    if (!IsValidWallTime(out)) {
        return false;
    }
    t = out;
    return true;
}

bool ParseWallTime(std::string_view text, CWallTime& t)
{
    // Length 16 is the form without seconds and 19 the form with them. The separator test runs
    // before any digit is read, and it reads index 16 only in the longer form.
    if (text.size() != 16 && text.size() != 19) {
        return false;
    }
    auto digits = [&](size_t nPos, size_t nCount, int& v) {
        v = 0;
        for (size_t i = nPos; i < nPos + nCount; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            v = v * 10 + (text[i] - '0');
        }
        return true;
    };
    CWallTime out;
    const bool bSep = text[4] == '-' && text[7] == '-' && (text[10] == ' ' || text[10] == 'T') && text[13] == ':' &&
                      (text.size() == 16 || text[16] == ':');
    if (!bSep || !digits(0, 4, out.iYear) || !digits(5, 2, out.iMonth) || !digits(8, 2, out.iDay) ||
        !digits(11, 2, out.iHour) || !digits(14, 2, out.iMinute) ||
        (text.size() == 19 && !digits(17, 2, out.iSecond))) {
        return false;
    }
    if (!IsValidWallTime(out)) {
        return false;
    }
    t = out;
    return true;
}

std::string FormatWallTime(int64_t llSeconds)
{
    // Always writes the 'T' form with seconds, which ParseWallTime reads back as long as the year
    // has four digits.
    const CWallTime t = BreakDown(llSeconds);
    char sz[40];
    std::snprintf(sz, sizeof(sz), "%04d-%02d-%02dT%02d:%02d:%02d", t.iYear, t.iMonth, t.iDay, t.iHour, t.iMinute,
                  t.iSecond);
    return sz;
}

}  // namespace camsim
