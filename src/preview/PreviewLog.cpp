/*
 * Writes preview log lines to the trace log and forwards them to an optional registered
 * application-log function.
 */
#include "preview/PreviewLog.h"

#include "ZOVezovAza.h"

#include <atomic>

namespace {
std::atomic<PreviewAppLogFn> g_pfnAppLog{nullptr};
}

void SetPreviewAppLog(PreviewAppLogFn pfn)
{
    g_pfnAppLog.store(pfn);
}

void PreviewAppLog(int iLevel, const QString& strText)
{
    const QByteArray text = strText.toUtf8();
    PrintLog(iLevel, "%s", text.constData());
    if (PreviewAppLogFn pfn = g_pfnAppLog.load())
        pfn(iLevel, strText);
}
