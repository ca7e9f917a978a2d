/*
 * Keeps recorded time as a sorted list of disjoint, non-touching [start, end) spans in camera
 * wall-clock seconds, plus at most one open span that runs to the caller's llNow. Add keeps the
 * list in that form by merging. Queries either work on _effective, a copy with the open span
 * merged in, or on _any_in, which tests the open span on its own. Days, hours and minutes are cut
 * on 86400-second days counted from second 0, with day keys and day starts taken from DayKey and
 * DayStart.
 */
#include "model/RecordCalendar.h"

#include <algorithm>
#include <set>

#include "model/WallClock.h"

namespace camsim {

void CRecordCalendar::Clear()
{
    m_vecSpans.clear();
    m_llOpenStart = -1;
}

bool CRecordCalendar::Add(int64_t llStart, int64_t llEnd)
{
    // Refuses negative starts and empty or reversed spans.
    if (llStart < 0 || llEnd <= llStart) {
        return false;
    }
    // Merge every span that overlaps or touches [llStart, llEnd).
    auto itFirst = std::lower_bound(m_vecSpans.begin(), m_vecSpans.end(), llStart,
                                    [](const CSpan& s, int64_t v) { return s.llEnd < v; });
    // itFirst is the first span whose end reaches llStart, so a span ending exactly at llStart
    // merges too; the loop then takes every span starting at or before llEnd. Example: spans
    // [0,10) and [20,30) with Add(10,20) become one span [0,30).
    auto itLast = itFirst;
    while (itLast != m_vecSpans.end() && itLast->llStart <= llEnd) {
        llStart = std::min(llStart, itLast->llStart);
        llEnd = std::max(llEnd, itLast->llEnd);
        ++itLast;
    }
    // The cap refuses only a span that would add a new entry; a span that merges never grows the
    // list.
    if (itFirst == itLast && m_vecSpans.size() >= kMaxSpans) {
        return false;
    }
    itFirst = m_vecSpans.erase(itFirst, itLast);
    // erase returns the position where the merged span belongs, keeping the list sorted.
    m_vecSpans.insert(itFirst, CSpan{llStart, llEnd});
    return true;
}

void CRecordCalendar::Open(int64_t llStart)
{
    // A second Open while one is running is ignored, so the earlier start stands.
    if (m_llOpenStart < 0 && llStart >= 0) {
        m_llOpenStart = llStart;
    }
}

void CRecordCalendar::Close(int64_t llNow)
{
    // The open span is always cleared; one that holds no whole second (llNow at or before its
    // start) is dropped.
    if (m_llOpenStart >= 0 && llNow > m_llOpenStart) {
        Add(m_llOpenStart, llNow);
    }
    m_llOpenStart = -1;
}

std::vector<CRecordCalendar::CSpan> CRecordCalendar::_effective(int64_t llNow) const
{
    std::vector<CSpan> vec = m_vecSpans;
    if (m_llOpenStart >= 0 && llNow > m_llOpenStart) {
        // The open span may overlap a closed one when the clock was set back; keep the list disjoint.
        CRecordCalendar tmp;
        tmp.m_vecSpans = std::move(vec);
        tmp.Add(m_llOpenStart, llNow);
        return tmp.m_vecSpans;
    }
    return vec;
}

bool CRecordCalendar::_any_in(int64_t llFrom, int64_t llTo, int64_t llNow) const
{
    for (const CSpan& s : m_vecSpans) {
        if (s.llStart < llTo && s.llEnd > llFrom) {
            return true;
        }
    }
    // The open span counts as [m_llOpenStart, llNow) and is tested like a closed one; it counts as
    // nothing while llNow has not passed its start.
    return m_llOpenStart >= 0 && m_llOpenStart < llTo && llNow > llFrom && llNow > m_llOpenStart;
}

std::vector<int32_t> CRecordCalendar::Days(int64_t llNow, size_t nMax) const
{
    std::set<int64_t> setDays;  // day numbers since 1970
    for (const CSpan& s : _effective(llNow)) {
        // A span covers every day from its start's day to the day of its last second; using llEnd
        // - 1 keeps a span that ends exactly at midnight off the next day.
        const int64_t llFirst = s.llStart / 86400;
        const int64_t llLast = (s.llEnd - 1) / 86400;
        for (int64_t d = llFirst; d <= llLast; ++d) {
            setDays.insert(d);
        }
    }
    std::vector<int32_t> vec;
    // Skips the oldest days so the newest nMax remain. Example: 10 days with nMax 7 skips the
    // first 3.
    size_t nSkip = setDays.size() > nMax ? setDays.size() - nMax : 0;
    for (int64_t d : setDays) {
        if (nSkip > 0) {
            --nSkip;
            continue;
        }
        vec.push_back(DayKey(d * 86400));
    }
    return vec;
}

std::array<uint8_t, 24> CRecordCalendar::Hours(int32_t iDayKey, int64_t llNow) const
{
    std::array<uint8_t, 24> aby{};
    int64_t llDay = 0;
    // An unknown day key gives all zeros.
    if (!DayStart(iDayKey, llDay)) {
        return aby;
    }
    for (int h = 0; h < 24; ++h) {
        // An hour is 1 when any one of its seconds is recorded.
        aby[static_cast<size_t>(h)] = _any_in(llDay + h * 3600, llDay + (h + 1) * 3600, llNow) ? 1 : 0;
    }
    return aby;
}

std::array<uint8_t, 60> CRecordCalendar::Minutes(int32_t iDayKey, int iHour, int64_t llNow) const
{
    std::array<uint8_t, 60> aby{};
    int64_t llDay = 0;
    // Hours outside 0..23 also give all zeros.
    if (!DayStart(iDayKey, llDay) || iHour < 0 || iHour > 23) {
        return aby;
    }
    const int64_t llHour = llDay + iHour * 3600;
    for (int m = 0; m < 60; ++m) {
        aby[static_cast<size_t>(m)] = _any_in(llHour + m * 60, llHour + (m + 1) * 60, llNow) ? 1 : 0;
    }
    return aby;
}

bool CRecordCalendar::Range(int64_t llNow, int64_t& llFirst, int64_t& llLast) const
{
    const std::vector<CSpan> vec = _effective(llNow);
    if (vec.empty()) {
        return false;
    }
    llFirst = vec.front().llStart;
    // llLast is the last recorded second, one less than the span's end.
    llLast = vec.back().llEnd - 1;
    return true;
}

int64_t CRecordCalendar::TotalSeconds(int64_t llNow) const
{
    int64_t ll = 0;
    for (const CSpan& s : _effective(llNow)) {
        ll += s.llEnd - s.llStart;
    }
    return ll;
}

bool CRecordCalendar::Overlaps(int64_t llFrom, int64_t llTo, int64_t llNow) const
{
    return _any_in(llFrom, llTo, llNow);
}

void CRecordCalendar::GeneratePattern(int iDays, int64_t llNow)
{
    Clear();
    // A negative llNow counts as 0.
    const int64_t llToday = (llNow >= 0 ? llNow : 0) / 86400;
    // Runs from the oldest day down to yesterday, so each Add lands at the end of the list.
    for (int d = std::max(iDays, 0); d >= 1; --d) {
        // Day 2 back stays empty.
        if (d == 2) {
            continue;
        }
        const int64_t llDay = (llToday - d) * 86400;
        // Days before day 0 are skipped.
        if (llDay < 0) {
            continue;
        }
        // The two spans of a day never touch, so Add keeps them apart.
        Add(llDay + 8 * 3600, llDay + 11 * 3600 + 47 * 60);
        Add(llDay + 13 * 3600 + 30 * 60, llDay + 16 * 3600 + 12 * 60 + 30);
    }
}

}  // namespace camsim
