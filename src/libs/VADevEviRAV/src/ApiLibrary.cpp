// Library set-up, log level, login and logout.
#include "Calls.h"
#include "Library.h"
#include "Login.h"
#include "Speaker.h"
#include "VADevEviRAV.h"

using namespace vadev;

extern "C" int SDK_Init(SDK_DisConnectCallback pfnDisConnect, void* pUser)
{
    return Guarded("SDK_Init", SDK_ERR_INTERNAL, [&]() -> int {
        // Only registers the disconnect callback with the notifier; a null callback clears it, as
        // the log line records.
        CLibrary::Get().Notifier().SetCallback(pfnDisConnect, pUser);
        LibLog(LOG_INFO, "SDK_Init: disconnect callback %s", pfnDisConnect != nullptr ? "registered" : "cleared");
        return SDK_OK;
    });
}

extern "C" int SDK_SetReconnect(int nIntervalMs, int bEnable)
{
    return Guarded("SDK_SetReconnect", SDK_ERR_INTERNAL, [&]() -> int {
        CLibrary& lib = CLibrary::Get();
        // Both values are only stored; as the log line says, nothing here reconnects broken
        // logins.
        lib.m_iReconnectMs.store(nIntervalMs);
        lib.m_bReconnect.store(bEnable);
        LibLog(LOG_INFO, "SDK_SetReconnect(%d, %d) stored; broken logins are not reconnected by the library",
               nIntervalMs, bEnable);
        return SDK_OK;
    });
}

extern "C" int SDK_SetLogParam(int nLevel, int nMaxFileSize, int nReserved)
{
    return Guarded("SDK_SetLogParam", SDK_ERR_INTERNAL, [&]() -> int {
        SetLogLevel(nLevel);
        // Logs the level in effect after SetLogLevel next to the requested one. The file size and
        // reserved value are only logged.
        LibLog(LOG_INFO, "SDK_SetLogParam: level %d (asked %d, size %d, %d)", GetLogLevel(), nLevel, nMaxFileSize,
               nReserved);
        return SDK_OK;
    });
}

extern "C" int SDK_Cleanup(void)
{
    return Guarded("SDK_Cleanup", SDK_ERR_INTERNAL, [&]() -> int {
        CLibrary& lib = CLibrary::Get();
        // Every login is removed at once, then each is torn down in the SDK_LogoutCamera order:
        // notifier, media, close, callbacks. The exception is the speaker, which is silenced once
        // after the loop instead of per login.
        for (const auto& pConnection : lib.Logins().RemoveAll()) {
            lib.Notifier().Forget(*pConnection);
            pConnection->Media().Shutdown();
            pConnection->Close(true);
            pConnection->DetachCallbacks();
        }
        CSpeaker::Get().Silence();
        // The LAN login is ended too. Its result is ignored, so cleanup returns SDK_OK even when
        // there is no LAN login.
        lib.Lan().Logout();
        return SDK_OK;
    });
}

extern "C" int SDK_LoginCamera(const char* pszIp, int nPort, const char* pszUser, const char* pszPassword,
                               int nChannel, int nTimeoutMs, int /*nReserved*/)
{
    return Guarded("SDK_LoginCamera", SDK_ERR_INTERNAL, [&]() -> int {
        return LoginCamera(pszIp, nPort, pszUser, pszPassword, nChannel, nTimeoutMs);
    });
}

extern "C" int SDK_IsCameraLogined(int lLoginID)
{
    return Guarded("SDK_IsCameraLogined", 0, [&]() -> int {
        const auto pConnection = CLibrary::Get().Logins().Find(lLoginID);
        // Returns 1 only for a registered connection that is still alive. Unknown ids give 0, as
        // does Guarded's fallback.
        return pConnection && pConnection->IsAlive() ? 1 : 0;
    });
}

extern "C" int SDK_LogoutCamera(int lLoginID)
{
    return Guarded("SDK_LogoutCamera", SDK_ERR_INTERNAL, [&]() -> int {
        CLibrary& lib = CLibrary::Get();
        // The connection is removed from the registry before teardown, so a second logout of the
        // same id gets SDK_ERR_NO_LOGIN.
        const auto pConnection = lib.Logins().Remove(lLoginID);
        if (!pConnection) {
            LibLog(LOG_DETAIL, "SDK_LogoutCamera: login %d is not logged in", lLoginID);
            return SDK_ERR_NO_LOGIN;
        }
        lib.Notifier().Forget(*pConnection);
        // Streams first: their threads end (a local recording is finished) before the connection goes.
        pConnection->Media().Shutdown();
        // The speaker drops this login after its streams have stopped and before the connection
        // closes.
        CSpeaker::Get().Forget(lLoginID);
        pConnection->Close(true);
        pConnection->DetachCallbacks();
        // Logged after Close, so the state shown is the one the connection is left in.
        LibLog(LOG_INFO, "login %d %s:%u logged out (%s)", lLoginID, pConnection->Ip().c_str(), pConnection->Port(),
               StateName(pConnection->GetState()));
        return SDK_OK;
    });
}
