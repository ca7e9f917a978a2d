// Identity and the reads every login makes: id, type, name, serial, model, versions, SD flags, the
// capability document and the network record. The fixed part of the identity also goes out with the
// login answer (LOGIN_PROOF_ID).
#include "commands/CommandUtil.h"
#include "model/Capability.h"
#include "model/StreamCaps.h"
#include "wire/Text.h"

namespace camsim {

namespace {

// Cuts str with TruncateUtf8 at nMax and encodes it as the answer text. Success answers RESULT_OK
// and an encode failure answers RESULT_REFUSED.
int32_t _text(CCommandContext& ctx, const std::string& str, size_t nMax)
{
    return wire::EncodeText(wire::TruncateUtf8(str, nMax), nMax, ctx.vecAnswer) == wire::WIRE_OK
               ? wire::RESULT_OK
               : wire::RESULT_REFUSED;
}

std::string _identity_text(const std::string& str)
{
    // Uses the same limit as the serial and version reads, so the login answer and those reads
    // give the same text for the same state.
    return std::string(wire::TruncateUtf8(str, wire::kMaxIdentityBytes));
}

}  // namespace

// The model's fields are read without the lock. Only the stored state, meaning id, serial,
// firmware and ISP, is read under the camera mutex.
wire::LoginIdentity FixedIdentity(CSimCamera& cam)
{
    wire::LoginIdentity identity;
    identity.iTypeCode = cam.Model().iTypeCode;
    identity.strModel = _identity_text(cam.Model().pszModel);
    CamLock lock(cam.Mutex());
    const CCameraState& st = cam.StateLocked();
    identity.iCameraId = static_cast<int32_t>(st.uCameraId);
    identity.strSerial = _identity_text(st.strSerial);
    identity.strFirmware = _identity_text(st.strFirmware);
    identity.strIsp = _identity_text(st.strIsp);
    return identity;
}

int32_t OnGetCameraId(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    wire::EncodeI32(static_cast<int32_t>(ctx.cam.StateLocked().uCameraId), ctx.vecAnswer);
    return wire::RESULT_OK;
}

int32_t OnGetCameraType(CCommandContext& ctx, const uint8_t*, size_t)
{
    // The type code and the model text come from Model() and take no lock. The other reads lock
    // because they read stored state.
    wire::EncodeI32(ctx.cam.Model().iTypeCode, ctx.vecAnswer);
    return wire::RESULT_OK;
}

int32_t OnGetCameraName(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    // The name is read through WatchedValuesOf instead of straight from strName. The SD flags and
    // the network record are read the same way below.
    return _text(ctx, WatchedValuesOf(ctx.cam.StateLocked()).strName, wire::kMaxNameBytes);
}

int32_t OnGetCameraSn(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    return _text(ctx, ctx.cam.StateLocked().strSerial, wire::kMaxIdentityBytes);
}

int32_t OnGetCameraModel(CCommandContext& ctx, const uint8_t*, size_t)
{
    return _text(ctx, ctx.cam.Model().pszModel, wire::kMaxIdentityBytes);
}

int32_t OnGetFirmwareVersion(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    return _text(ctx, ctx.cam.StateLocked().strFirmware, wire::kMaxIdentityBytes);
}

int32_t OnGetIspVersion(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    return _text(ctx, ctx.cam.StateLocked().strIsp, wire::kMaxIdentityBytes);
}

int32_t OnGetSdFlags(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    AnswerRecord(ctx, WatchedValuesOf(ctx.cam.StateLocked()).sdFlags);
    return wire::RESULT_OK;
}

int32_t OnGetCapability(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    CapabilityRequest req{};
    if (!DecodeRequest(pData, nSize, req)) {
        return wire::RESULT_BAD_REQUEST;
    }
    // The fault setting chooses the capability variant; kNone answers RESULT_NOT_SUPPORTED. Any
    // non-zero iLanguage is passed on as true. The document is built after the lock is released,
    // and it is refused when EncodeText fails with kMaxCapabilityBytes as the limit.
    ECapVariant eVariant = ECapVariant::kNormal;
    {
        CamLock lock(ctx.cam.Mutex());
        eVariant = ctx.cam.FaultsLocked().eCapability;
    }
    if (eVariant == ECapVariant::kNone) {
        return wire::RESULT_NOT_SUPPORTED;
    }
    const std::string strXml = BuildCapability(ctx.cam.Model(), req.iLanguage != 0, eVariant);
    return wire::EncodeText(strXml, wire::kMaxCapabilityBytes, ctx.vecAnswer) == wire::WIRE_OK ? wire::RESULT_OK
                                                                                               : wire::RESULT_REFUSED;
}

int32_t OnGetNetwork(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    AnswerRecord(ctx, WatchedValuesOf(ctx.cam.StateLocked()).network);
    return wire::RESULT_OK;
}

int32_t OnGetIpInfo(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    int32_t iInterface = 0;
    // The interface must be 0 or 1. Both are answered from the same stored record.
    if (wire::DecodeI32(pData, nSize, iInterface) != wire::WIRE_OK || iInterface < 0 || iInterface > 1) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    const CCameraState& st = ctx.cam.StateLocked();
    // What the interface uses now; with DHCP the loopback "server" hands out its usual lease.
    IpInfo info = st.stNetwork.stAddress;
    // Under DHCP the stored address fields are replaced by fixed values. In every case the IP is
    // the camera's current strIp.
    if (st.stNetwork.iKind == WIRE_NET_KIND_DHCP) {
        info = IpInfo{};
        wire::WriteText(info.szMask, "255.0.0.0");
        wire::WriteText(info.szGateway, "127.0.0.1");
        wire::WriteText(info.szDns1, "127.0.0.1");
        wire::WriteText(info.szDns2, "0.0.0.0");
    }
    wire::WriteText(info.szIp, st.strIp);
    AnswerRecord(ctx, info);
    return wire::RESULT_OK;
}

}  // namespace camsim
