// LAN search and the login-less network and Wi-Fi settings.
#include <cstring>

#include "Calls.h"
#include "Library.h"
#include "VADevEviRAV.h"
#include "wire/Messages.h"

using namespace vadev;

namespace {

// Passes every result through unchanged. Its only side effect is a detail-level log line when
// there is no LAN login, the one failure singled out here.
int _lan_result(const char* pszCall, int iResult)
{
    if (iResult == SDK_ERR_NO_LOGIN) {
        LibLog(LOG_DETAIL, "%s: no LAN login", pszCall);
    }
    return iResult;
}

}  // namespace

extern "C" int SDK_LoginLAN(SDK_LanSearchCallback pfnResult, void* pUser, int /*nReserved1*/, int /*nReserved2*/)
{
    return Guarded("SDK_LoginLAN", SDK_ERR_INTERNAL, [&]() -> int {
        // The two reserved integers are ignored. The LAN login result is returned as is, without
        // going through _lan_result.
        return CLibrary::Get().Lan().Login(pfnResult, pUser);
    });
}

extern "C" int SDK_LogoutLAN(void)
{
    return Guarded("SDK_LogoutLAN", SDK_ERR_INTERNAL, [&]() -> int {
        return _lan_result("SDK_LogoutLAN", CLibrary::Get().Lan().Logout());
    });
}

// Search and LAN logout report a missing LAN login through _lan_result.
extern "C" int SDK_SendSearch(void)
{
    return Guarded("SDK_SendSearch", SDK_ERR_INTERNAL, [&]() -> int {
        return _lan_result("SDK_SendSearch", CLibrary::Get().Lan().SendSearch());
    });
}

extern "C" int SDK_CallbackGetNetParam(SDK_NetParamCallback pfnReply, void* pUser)
{
    return Guarded("SDK_CallbackGetNetParam", SDK_ERR_INTERNAL, [&]() -> int {
        // Only stores the callback and user pointer. It needs no LAN login and returns SDK_OK once
        // they are stored.
        CLibrary::Get().Lan().SetNetCallback(pfnReply, pUser);
        return SDK_OK;
    });
}

extern "C" int SDK_SetCallbackGetWifi(SDK_WifiCallback pfnReply, void* pUser)
{
    return Guarded("SDK_SetCallbackGetWifi", SDK_ERR_INTERNAL, [&]() -> int {
        // Same as the net-parameter callback: the pointers are stored and no LAN login is needed.
        CLibrary::Get().Lan().SetWifiCallback(pfnReply, pUser);
        return SDK_OK;
    });
}

extern "C" int SDK_GetNetWorkInfo_UnBlock(const LanNetworkInfo* pKey)
{
    return Guarded("SDK_GetNetWorkInfo_UnBlock", SDK_ERR_INTERNAL, [&]() -> int {
        if (pKey == nullptr) {
            // LAN calls have no login id, so the argument error is logged with 0.
            return ArgumentError("SDK_GetNetWorkInfo_UnBlock", 0, "null record");
        }
        return _lan_result("SDK_GetNetWorkInfo_UnBlock",
                           CLibrary::Get().Lan().SendKeyed(wire::MSG_LAN_NET_GET, wire::EncodeRecord(*pKey)));
    });
}

extern "C" int SDK_SetNetWorkInfo_UnBlock(const LanNetworkInfo* pInfo)
{
    return Guarded("SDK_SetNetWorkInfo_UnBlock", SDK_ERR_INTERNAL, [&]() -> int {
        if (pInfo == nullptr) {
            return ArgumentError("SDK_SetNetWorkInfo_UnBlock", 0, "null record");
        }
        // ForgetWatched runs before the set is sent, whether or not the send succeeds.
        CLibrary::Get().Logins().ForgetWatched(std::string(), 0, wire::WATCHED_NETWORK);
        return _lan_result("SDK_SetNetWorkInfo_UnBlock",
                           CLibrary::Get().Lan().SendKeyed(wire::MSG_LAN_NET_SET, wire::EncodeRecord(*pInfo)));
    });
}

extern "C" int SDK_GetWifi_UnBlock(const WifiReply* pKey)
{
    return Guarded("SDK_GetWifi_UnBlock", SDK_ERR_INTERNAL, [&]() -> int {
        if (pKey == nullptr) {
            return ArgumentError("SDK_GetWifi_UnBlock", 0, "null buffer");
        }
        // Only the serial is taken from the caller's WifiReply, copied into a zeroed LanKey. The
        // static_assert keeps both serial fields the same size, so the fixed-size memcpy matches
        // on both sides.
        LanKey stKey{};
        static_assert(sizeof(stKey.szSerial) == sizeof(pKey->szSerial));
        std::memcpy(stKey.szSerial, pKey->szSerial, sizeof(stKey.szSerial));
        return _lan_result("SDK_GetWifi_UnBlock",
                           CLibrary::Get().Lan().SendKeyed(wire::MSG_LAN_WIFI_GET, wire::EncodeRecord(stKey)));
    });
}

extern "C" int SDK_SetWifi_UnBlock(const WifiSettingsRequest* pRequest)
{
    return Guarded("SDK_SetWifi_UnBlock", SDK_ERR_INTERNAL, [&]() -> int {
        // A null request returns before the watched value is touched.
        if (pRequest == nullptr) {
            return ArgumentError("SDK_SetWifi_UnBlock", 0, "null request");
        }
        // As with the network set, WATCHED_NETWORK is forgotten first.
        CLibrary::Get().Logins().ForgetWatched(std::string(), 0, wire::WATCHED_NETWORK);
        return _lan_result("SDK_SetWifi_UnBlock",
                           CLibrary::Get().Lan().SendKeyed(wire::MSG_LAN_WIFI_SET, wire::EncodeRecord(*pRequest)));
    });
}
