#pragma once
#include <functional>
#include <string>

// The simulator's log: one line per event on stderr (or a sink a test installs). Thread-safe.
namespace camsim {

enum ELogLevel : int { LOG_DEBUG = 0, LOG_INFO = 1, LOG_WARN = 2, LOG_ERROR = 3 };

void SetLogLevel(int iLevel);
// Replaces stderr as the log's destination; an empty function restores stderr.
void SetLogSink(std::function<void(int iLevel, const std::string& strLine)> fnSink);

void LogLine(int iLevel, const std::string& strLine);
// printf-style.
void Logf(int iLevel, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

}  // namespace camsim
