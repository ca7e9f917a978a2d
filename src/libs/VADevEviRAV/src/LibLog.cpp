/*
 * Keeps the library's log threshold in one relaxed atomic and formats each accepted line into a
 * fixed 2048-byte buffer before handing it to PrintLog with an "SDK " prefix.
 */
#include "LibLog.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "ZOVezovAza.h"

namespace vadev {

namespace {
constexpr int kMinLevel = 0;
constexpr int kMaxLevel = 10;
constexpr int kAlwaysWritten = LOG_WARN;
std::atomic<int> g_iLevel{0};
}  // namespace

void SetLogLevel(int iLevel)
{
    g_iLevel.store(std::clamp(iLevel, kMinLevel, kMaxLevel), std::memory_order_relaxed);
}

int GetLogLevel()
{
    return g_iLevel.load(std::memory_order_relaxed);
}

bool LogEnabled(int iLevel)
{
    // Errors and warnings always pass: at level 0 the bar is max(0, 2) = 2, so LOG_WARN passes and
    // LOG_INFO does not; at level 5 levels 1 through 5 pass.
    return iLevel <= std::max(GetLogLevel(), kAlwaysWritten);
}

void LibLog(int iLevel, const char* pszFormat, ...)
{
    if (!LogEnabled(iLevel) || pszFormat == nullptr) {
        return;
    }
    char szText[2048];
    va_list args;
    va_start(args, pszFormat);
    // Text longer than 2047 bytes is cut off; n is the full length it would have had, so only a
    // negative n means the format failed.
    const int n = std::vsnprintf(szText, sizeof(szText), pszFormat, args);
    va_end(args);
    if (n < 0) {
        PrintLog(iLevel, "SDK (log format error)");
        return;
    }
    PrintLog(iLevel, "SDK %s", szText);
}

}  // namespace vadev
