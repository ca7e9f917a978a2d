/*
 * Reads the kernel's text tables and feeds the numbers to the level arithmetic. Parsers take the
 * whole file text, walk it with _for_each_line and pull unsigned numbers with _numbers.
 * ReadNetInterfaces joins /proc/net/dev rows with each interface's ifindex and speed files.
 * CSystemStats keeps the previous CPU and network samples between calls, so CpuLevel and
 * NetworkLevel compare consecutive reads while MemoryLevel needs only the current one. Every read
 * is size-bounded, and a failed read or parse gives level 0.
 */
#include "platform/os/SystemStats.h"

#include "platform/os/FileBytes.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Limits on bytes read from a /proc file and from a sysfs value file, and on the number of
// /proc/net/dev rows kept.
constexpr size_t kMaxProcBytes = 4u * 1024 * 1024;
constexpr size_t kMaxSysValueBytes = 256;
constexpr size_t kMaxNetRows = 4096;

// Unsigned numbers of one line, read from p up to the line end; at most maxCount of them.
std::vector<uint64_t> _numbers(const char* p, const char* end, size_t maxCount)
{
    std::vector<uint64_t> out;
    while (p < end && out.size() < maxCount) {
        while (p < end && (*p == ' ' || *p == '\t')) {
            ++p;
        }
        // The scan stops at the first character that is neither blank nor digit, so in "12 kB" the
        // unit ends it after one number.
        if (p >= end || *p < '0' || *p > '9') {
            break;
        }
        uint64_t v = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            const uint64_t digit = static_cast<uint64_t>(*p - '0');
            // Overflow saturates at UINT64_MAX instead of wrapping. The remaining digits are still
            // consumed, so the next number starts cleanly.
            v = v > (UINT64_MAX - digit) / 10 ? UINT64_MAX : v * 10 + digit;
            ++p;
        }
        out.push_back(v);
    }
    return out;
}

// Calls fn(lineBegin, lineEnd) for each line of text until it returns false.
template <typename Fn>
void _for_each_line(const std::string& text, Fn fn)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* lineEnd = nl != nullptr ? nl : end;
        if (!fn(p, lineEnd)) {
            return;
        }
        // A final line without '\n' is still visited, and an empty text visits nothing.
        p = nl != nullptr ? nl + 1 : end;
    }
}

bool _starts_with(const char* b, const char* e, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    // The length is checked first, so memcmp never reads past e.
    return static_cast<size_t>(e - b) >= n && std::memcmp(b, prefix, n) == 0;
}

bool _safe_if_name(const std::string& name)
{
    // The name becomes a path component under m_strSysClassNet, so '/', '.', '..', a NUL or more
    // than 64 bytes are refused.
    return !name.empty() && name.size() <= 64 && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// The integer in a small sysfs file; false when unreadable or not a number.
bool _read_sys_int(const std::string& path, long long& out)
{
    std::string text;
    if (ReadFileBytes(path, kMaxSysValueBytes, text) != FILEBYTES_OK) {
        return false;
    }
    const char* b = text.c_str();
    char* e = nullptr;
    errno = 0;
    // errno catches a value outside long long. A negative value such as -1 is accepted here and
    // judged by the caller.
    const long long v = std::strtoll(b, &e, 10);
    if (e == b || errno != 0) {
        return false;
    }
    out = v;
    return true;
}

}  // namespace

bool ParseProcStat(const std::string& text, SCpuTimes& out)
{
    bool found = false;
    _for_each_line(text, [&](const char* b, const char* e) {
        // The aggregate line is "cpu" followed by a blank. Per-core lines like "cpu0" do not match
        // and are passed over.
        if (!_starts_with(b, e, "cpu ")) {
            return true;
        }
        const std::vector<uint64_t> n = _numbers(b + 4, e, 8);
        // With fewer than four numbers, the walk stops and no later line is tried; found stays
        // false.
        if (n.size() < 4) {
            return false;
        }
        // Missing columns count as 0, so a line with only user, nice, system and idle still works.
        auto at = [&](size_t i) { return i < n.size() ? n[i] : 0; };
        // Sums of counters that cannot overflow in practice; saturate against nonsense anyway.
        auto add = [](uint64_t a, uint64_t b2) { return a > UINT64_MAX - b2 ? UINT64_MAX : a + b2; };
        const uint64_t idle = add(at(3), at(4));
        out.m_u64Idle = idle;
        // Columns 0..7 are user, nice, system, idle, iowait, irq, softirq and steal. Idle is
        // folded into kernel as CpuLoadLevel expects.
        out.m_u64Kernel = add(add(add(add(at(2), at(5)), at(6)), at(7)), idle);
        out.m_u64User = add(at(0), at(1));
        found = true;
        // Only the first aggregate line counts, and the walk ends there.
        return false;
    });
    return found;
}

bool ParseMemInfo(const std::string& text, uint64_t& totalKb, uint64_t& availableKb)
{
    bool haveTotal = false;
    bool haveAvail = false;
    uint64_t freeKb = 0;
    uint64_t buffersKb = 0;
    uint64_t cachedKb = 0;
    _for_each_line(text, [&](const char* b, const char* e) {
        const char* colon = static_cast<const char*>(std::memchr(b, ':', static_cast<size_t>(e - b)));
        if (colon == nullptr) {
            return true;
        }
        // The key is the exact, untrimmed text before the colon, so a key with leading blanks
        // would not match.
        const std::string key(b, colon);
        // Only the first number is taken, because the "kB" unit ends the scan.
        const std::vector<uint64_t> n = _numbers(colon + 1, e, 1);
        if (n.empty()) {
            return true;
        }
        if (key == "MemTotal") {
            totalKb = n[0];
            haveTotal = true;
        } else if (key == "MemAvailable") {
            availableKb = n[0];
            haveAvail = true;
        } else if (key == "MemFree") {
            freeKb = n[0];
        } else if (key == "Buffers") {
            buffersKb = n[0];
        } else if (key == "Cached") {
            cachedKb = n[0];
        }
        return true;
    });
    if (haveTotal && !haveAvail) {
        // This is the fallback only when MemAvailable appears nowhere in the text. When it is
        // present it wins, whatever the line order.
        availableKb = freeKb + buffersKb + cachedKb;
    }
    return haveTotal;
}

