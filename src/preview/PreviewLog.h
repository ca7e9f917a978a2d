#pragma once
// The application log as the preview's windows use it. The application log itself lives with the
// main window, which connects it here; until then (and in tests) the lines go to the trace log only.

#include <QString>

using PreviewAppLogFn = int (*)(int iLevel, const QString& strText);

void SetPreviewAppLog(PreviewAppLogFn pfn);
// Writes the text to the trace log (PrintLog) and, when connected, to the application log.
void PreviewAppLog(int iLevel, const QString& strText);
