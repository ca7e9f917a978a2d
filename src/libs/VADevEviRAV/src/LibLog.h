#pragma once
// The library's own log lines, over the log library. Errors (1) and warnings (2) are always written;
// the level set by SDK_SetLogParam lets info (3), detail (4) and protocol trace (5..10) through.
namespace vadev {

enum LogLevel : int {
    LOG_ERROR = 1,
    LOG_WARN = 2,
    LOG_INFO = 3,
    LOG_DETAIL = 4,
    LOG_TRACE = 5,
};

void SetLogLevel(int iLevel);  // clamped to 0..10
int GetLogLevel();
bool LogEnabled(int iLevel);

// Writes "SDK <text>" at iLevel when the level lets it through.
void LibLog(int iLevel, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

}  // namespace vadev
