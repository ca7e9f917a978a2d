// LAN search answers and the login-less network and Wi-Fi settings. Requests carrying another
// camera's serial number get no answer at all: several cameras hear the same request.
#include "commands/LanCommands.h"

#include <algorithm>
#include <cstring>

#include "commands/CommandUtil.h"
#include "server/Log.h"
#include "wire/Messages.h"
#include "wire/RecordCodec.h"
#include "wire/Text.h"

namespace camsim {

namespace {

// Builds an answer header from the request's header and appends the frame to vecReplies. A frame
// that fails to encode is dropped, so that request gets no reply.
void _reply(const wire::CFrame& request, int32_t iResult, const std::vector<uint8_t>& vecPayload,
            std::vector<std::vector<uint8_t>>& vecReplies)
{
    std::vector<uint8_t> vec;
    if (wire::EncodeFrame(wire::MakeAnswerHeader(request.stHeader, iResult), vecPayload.data(), vecPayload.size(),
                          vec) == wire::WIRE_OK) {
        vecReplies.push_back(std::move(vec));
    }
}

// Turns dotted text into the number ParseIpv4 gives; text that does not parse becomes 0.
uint32_t _ip_of(std::string_view text)
{
    uint32_t dw = 0;
    return ParseIpv4(std::string(text), dw) ? dw : 0;
}

// Fills the search answer from the stored state. Both port fields carry uAppPort, or the bound
// port when uAppPort is 0. The recording flag is 1 only when a card is present and recording. With
// the bZeroMac fault the MAC is not copied and stays zero, as value-initialised.
LanSearchResult _search_result(CSimCamera& cam, const CCameraState& st, const CFaults& faults)
{
    LanSearchResult rec{};
    rec.iCameraId = static_cast<int32_t>(st.uCameraId);
    wire::WriteText(rec.szSerial, sizeof(rec.szSerial), st.strSerial, wire::TextFit::kFullWidth);
    rec.iNameEncoding = st.iNameEncoding;
    wire::WriteTextTruncated(rec.szName, st.strName);
    rec.byFlag72 = st.byFlag72;
    rec.byFlag73 = st.byFlag73;
    rec.byHasWifi = st.wifi.bPresent ? 1 : 0;
    wire::WriteText(rec.szIp, st.strIp);
    const uint16_t uPort = st.uAppPort != 0 ? st.uAppPort : cam.BoundPortLocked();
    rec.wPort = uPort;
    rec.wAltPort = uPort;
    rec.byHasSdCard = st.bSdCard ? 1 : 0;
    rec.bySdRecording = (st.bSdCard && st.bRecording) ? 1 : 0;
    wire::WriteTextTruncated(rec.szModel, cam.Model().pszModel);
    wire::WriteTextTruncated(rec.szVersion, st.strFirmware);
    if (!faults.bZeroMac) {
        std::memcpy(rec.abyMac, st.abyMac.data(), sizeof(rec.abyMac));
    }
    return rec;
}

bool _key_matches(const char (&szKey)[20], const CCameraState& st)
{
    // Compares the request's serial field with the stored serial. Every handler below returns
    // without a reply when this fails.
    return wire::ReadText(szKey) == st.strSerial;
}

// The answer is encoded under the lock and queued after the lock is released. With the
// bLanDuplicate fault the same frame is queued twice.
void _on_search(CSimCamera& cam, const wire::CFrame& req, std::vector<std::vector<uint8_t>>& vecReplies)
{
    std::vector<uint8_t> vec;
    bool bTwice = false;
    {
        CamLock lock(cam.Mutex());
        wire::EncodePayload(_search_result(cam, cam.StateLocked(), cam.FaultsLocked()), vec);
        bTwice = cam.FaultsLocked().bLanDuplicate;
    }
    _reply(req, wire::RESULT_OK, vec, vecReplies);
    if (bTwice) {
        _reply(req, wire::RESULT_OK, vec, vecReplies);
    }
}

// Answers the wired address as numbers: connection type 1 for DHCP, type 2 for static, and
// byStatic as the opposite flag. The serial is echoed from the request. Address texts that do not
// parse are sent as 0.
void _on_net_get(CSimCamera& cam, const wire::CFrame& req, std::vector<std::vector<uint8_t>>& vecReplies)
{
    LanNetworkInfo in{};
    if (!DecodeRequest(req.vecPayload.data(), req.vecPayload.size(), in)) {
        return;
    }
    std::vector<uint8_t> vec;
    {
        CamLock lock(cam.Mutex());
        const CCameraState& st = cam.StateLocked();
        if (!_key_matches(in.szSerial, st)) {
            return;
        }
        LanNetworkInfo out{};
        std::memcpy(out.szSerial, in.szSerial, sizeof(out.szSerial));
        const bool bDhcp = st.stNetwork.iKind == WIRE_NET_KIND_DHCP;
        out.iConnType = bDhcp ? 1 : 2;
        out.byStatic = bDhcp ? 0 : 1;
        const IpInfo& a = st.stNetwork.stAddress;
        out.dwIp = _ip_of(st.strIp);
        out.dwMask = _ip_of(wire::ReadText(a.szMask));
        out.dwGateway = _ip_of(wire::ReadText(a.szGateway));
        out.dwDns1 = _ip_of(wire::ReadText(a.szDns1));
        out.dwDns2 = _ip_of(wire::ReadText(a.szDns2));
        wire::EncodePayload(out, vec);
    }
    _reply(req, wire::RESULT_OK, vec, vecReplies);
}

// iConnType 1 switches to DHCP and keeps the stored addresses. iConnType 2 sets the static values,
// and any other value is refused. The reply is queued and RequestMove is called only after the
// lock is released.
void _on_net_set(CSimCamera& cam, const wire::CFrame& req, std::vector<std::vector<uint8_t>>& vecReplies)
{
    LanNetworkInfo in{};
    if (!DecodeRequest(req.vecPayload.data(), req.vecPayload.size(), in)) {
        return;
    }
    std::string strOldIp;
    uint16_t uPort = 0;
    bool bMove = false;
    int32_t iResult = wire::RESULT_OK;
    {
        CamLock lock(cam.Mutex());
        CCameraState& st = cam.StateLocked();
        if (!_key_matches(in.szSerial, st)) {
            return;
        }
        strOldIp = st.strIp;
        uPort = st.uAppPort;
        if (in.iConnType == 1) {
            st.stNetwork.iKind = WIRE_NET_KIND_DHCP;
        } else if (in.iConnType == 2) {
            const std::string strNewIp = FormatIpv4(in.dwIp);
            // CheckNewAddress is consulted only for a new address. If the address is unchanged,
            // the mask, gateway and DNS values still update and are saved, with no move.
            if (strNewIp != st.strIp) {
                iResult = CheckNewAddress(cam, strNewIp);
            }
            if (iResult == wire::RESULT_OK) {
                IpInfo& a = st.stNetwork.stAddress;
                st.stNetwork.iKind = WIRE_NET_KIND_STATIC;
                st.strIp = strNewIp;
                wire::WriteText(a.szIp, strNewIp);
                wire::WriteText(a.szMask, FormatIpv4(in.dwMask));
                wire::WriteText(a.szGateway, FormatIpv4(in.dwGateway));
                wire::WriteText(a.szDns1, FormatIpv4(in.dwDns1));
                wire::WriteText(a.szDns2, FormatIpv4(in.dwDns2));
                bMove = strNewIp != strOldIp;
            }
        } else {
            iResult = wire::RESULT_BAD_REQUEST;
        }
        if (iResult == wire::RESULT_OK) {
            cam.SaveLocked();
        }
    }
    _reply(req, iResult, {}, vecReplies);
    if (bMove) {
        Logf(LOG_INFO, "%s: moved by a LAN request from %s", cam.Tag().c_str(), strOldIp.c_str());
        // uPort is the application port as it was read before the change, passed together with the
        // old address.
        cam.RequestMove(strOldIp, uPort, true);
    }
}

// Reports the Wi-Fi state. Both byOne fields are set to 1 and the mode flags come from bDhcp. Link
// quality, link speed and the joined SSID are filled only when the adapter is present and enabled.
// Scanned access points are listed only when the adapter is present, up to WIRE_WIFI_AP_MAX of
// them.
void _on_wifi_get(CSimCamera& cam, const wire::CFrame& req, std::vector<std::vector<uint8_t>>& vecReplies)
{
    LanKey key{};
    if (!DecodeRequest(req.vecPayload.data(), req.vecPayload.size(), key)) {
        return;
    }
    std::vector<uint8_t> vec;
    {
        CamLock lock(cam.Mutex());
        const CCameraState& st = cam.StateLocked();
        if (!_key_matches(key.szSerial, st)) {
            return;
        }
        const CWifiState& w = st.wifi;
        WifiReply out{};
        std::memcpy(out.szSerial, key.szSerial, sizeof(out.szSerial));
        out.stAddress.byOne0 = 1;
        out.stAddress.byOne1 = 1;
        out.stAddress.byDhcp = w.bDhcp ? 1 : 0;
        out.stAddress.byStatic = w.bDhcp ? 0 : 1;
        out.stAddress.dwIp = w.dwIp;
        out.stAddress.dwMask = w.dwMask;
        out.stAddress.dwGateway = w.dwGateway;
        out.stAddress.dwDns1 = w.dwDns1;
        out.stAddress.dwDns2 = w.dwDns2;
        out.stWifi = w.stBlock;
        out.stWifi.byEnable = (w.bPresent && w.bEnabled) ? 1 : 0;
        out.stWifi.bySsidLength = static_cast<uint8_t>(std::min<size_t>(w.strSsid.size(), 32));
        // Cleared because stBlock, copied above, already holds an SSID; afterwards only strSsid's
        // bytes, cut to 32, remain.
        std::memset(out.stWifi.szSsid, 0, sizeof(out.stWifi.szSsid));
        std::memcpy(out.stWifi.szSsid, w.strSsid.data(), out.stWifi.bySsidLength);
        wire::WriteTextTruncated(out.stWifi.szKey, w.strKey);
        if (w.bPresent && w.bEnabled) {
            out.byLinkQuality = w.byLinkQuality;
            out.byLinkSpeed = w.byLinkSpeed;
            std::memcpy(out.szSsid, w.strSsid.data(), std::min(w.strSsid.size(), sizeof(out.szSsid)));
        }
        if (w.bPresent) {
            out.dwApCount = static_cast<uint32_t>(std::min<size_t>(w.vecAps.size(), WIRE_WIFI_AP_MAX));
            for (uint32_t i = 0; i < out.dwApCount; ++i) {
                const CWifiAp& ap = w.vecAps[i];
                WifiAccessPoint& e = out.astAp[i];
                e.byNameLength = static_cast<uint8_t>(std::min<size_t>(ap.strName.size(), 32));
                std::memcpy(e.szName, ap.strName.data(), e.byNameLength);
                e.byQuality = ap.byQuality;
            }
        }
        // An encode failure sends nothing at all, not even an error answer.
        if (wire::EncodePayload(out, vec) != wire::WIRE_OK) {
            return;
        }
    }
    _reply(req, wire::RESULT_OK, vec, vecReplies);
}

// Goes down three paths: an absent adapter answers RESULT_NOT_SUPPORTED, enable above 1 or an SSID
// length above 32 is refused, and an empty SSID with an empty address block only switches enable.
// Any other request replaces the SSID, the key, the block and all addresses.
void _on_wifi_set(CSimCamera& cam, const wire::CFrame& req, std::vector<std::vector<uint8_t>>& vecReplies)
{
    WifiSettingsRequest in{};
    if (!DecodeRequest(req.vecPayload.data(), req.vecPayload.size(), in)) {
        return;
    }
    int32_t iResult = wire::RESULT_OK;
    {
        CamLock lock(cam.Mutex());
        CCameraState& st = cam.StateLocked();
        if (!_key_matches(in.szSerial, st)) {
            return;
        }
        CWifiState& w = st.wifi;
        const WifiBlock& b = in.stWifi;
        const WifiAddressBlock& a = in.stAddress;
        // Counts as empty when both byOne flags, both mode flags and the IP are zero; mask,
        // gateway and DNS are not looked at.
        const bool bAddressEmpty = a.byOne0 == 0 && a.byOne1 == 0 && a.byDhcp == 0 && a.byStatic == 0 && a.dwIp == 0;
        if (!w.bPresent) {
            iResult = wire::RESULT_NOT_SUPPORTED;
        } else if (b.byEnable > 1 || b.bySsidLength > 32) {
            iResult = wire::RESULT_BAD_REQUEST;
        } else if (b.bySsidLength == 0 && bAddressEmpty) {
            // The enable box alone: switch, keep the network and the addresses.
            w.bEnabled = b.byEnable != 0;
        } else {
            w.bEnabled = b.byEnable != 0;
            w.strSsid.assign(b.szSsid, b.bySsidLength);
            w.strKey = std::string(wire::ReadText(b.szKey));
            w.stBlock = b;
            w.bDhcp = a.byDhcp != 0;
            w.dwIp = a.dwIp;
            w.dwMask = a.dwMask;
            w.dwGateway = a.dwGateway;
            w.dwDns1 = a.dwDns1;
            w.dwDns2 = a.dwDns2;
        }
        if (iResult == wire::RESULT_OK) {
            // Joined networks report the quality of their access point and a fixed link speed.
            w.byLinkQuality = 0;
            w.byLinkSpeed = 0;
            for (const CWifiAp& ap : w.vecAps) {
                if (w.bEnabled && !w.strSsid.empty() && ap.strName == w.strSsid) {
                    w.byLinkQuality = ap.byQuality;
                    w.byLinkSpeed = 27;
                }
            }
            cam.SaveLocked();
        }
    }
    _reply(req, iResult, {}, vecReplies);
}

}  // namespace

// Handles one UDP request. Answers and pushes are dropped without a reply. An unknown type gets
// RESULT_UNKNOWN_TYPE, and a known type that is not a UDP message, or whose payload fails its
// check, gets RESULT_BAD_REQUEST. Only then is a handler chosen. Depending on serial match and
// faults, a handler adds zero, one or two frames to vecReplies.
void HandleLanRequest(CSimCamera& cam, const wire::CFrame& request, std::vector<std::vector<uint8_t>>& vecReplies)
{
    const wire::CFrameHeader& h = request.stHeader;
    if (h.IsAnswer() || h.IsPush()) {
        return;
    }
    const wire::MessageInfo* pInfo = wire::FindMessage(h.uType);
    if (pInfo == nullptr) {
        _reply(request, wire::RESULT_UNKNOWN_TYPE, {}, vecReplies);
        return;
    }
    if (pInfo->eTransport != wire::Transport::kUdp ||
        pInfo->pfnCheckRequest(request.vecPayload.data(), request.vecPayload.size()) != wire::WIRE_OK) {
        _reply(request, wire::RESULT_BAD_REQUEST, {}, vecReplies);
        return;
    }
    switch (h.uType) {
    case wire::MSG_LAN_SEARCH: _on_search(cam, request, vecReplies); break;
    case wire::MSG_LAN_NET_GET: _on_net_get(cam, request, vecReplies); break;
    case wire::MSG_LAN_NET_SET: _on_net_set(cam, request, vecReplies); break;
    case wire::MSG_LAN_WIFI_GET: _on_wifi_get(cam, request, vecReplies); break;
    case wire::MSG_LAN_WIFI_SET: _on_wifi_set(cam, request, vecReplies); break;
    // A UDP type that is in the message table but has no case here is answered as unknown.
    default: _reply(request, wire::RESULT_UNKNOWN_TYPE, {}, vecReplies); break;
    }
}

}  // namespace camsim
