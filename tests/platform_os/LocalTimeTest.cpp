/*
 * Checks conversion between seconds since 1970 and broken-down dates, in UTC and in local time, in
 * both directions. Accepted seconds run from 0 to kLatestSeconds, the last second of the year
 * 3000. Anything else returns 1 and leaves the output untouched, and each accepted value in the
 * table must round-trip.
 */
#include <gtest/gtest.h>

#include "platform/os/LocalTime.h"

#include <cstdint>

namespace {

// Renders a date as fixed-width text with the weekday after w, where 1970-01-01, a Thursday, is 4.
std::string Text(const SDateTime& d)
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d w%d", d.m_iYear, d.m_iMonth, d.m_iDay, d.m_iHour,
                  d.m_iMinute, d.m_iSecond, d.m_iDayOfWeek);
    return buf;
}

TEST(UtcBreakdown, FrameTimeStampsAreCheckedAndRoundTrip)
{
    // The int32 cast of 0xFFFFFFFF widens to -1, so a sign-extended 32-bit stamp must be refused
    // like any negative one.
    struct {
        int64_t m_i64Seconds;
        int m_iResult;
        const char* m_szText;
    } const cases[] = {
        {0, 0, "1970-01-01 00:00:00 w4"},
        {0x7FFFFFFF, 0, "2038-01-19 03:14:07 w2"},
        {951782400, 0, "2000-02-29 00:00:00 w2"},
        {1700000000, 0, "2023-11-14 22:13:20 w2"},
        {kLatestSeconds, 0, "3000-12-31 23:59:59 w3"},
        {-1, 1, nullptr},
        {static_cast<int32_t>(0xFFFFFFFFu), 1, nullptr},
        {kLatestSeconds + 1, 1, nullptr},
        {INT64_MIN, 1, nullptr},
    };
    for (const auto& c : cases) {
        SDateTime d;
        d.m_iYear = 1234;  // must stay untouched on failure
        ASSERT_EQ(UtcFromSeconds(c.m_i64Seconds, d), c.m_iResult) << c.m_i64Seconds;
        if (c.m_iResult != 0) {
            EXPECT_EQ(d.m_iYear, 1234);
            continue;
        }
        EXPECT_EQ(Text(d), c.m_szText);
        int64_t back = -1;
        ASSERT_EQ(SecondsFromUtc(d, back), 0);
        EXPECT_EQ(back, c.m_i64Seconds);
    }
}

TEST(DateTimeToSeconds, RefusesFieldsOutOfRange)
{
    auto dt = [](int y, int mo, int d, int h, int mi, int s) {
        SDateTime t;
        t.m_iYear = y;
        t.m_iMonth = mo;
        t.m_iDay = d;
        t.m_iHour = h;
        t.m_iMinute = mi;
        t.m_iSecond = s;
        return t;
    };
    // Each bad date breaks one rule: month outside 1..12, day past the month's end, or 29 February
    // outside a leap year (2100 is a century year not divisible by 400). Others have hour, minute
    // or second at 24 or 60, or fall before 1970 or after 3000.
    const SDateTime bad[] = {dt(2023, 13, 1, 0, 0, 0), dt(2023, 0, 1, 0, 0, 0), dt(2023, 4, 31, 0, 0, 0),
                             dt(2023, 2, 29, 0, 0, 0), dt(2100, 2, 29, 0, 0, 0), dt(2023, 1, 1, 24, 0, 0),
                             dt(2023, 1, 1, 0, 60, 0), dt(2023, 1, 1, 0, 0, 60), dt(1969, 12, 31, 23, 59, 59),
                             dt(3001, 1, 1, 0, 0, 0)};
    for (const SDateTime& t : bad) {
        int64_t s = 42;
        EXPECT_EQ(SecondsFromUtc(t, s), 1) << Text(t);
        EXPECT_NE(SecondsFromLocal(t, s), 0) << Text(t);
    }
    int64_t s = 0;
    EXPECT_EQ(SecondsFromUtc(dt(2024, 2, 29, 12, 0, 0), s), 0);
}

TEST(LocalBreakdown, RoundTripsAndRefusesNegative)
{
    // Starting at one day rather than 0 keeps the local breakdown from landing on 1969-12-31 west
    // of UTC, a date SecondsFromLocal refuses above.
    for (int64_t secs : {int64_t{86400}, int64_t{1700000000}, int64_t{0x7FFFFFFF}}) {
        SDateTime d;
        ASSERT_EQ(LocalFromSeconds(secs, d), 0);
        int64_t back = -1;
        ASSERT_EQ(SecondsFromLocal(d, back), 0);
        EXPECT_EQ(back, secs);
    }
    SDateTime d;
    EXPECT_EQ(LocalFromSeconds(-1, d), 1);
    EXPECT_EQ(LocalFromSeconds(kLatestSeconds + 1, d), 1);
}

TEST(LocalClock, NowAndFormat)
{
    SDateTime now;
    GetLocalTimeNow(now);
    EXPECT_GE(now.m_iYear, 2020);
    EXPECT_TRUE(now.m_iMillisecond >= 0 && now.m_iMillisecond < 1000);
    EXPECT_GT(GetSystemSeconds(), 1600000000);
    SDateTime t;
    t.m_iHour = 7;
    t.m_iMinute = 5;
    t.m_iSecond = 9;
    // FormatClock zero-pads each field to two digits.
    EXPECT_EQ(FormatClock(t), "07:05:09");
}

}  // namespace
