#pragma once
// The application log as the libraries below the main window use it (the device registry, the
// preview). The application log itself lives with the main window, which connects it here; until
// then (and in tests) the lines go to the trace log only.

#include <QString>

using AppLogRelayFn = int (*)(int iLevel, const QString& strText);

// Connects the application log (null disconnects it). Any thread.
void SetAppLogRelay(AppLogRelayFn pfn);
// Writes the text to the trace log (PrintLog) and, when connected, to the application log.
void RelayAppLog(int iLevel, const QString& strText);
