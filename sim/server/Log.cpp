/*
 * Sends each log line either to a sink a test installed or to stderr, stamped with local time to
 * the millisecond and a level name. One mutex guards the sink and serializes writes, so lines from
 * different threads never interleave. The level is atomic and is read without the lock. A sink
 * receives every line whatever the level, while stderr drops lines below the level.
 */
#include "server/Log.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace camsim {

namespace {

std::mutex s_mtx;
std::function<void(int, const std::string&)> s_fnSink;
std::atomic<int> s_iLevel{LOG_INFO};

const char* _level_name(int iLevel)
{
    switch (iLevel) {
    case LOG_DEBUG: return "debug";
    case LOG_INFO: return "info";
    case LOG_WARN: return "warn";
    default: return "error";
    }
}

}  // namespace

void SetLogLevel(int iLevel)
{
    s_iLevel = iLevel;
}

void SetLogSink(std::function<void(int, const std::string&)> fnSink)
{
    std::lock_guard<std::mutex> lock(s_mtx);
    s_fnSink = std::move(fnSink);
}

void LogLine(int iLevel, const std::string& strLine)
{
    std::lock_guard<std::mutex> lock(s_mtx);
    if (s_fnSink) {
        s_fnSink(iLevel, strLine);
        return;
    }
    if (iLevel < s_iLevel) {
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Millisecond part of the current second, e.g. an epoch time ending in 12.345 s gives 345.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tmLocal{};
    localtime_r(&t, &tmLocal);
    std::fprintf(stderr, "%02d:%02d:%02d.%03d %-5s %s\n", tmLocal.tm_hour, tmLocal.tm_min, tmLocal.tm_sec,
                 static_cast<int>(ms), _level_name(iLevel), strLine.c_str());
}

void Logf(int iLevel, const char* pszFormat, ...)
{
    // Below the level, formatting is skipped unless a sink wants every line. Messages longer than
    // 1023 bytes are cut off by vsnprintf.
    if (iLevel < s_iLevel) {
        std::lock_guard<std::mutex> lock(s_mtx);
        if (!s_fnSink) {
            return;
        }
    }
    char sz[1024];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    LogLine(iLevel, sz);
}

}  // namespace camsim
