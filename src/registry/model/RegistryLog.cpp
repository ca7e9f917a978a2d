/*
 * Passes the registry's log hook and log lines straight through to the application log relay.
 */
#include "registry/model/RegistryLog.h"

#include "platform/os/AppLogRelay.h"

void SetRegistryAppLog(RegistryAppLogFn pfn)
{
    SetAppLogRelay(pfn);
}

void RegistryAppLog(int iLevel, const QString& strText)
{
    RelayAppLog(iLevel, strText);
}