std::vector<SNetDevRow> ParseNetDev(const std::string& text)
{
    std::vector<SNetDevRow> rows;
    _for_each_line(text, [&](const char* b, const char* e) {
        const char* colon = static_cast<const char*>(std::memchr(b, ':', static_cast<size_t>(e - b)));
        if (colon == nullptr) {
            return true;  // the two heading lines
        }
        const char* nb = b;
        const char* ne = colon;
        while (nb < ne && (*nb == ' ' || *nb == '\t')) {
            ++nb;
        }
        while (ne > nb && (ne[-1] == ' ' || ne[-1] == '\t')) {
            --ne;
        }
        const std::vector<uint64_t> n = _numbers(colon + 1, e, 16);
        // Sent bytes is the ninth number, so rows with fewer than nine are skipped, as are rows
        // with an empty name.
        if (nb == ne || n.size() < 9) {
            return true;
        }
        SNetDevRow row;
        row.m_strName.assign(nb, ne);
        row.m_u64InOctets = n[0];
        row.m_u64OutOctets = n[8];
        rows.push_back(std::move(row));
        // Returning false after the 4096th row ends the walk and bounds the vector.
        return rows.size() < kMaxNetRows;
    });
    return rows;
}

bool ReadNetInterfaces(const SStatsPaths& paths, std::vector<SNetIfSample>& out)
{
    // out is cleared first, so a failed read leaves an empty table rather than the previous one.
    out.clear();
    std::string text;
    if (ReadFileBytes(paths.m_strNetDev, kMaxProcBytes, text) != FILEBYTES_OK) {
        return false;
    }
    for (const SNetDevRow& row : ParseNetDev(text)) {
        if (!_safe_if_name(row.m_strName)) {
            continue;
        }
        const std::string dir = paths.m_strSysClassNet + "/" + row.m_strName;
        long long index = 0;
        // Samples are matched by index, so interfaces with an unreadable, non-positive or
        // beyond-int index are dropped.
        if (!_read_sys_int(dir + "/ifindex", index) || index <= 0 || index > INT32_MAX) {
            continue;
        }
        long long speed = 0;
        if (!_read_sys_int(dir + "/speed", speed) || speed < 0) {
            speed = 0;  // link down, virtual or unknown: skipped by the level
        }
        SNetIfSample s;
        s.m_iIndex = static_cast<int>(index);
        s.m_u64InOctets = row.m_u64InOctets;
        s.m_u64OutOctets = row.m_u64OutOctets;
        s.m_u64SpeedMbit = static_cast<uint64_t>(speed);
        out.push_back(s);
    }
    return true;
}

CSystemStats::CSystemStats(SStatsPaths paths) : m_paths(std::move(paths)) {}

void CSystemStats::StartCpu()
{
    std::string text;
    SCpuTimes now;
    // On failure, m_bHaveCpu stays false, and the next CpuLevel only stores its sample and reports
    // 0.
    if (ReadFileBytes(m_paths.m_strProcStat, kMaxProcBytes, text) == FILEBYTES_OK && ParseProcStat(text, now)) {
        m_prevCpu = now;
        m_bHaveCpu = true;
    }
}

int CSystemStats::CpuLevel()
{
    std::string text;
    SCpuTimes now;
    if (ReadFileBytes(m_paths.m_strProcStat, kMaxProcBytes, text) != FILEBYTES_OK || !ParseProcStat(text, now)) {
        return 0;
    }
    // Without an earlier sample the level is 0. Either way the new sample becomes the baseline, so
    // each level covers the time since the last successful read.
    const int level = m_bHaveCpu ? CpuLoadLevel(m_prevCpu, now) : 0;
    m_prevCpu = now;
    m_bHaveCpu = true;
    return level;
}

int CSystemStats::MemoryLevel()
{
    std::string text;
    uint64_t total = 0;
    uint64_t avail = 0;
    if (ReadFileBytes(m_paths.m_strMemInfo, kMaxProcBytes, text) != FILEBYTES_OK ||
        !ParseMemInfo(text, total, avail)) {
        return 0;
    }
    // No history is needed here. For example, 8,000,000 kB total with 2,000,000 available gives 75
    // %, level 3.
    return LoadLevelFromPercent(MemoryLoadPercent(total, avail));
}

int CSystemStats::NetworkLevel()
{
    std::vector<SNetIfSample> now;
    if (!ReadNetInterfaces(m_paths, now)) {
        return 0;
    }
    // Only the first successful table becomes the baseline; a failed read neither sets nor clears
    // it.
    if (m_bFirstNet) {
        m_prevNet = std::move(now);
        m_bFirstNet = false;
        return 0;
    }
    // An interface that appeared since the last call has no match and does not count until the
    // next call.
    const int level = NetworkLoadLevel(m_prevNet, now);
    m_prevNet = std::move(now);
    return level;
}
