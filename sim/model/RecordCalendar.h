#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// What the SD card holds: recorded spans of camera wall-clock time, and the answers built from them
// (days, hours of a day, minutes of an hour, first and last second). A recording in progress is an
// open span that ends "now". Playback will read its frames from the same spans.
namespace camsim {

class CRecordCalendar {
public:
    struct CSpan {
        int64_t llStart;  // first second recorded
        int64_t llEnd;    // one past the last second
    };

    // Spans beyond this are refused (a state file can not make the camera build huge answers).
    static constexpr size_t kMaxSpans = 20000;

    void Clear();
    // Adds [llStart, llEnd), merging with spans it touches. False when empty, out of order or full.
    bool Add(int64_t llStart, int64_t llEnd);
    // A recording that runs from llStart until closed.
    void Open(int64_t llStart);
    // Ends the open span at llNow (adds it when it holds a second).
    void Close(int64_t llNow);
    bool IsOpen() const { return m_llOpenStart >= 0; }
    int64_t OpenStart() const { return m_llOpenStart; }

    const std::vector<CSpan>& Spans() const { return m_vecSpans; }
    // The recorded spans at llNow, the running recording included (sorted, disjoint).
    std::vector<CSpan> SpansAt(int64_t llNow) const { return _effective(llNow); }

    // Recorded days as YYYYMMDD, oldest first; when there are more than nMax the newest nMax.
    std::vector<int32_t> Days(int64_t llNow, size_t nMax) const;
    std::array<uint8_t, 24> Hours(int32_t iDayKey, int64_t llNow) const;
    std::array<uint8_t, 60> Minutes(int32_t iDayKey, int iHour, int64_t llNow) const;
    // First and last recorded second; false when nothing is recorded.
    bool Range(int64_t llNow, int64_t& llFirst, int64_t& llLast) const;
    int64_t TotalSeconds(int64_t llNow) const;
    // True when any second of [llFrom, llTo) is recorded.
    bool Overlaps(int64_t llFrom, int64_t llTo, int64_t llNow) const;

    // Replaces the content with a working pattern over the iDays days before the day of llNow:
    // 08:00:00-11:47:00 and 13:30:00-16:12:30 each day (gaps inside hours 11 and 16), except that the
    // second day back stays empty (a gap between days).
    void GeneratePattern(int iDays, int64_t llNow);

private:
    std::vector<CSpan> _effective(int64_t llNow) const;
    bool _any_in(int64_t llFrom, int64_t llTo, int64_t llNow) const;

    std::vector<CSpan> m_vecSpans;  // sorted, disjoint, not touching
    int64_t m_llOpenStart = -1;
};

}  // namespace camsim
