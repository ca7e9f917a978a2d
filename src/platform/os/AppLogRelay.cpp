/*
 * Sends each application-log line to PrintLog and, when a receiver is connected, to that receiver
 * as well.
 */
#include "platform/os/AppLogRelay.h"

#include "ZOVezovAza.h"

#include <atomic>

namespace {
// Atomic, so any thread can connect or disconnect the receiver.
std::atomic<AppLogRelayFn> g_pfnAppLog{nullptr};
}

void SetAppLogRelay(AppLogRelayFn pfn)
{
    g_pfnAppLog.store(pfn);
}

void RelayAppLog(int iLevel, const QString& strText)
{
    const QByteArray text = strText.toUtf8();
    PrintLog(iLevel, "%s", text.constData());
    if (AppLogRelayFn pfn = g_pfnAppLog.load())
        pfn(iLevel, strText);
}
