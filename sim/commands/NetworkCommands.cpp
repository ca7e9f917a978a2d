// Wired network settings and ports. A new address or login port moves the camera once the answer
// has left: it listens at the new place (an address change also ends every connection, as the old
// address is gone).
#include "commands/CommandUtil.h"
#include "server/Log.h"
#include "wire/Text.h"

namespace camsim {

namespace {

bool _address_ok(std::string_view text, bool bMayBeEmpty)
{
    if (text.empty()) {
        return bMayBeEmpty;
    }
    uint32_t dw = 0;
    return ParseIpv4(std::string(text), dw);
}

}  // namespace

// Checks a static address for a camera of this process (loopback, not the network or broadcast
// address, not used by another camera) and reserves it. Returns 0 or the refusal.
int32_t CheckNewAddress(CSimCamera& cam, const std::string& strIp)
{
    uint32_t dw = 0;
    if (!ParseIpv4(strIp, dw)) {
        return wire::RESULT_BAD_REQUEST;
    }
    // This camera lives on the loopback network; it can not take an address elsewhere.
    if (!IsLoopback(dw) || (dw & 0xFFFFFF) == 0 || (dw & 0xFFFFFF) == 0xFFFFFF) {
        return wire::RESULT_REFUSED;
    }
    if (!cam.ClaimAddress(strIp)) {
        return wire::RESULT_BUSY;
    }
    return wire::RESULT_OK;
}

int32_t OnSetNetwork(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    NetworkSettings req{};
    if (!DecodeRequest(pData, nSize, req)) {
        return wire::RESULT_BAD_REQUEST;
    }
    std::string strOldIp;
    uint16_t uPort = 0;
    bool bMove = false;
    {
        CamLock lock(ctx.cam.Mutex());
        CCameraState& st = ctx.cam.StateLocked();
        strOldIp = st.strIp;
        uPort = st.uAppPort;
        std::string strNewIp = st.strIp;
        switch (req.iKind) {
        case WIRE_NET_KIND_STATIC: {
            const IpInfo& a = req.stAddress;
            strNewIp = std::string(wire::ReadText(a.szIp));
            if (!_address_ok(wire::ReadText(a.szMask), false) || !_address_ok(wire::ReadText(a.szGateway), false) ||
                !_address_ok(wire::ReadText(a.szDns1), true) || !_address_ok(wire::ReadText(a.szDns2), true)) {
                return wire::RESULT_BAD_REQUEST;
            }
            if (strNewIp != st.strIp) {
                if (const int32_t r = CheckNewAddress(ctx.cam, strNewIp)) {
                    return r;
                }
            }
            break;
        }
        case WIRE_NET_KIND_DHCP:
        case WIRE_NET_KIND_OTHER:
            // The loopback "DHCP server" hands out the address the camera has.
            break;
        default:
            return wire::RESULT_BAD_REQUEST;
        }
        st.stNetwork = req;
        st.strIp = strNewIp;
        wire::WriteText(st.stNetwork.stAddress.szIp, strNewIp);
        ctx.cam.SaveLocked();
        bMove = strNewIp != strOldIp;
        if (bMove) {
            Logf(LOG_INFO, "%s: moves from %s to %s", ctx.cam.Tag().c_str(), strOldIp.c_str(), strNewIp.c_str());
        }
    }
    if (bMove) {
        CSimCamera* pCam = &ctx.cam;
        ctx.fnAfterAnswer = [pCam, strOldIp, uPort] { pCam->RequestMove(strOldIp, uPort, true); };
    }
    return wire::RESULT_OK;
}

int32_t OnConfigPort(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    PortSettings req{};
    if (!DecodeRequest(pData, nSize, req) || (req.iKind != WIRE_PORT_KIND_STREAM && req.iKind != WIRE_PORT_KIND_APPLICATION)) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    CCameraState& st = ctx.cam.StateLocked();
    const bool bApp = req.iKind == WIRE_PORT_KIND_APPLICATION;
    if (req.iReading == 1) {
        PortSettings answer{};
        answer.iKind = req.iKind;
        answer.iReading = 1;
        answer.iPort = bApp ? (st.uAppPort != 0 ? st.uAppPort : ctx.cam.BoundPortLocked()) : st.uStreamPort;
        AnswerRecord(ctx, answer);
        return wire::RESULT_OK;
    }
    if (req.iReading != 0) {
        return wire::RESULT_BAD_REQUEST;
    }
    const bool bPortOk = bApp ? (req.iPort >= 1025 && req.iPort <= 65535)
                              : (req.iPort == 554 || (req.iPort >= 1025 && req.iPort <= 65535));
    if (!bPortOk) {
        return wire::RESULT_BAD_REQUEST;
    }
    PortSettings answer = req;
    AnswerRecord(ctx, answer);
    if (!bApp) {
        st.uStreamPort = static_cast<uint16_t>(req.iPort);
        ctx.cam.SaveLocked();
        return wire::RESULT_OK;
    }
    const uint16_t uOld = st.uAppPort;
    if (req.iPort == uOld || req.iPort == ctx.cam.BoundPortLocked()) {
        return wire::RESULT_OK;
    }
    st.uAppPort = static_cast<uint16_t>(req.iPort);
    ctx.cam.SaveLocked();
    Logf(LOG_INFO, "%s: login port %u -> %d", ctx.cam.Tag().c_str(), ctx.cam.BoundPortLocked(), req.iPort);
    // Connections made on the old port stay; new ones need the new port.
    CSimCamera* pCam = &ctx.cam;
    const std::string strIp = st.strIp;
    ctx.fnAfterAnswer = [pCam, strIp, uOld] { pCam->RequestMove(strIp, uOld, false); };
    return wire::RESULT_OK;
}

}  // namespace camsim
