#pragma once
// Where the log library's lines go: one shared sink, opened on first use, replaceable at run time.

#include <cstddef>
#include <string>

// Writes one finished record ("[level] text"); the sink adds time, thread and line break.
void LogWriteRecord(const char* text, size_t len);

// Opens path (empty: the default place) as the log file; 0 ok, 1 fell back to stderr.
int LogOpenFile(const std::string& path);

// Path of the open log file; empty when logging to stderr.
std::string LogCurrentFile();

// Default place: $XDG_STATE_HOME/vantrel/log/vantrel.log, else ~/.local/state/vantrel/log/vantrel.log.
// Empty when neither variable nor the password database gives a home.
std::string LogDefaultFile();
