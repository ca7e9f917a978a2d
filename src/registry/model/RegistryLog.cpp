#include "registry/model/RegistryLog.h"

#include "ZOVezovAza.h"

#include <atomic>

namespace {
std::atomic<RegistryAppLogFn> g_pfnAppLog{nullptr};
}

void SetRegistryAppLog(RegistryAppLogFn pfn)
{
    g_pfnAppLog.store(pfn);
}

void RegistryAppLog(int iLevel, const QString& strText)
{
    const QByteArray text = strText.toUtf8();
    PrintLog(iLevel, "%s", text.constData());
    if (RegistryAppLogFn pfn = g_pfnAppLog.load())
        pfn(iLevel, strText);
}
