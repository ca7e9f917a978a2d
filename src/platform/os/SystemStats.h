#pragma once
// Samples the figures behind the header load indicators from /proc and /sys and turns them into
// levels 0..4 (arithmetic in LoadLevels.h). Anything unreadable gives level 0 for that sample.
// One CSystemStats belongs to one thread (the user-interface thread's header timer).

#include "platform/os/LoadLevels.h"

#include <string>
#include <vector>

// Where the figures are read from; tests point these at files of their own.
struct SStatsPaths {
    std::string m_strProcStat = "/proc/stat";
    std::string m_strMemInfo = "/proc/meminfo";
    std::string m_strNetDev = "/proc/net/dev";
    std::string m_strSysClassNet = "/sys/class/net";
};

// "cpu" line of /proc/stat: idle = idle + iowait; kernel = system + irq + softirq + steal + idle;
// user = user + nice. False when the line is missing or has fewer than four numbers.
bool ParseProcStat(const std::string& text, SCpuTimes& out);

// MemTotal and MemAvailable of /proc/meminfo in kB (MemFree + Buffers + Cached when
// MemAvailable is absent). False without MemTotal.
bool ParseMemInfo(const std::string& text, uint64_t& totalKb, uint64_t& availableKb);

struct SNetDevRow {
    std::string m_strName;
    uint64_t m_u64InOctets = 0;
    uint64_t m_u64OutOctets = 0;
};

// Interface rows of /proc/net/dev (received bytes = first number, sent bytes = ninth).
// Malformed rows are skipped; at most 4096 rows are taken.
std::vector<SNetDevRow> ParseNetDev(const std::string& text);

// The interface table: rows of netDev joined with <sysClassNet>/<name>/ifindex and .../speed.
// Interfaces without a readable index are left out; an unreadable or negative speed is 0.
// False when netDev cannot be read.
bool ReadNetInterfaces(const SStatsPaths& paths, std::vector<SNetIfSample>& out);

class CSystemStats {
public:
    explicit CSystemStats(SStatsPaths paths = SStatsPaths());

    // Takes the first CPU sample (done once when the header starts ticking).
    void StartCpu();

    // Each call takes a new sample, computes the level against the previous one and keeps the
    // new sample for the next call.
    int CpuLevel();
    int MemoryLevel();
    // The first successful call only stores the table and reports 0.
    int NetworkLevel();

private:
    SStatsPaths m_paths;
    SCpuTimes m_prevCpu;
    bool m_bHaveCpu = false;
    std::vector<SNetIfSample> m_prevNet;
    bool m_bFirstNet = true;
};
