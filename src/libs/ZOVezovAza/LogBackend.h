#pragma once
// Where the log library's lines go: one shared sink, opened on first use, replaceable at run time.

#include <cstddef>
#include <string>

// Writes one finished record ("[level] text"); the sink adds time, thread and line break. Records
// of level kLogFlushLevel and more severe (a smaller number) reach the file at once; the others
// within kLogFlushSeconds, at PrintLogFlush or at a normal exit.
void LogWriteRecord(int level, const char* text, size_t len);

constexpr int kLogFlushLevel = 2;     // warnings (2) and errors (1)
constexpr int kLogFlushSeconds = 1;

// Writes out every record written so far.
void LogFlush();

// Opens path (empty: the default place) as the log file; 0 ok, 1 fell back to stderr.
int LogOpenFile(const std::string& path);

// Path of the open log file; empty when logging to stderr.
std::string LogCurrentFile();

// Default place: $XDG_STATE_HOME/vantrel/log/vantrel.log, else ~/.local/state/vantrel/log/vantrel.log.
// Empty when neither variable nor the password database gives a home.
std::string LogDefaultFile();
