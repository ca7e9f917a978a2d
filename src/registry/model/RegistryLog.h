#pragma once
// The application log as the registry's files use it. The application log itself lives with the
// main window; the device manager connects it here when it is created. Until then (and in tests)
// the lines go to the trace log only.

#include <QString>

using RegistryAppLogFn = int (*)(int iLevel, const QString& strText);

void SetRegistryAppLog(RegistryAppLogFn pfn);
// Writes the text to the trace log (PrintLog) and, when connected, to the application log.
void RegistryAppLog(int iLevel, const QString& strText);
