#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Calendar arithmetic for the camera's wall clock. The camera keeps local wall-clock time without a
// zone: a second count since 1970-01-01 00:00:00 of that wall clock, broken down as if it were UTC.
namespace camsim {

struct CWallTime {
    int iYear = 1970;
    int iMonth = 1;   // 1..12
    int iDay = 1;     // 1..31
    int iHour = 0;
    int iMinute = 0;
    int iSecond = 0;
};

int64_t DaysFromCivil(int iYear, int iMonth, int iDay);
void CivilFromDays(int64_t llDays, int& iYear, int& iMonth, int& iDay);
int DaysInMonth(int iYear, int iMonth);

bool IsValidWallTime(const CWallTime& t);
CWallTime BreakDown(int64_t llSeconds);
int64_t Compose(const CWallTime& t);

// Day keys YYYYMMDD.
int32_t DayKey(int64_t llSeconds);
// Start of the day of a key; false for a key that is no date.
bool DayStart(int32_t iKey, int64_t& llStart);

// Packed BCD of the clock record: time 0x00HHMMSS, date 0x00YYMMDD with YY = year - 2000.
int32_t ToBcdTime(const CWallTime& t);
int32_t ToBcdDate(const CWallTime& t);
// False when a nibble is no decimal digit or the date/time is impossible (years 2000..2099).
bool FromBcd(int32_t iDateBcd, int32_t iTimeBcd, CWallTime& t);

// "YYYY-MM-DD HH:MM[:SS]" or "YYYY-MM-DDTHH:MM[:SS]"; false when it is not that.
bool ParseWallTime(std::string_view text, CWallTime& t);
std::string FormatWallTime(int64_t llSeconds);

}  // namespace camsim
