// Encoder streams, audio, clock, name, RTMP targets, PTZ transport, reboot and factory reset.
#include <cstring>

#include "commands/CommandUtil.h"
#include "model/StreamCaps.h"
#include "model/WallClock.h"
#include "server/Log.h"
#include "server/Session.h"
#include "wire/Text.h"

namespace camsim {

// Reads or writes one encoder stream. The index is checked against the stored list before the
// operation is looked at, so even a read of an index past the list is refused. A write goes
// through ApplyStreamWrite for the camera's model. The applied result, not the request, is stored,
// saved and sent back.
int32_t OnConfigStream(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    StreamConfigRequest req{};
    if (!DecodeRequest(pData, nSize, req)) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    CCameraState& st = ctx.cam.StateLocked();
    const int32_t iStream = req.stSettings.iStream;
    if (iStream < 0 || static_cast<size_t>(iStream) >= st.vecStreams.size()) {
        return wire::RESULT_BAD_REQUEST;
    }
    if (req.iOperation == WIRE_OP_READ) {
        AnswerRecord(ctx, st.vecStreams[static_cast<size_t>(iStream)]);
        return wire::RESULT_OK;
    }
    if (req.iOperation != WIRE_OP_WRITE) {
        return wire::RESULT_BAD_REQUEST;
    }
    StreamSettings applied{};
    if (!ApplyStreamWrite(ctx.cam.Model(), req.stSettings, applied)) {
        return wire::RESULT_BAD_REQUEST;
    }
    st.vecStreams[static_cast<size_t>(iStream)] = applied;
    ctx.cam.SaveLocked();
    AnswerRecord(ctx, applied);
    return wire::RESULT_OK;
}

// A write is checked against the model first. It is then stored with iOperation and iReserved
// zeroed, so the stored record keeps no request-only fields. After that a write falls through to
// the same answer a read gets: the stored settings with the caller's operation echoed back. Any
// operation other than read or write is refused before anything changes.
int32_t OnConfigAudio(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    AudioSettings req{};
    if (!DecodeRequest(pData, nSize, req)) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    CCameraState& st = ctx.cam.StateLocked();
    if (req.iOperation == WIRE_OP_WRITE) {
        if (!CheckAudioWrite(ctx.cam.Model(), req)) {
            return wire::RESULT_BAD_REQUEST;
        }
        st.stAudio = req;
        st.stAudio.iOperation = 0;
        st.stAudio.iReserved = 0;
        ctx.cam.SaveLocked();
    } else if (req.iOperation != WIRE_OP_READ) {
        return wire::RESULT_BAD_REQUEST;
    }
    AudioSettings answer = st.stAudio;
    answer.iOperation = req.iOperation;
    AnswerRecord(ctx, answer);
    return wire::RESULT_OK;
}

// Serves three time items: the clock, the date display and NTP. A write checks and changes only
// the fields of its own item. The answer starts from a zeroed record and fills only the fields of
// the requested item.
int32_t OnConfigTime(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    TimeSettings req{};
    if (!DecodeRequest(pData, nSize, req) || (req.iOperation != WIRE_OP_READ && req.iOperation != WIRE_OP_WRITE)) {
        return wire::RESULT_BAD_REQUEST;
    }
    const bool bWrite = req.iOperation == WIRE_OP_WRITE;
    CamLock lock(ctx.cam.Mutex());
    CCameraState& st = ctx.cam.StateLocked();
    switch (req.iItem) {
    case WIRE_TIME_ITEM_CLOCK:
        if (bWrite) {
            CWallTime t;
            if (!FromBcd(req.iDateBcd, req.iTimeBcd, t)) {
                return wire::RESULT_BAD_REQUEST;
            }
            ctx.cam.SetWallClockLocked(Compose(t));
        }
        break;
    case WIRE_TIME_ITEM_DISPLAY:
        if (bWrite) {
            // The date format is accepted in 0..5 and the show-time flag in 0 or 1, both ends
            // included.
            if (req.iDateFormat < 0 || req.iDateFormat > 5 || req.iShowTime < 0 || req.iShowTime > 1) {
                return wire::RESULT_BAD_REQUEST;
            }
            st.iDateFormat = req.iDateFormat;
            st.iShowTime = req.iShowTime;
        }
        break;
    case WIRE_TIME_ITEM_NTP:
        if (bWrite) {
            const std::string_view server = wire::ReadText(req.szNtpServer);
            // The zone is accepted in -720..840. The server name is refused above 31 bytes, once
            // ReadText has cut it at the field's end.
            if (req.iNtpEnable < 0 || req.iNtpEnable > 1 || req.iTimeZone < -720 || req.iTimeZone > 840 ||
                server.size() > 31) {
                return wire::RESULT_BAD_REQUEST;
            }
            st.bNtp = req.iNtpEnable != 0;
            st.iTimeZone = req.iTimeZone;
            st.strNtpServer = std::string(server);
            if (st.bNtp) {
                // The time server is "reached" at once: the clock becomes UTC in the camera's zone.
                const int64_t llUtc = ctx.cam.WallNowLocked() - st.llClockOffset;
                // Example: with llClockOffset 3600 and a new zone of 480, the clock is set to now
                // - 3600 + 480 * 60, that is now + 25200. When NTP is disabled, the clock is left
                // as it is.
                ctx.cam.SetWallClockLocked(llUtc + int64_t(st.iTimeZone) * 60);
            }
        }
        break;
    default:
        return wire::RESULT_BAD_REQUEST;
    }
    // One save covers all three items. A read saves nothing.
    if (bWrite) {
        ctx.cam.SaveLocked();
    }
    TimeSettings answer{};
    answer.iItem = req.iItem;
    answer.iOperation = req.iOperation;
    // The clock is read after any write above, so a clock write answers with the time it has just
    // set.
    const CWallTime now = BreakDown(ctx.cam.WallNowLocked());
    switch (req.iItem) {
    case WIRE_TIME_ITEM_CLOCK:
        answer.iTimeBcd = ToBcdTime(now);
        answer.iDateBcd = ToBcdDate(now);
        break;
    case WIRE_TIME_ITEM_DISPLAY:
        answer.iDateFormat = st.iDateFormat;
        answer.iShowTime = st.iShowTime;
        break;
    // Only the NTP item reaches this branch: any other unknown item has already been refused in
    // the first switch.
    default:
        answer.iNtpEnable = st.bNtp ? 1 : 0;
        answer.iTimeZone = st.iTimeZone;
        wire::WriteText(answer.szNtpServer, st.strNtpServer);
        break;
    }
    AnswerRecord(ctx, answer);
    return wire::RESULT_OK;
}

int32_t OnSetCameraName(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    DeviceName req{};
    if (!DecodeRequest(pData, nSize, req)) {
        return wire::RESULT_BAD_REQUEST;
    }
    const std::string_view name = wire::ReadText(req.szName);
    // The name must fit the 40-byte field every login reads it into.
    if (name.empty() || name.size() > 39) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    // The name is stored and saved, but no answer payload is set; the caller gets the result word
    // alone.
    ctx.cam.StateLocked().strName = std::string(name);
    ctx.cam.SaveLocked();
    return wire::RESULT_OK;
}

// ---- RTMP

namespace {

// True when the URL is longer than the short record allows. Such targets are shown through the
// marker and are kept intact by the short set.
bool _long_url(const std::string& strUrl)
{
    return strUrl.size() > WIRE_RTMP_URL_MAX;
}

// Builds the answer for two adjacent targets, starting at nFirst: 0 gives targets 0 and 1, and 2
// gives targets 2 and 3. byUrlLength counts the text plus its terminator, or 0 for an empty URL.
// For example, a 20-byte URL reports 21.
RtmpSettings _rtmp_pair(const CCameraState& st, size_t nFirst)
{
    RtmpSettings rec{};
    for (size_t i = 0; i < 2; ++i) {
        const CRtmpTarget& t = st.astRtmp[nFirst + i];
        RtmpEntry& e = rec.astEntry[i];
        e.byEnable = t.bEnable ? 1 : 0;
        e.byStream = static_cast<uint8_t>(t.iStream);
        // A long URL lives in the extended record; the short entry shows the marker.
        const std::string strShown = _long_url(t.strUrl) ? std::string(WIRE_RTMP_EX_MARKER) : t.strUrl;
        wire::WriteText(e.szUrl, sizeof(e.szUrl), strShown, wire::TextFit::kFullWidth);
        e.byUrlLength = static_cast<uint8_t>(strShown.empty() ? 0 : strShown.size() + 1);
    }
    return rec;
}

// Both entries are validated before the lock is taken, so a bad second entry also leaves the first
// unchanged. Enable must be 0 or 1 and the stream must be 1..4.
int32_t _rtmp_store(CCommandContext& ctx, const uint8_t* pData, size_t nSize, size_t nFirst)
{
    RtmpSettings req{};
    if (!DecodeRequest(pData, nSize, req)) {
        return wire::RESULT_BAD_REQUEST;
    }
    for (const RtmpEntry& e : req.astEntry) {
        if (e.byEnable > 1 || e.byStream < 1 || e.byStream > 4) {
            return wire::RESULT_BAD_REQUEST;
        }
    }
    CamLock lock(ctx.cam.Mutex());
    CCameraState& st = ctx.cam.StateLocked();
    for (size_t i = 0; i < 2; ++i) {
        const RtmpEntry& e = req.astEntry[i];
        CRtmpTarget& t = st.astRtmp[nFirst + i];
        t.bEnable = e.byEnable != 0;
        t.iStream = e.byStream;
        const std::string_view url = wire::ReadText(e.szUrl, sizeof(e.szUrl));
        // The marker keeps the long URL stored with the extended record.
        if (url != WIRE_RTMP_EX_MARKER) {
            t.strUrl = std::string(url);
        }
    }
    ctx.cam.SaveLocked();
    return wire::RESULT_OK;
}

}  // namespace

int32_t OnRtmpGet(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    AnswerRecord(ctx, _rtmp_pair(ctx.cam.StateLocked(), 0));
    return wire::RESULT_OK;
}

int32_t OnRtmpGetEx(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    AnswerRecord(ctx, _rtmp_pair(ctx.cam.StateLocked(), 2));
    return wire::RESULT_OK;
}

// The short set writes targets 0 and 1 and the extended set writes targets 2 and 3, matching the
// two reads above.
int32_t OnRtmpSet(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    return _rtmp_store(ctx, pData, nSize, 0);
}

int32_t OnRtmpSetEx(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    return _rtmp_store(ctx, pData, nSize, 2);
}

// Reads or writes one of four targets chosen by the 1-based iTarget, so iTarget 1 is astRtmp[0].
// On a write the URL is read from szUrl with the limit iUrlLength, up to WIRE_RTMP_EX_URL_MAX. The
// answer reports the stored URL's full length but copies no more bytes than szUrl holds.
int32_t OnRtmpCtrlEx(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    RtmpExSettings req{};
    if (!DecodeRequest(pData, nSize, req) || req.iTarget < 1 || req.iTarget > 4) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    CRtmpTarget& t = ctx.cam.StateLocked().astRtmp[static_cast<size_t>(req.iTarget - 1)];
    if (req.iOperation == WIRE_OP_WRITE) {
        if (req.iEnable < 0 || req.iEnable > 1 || req.iStream < 1 || req.iStream > 4 || req.iUrlLength < 0 ||
            req.iUrlLength > WIRE_RTMP_EX_URL_MAX) {
            return wire::RESULT_BAD_REQUEST;
        }
        const std::string_view url =
            wire::ReadText(req.szUrl, static_cast<size_t>(req.iUrlLength));
        t.bEnable = req.iEnable != 0;
        t.iStream = req.iStream;
        t.strUrl = std::string(url);
        ctx.cam.SaveLocked();
    } else if (req.iOperation != WIRE_OP_READ) {
        return wire::RESULT_BAD_REQUEST;
    }
    RtmpExSettings answer{};
    answer.iOperation = req.iOperation;
    answer.iTarget = req.iTarget;
    answer.iStream = t.iStream;
    answer.iEnable = t.bEnable ? 1 : 0;
    answer.iUrlLength = static_cast<int32_t>(t.strUrl.size());
    std::memcpy(answer.szUrl, t.strUrl.data(), std::min(t.strUrl.size(), sizeof(answer.szUrl)));
    AnswerRecord(ctx, answer);
    return wire::RESULT_OK;
}

int32_t OnConfigPtzTrans(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    PtzTransSettings req{};
    if (!DecodeRequest(pData, nSize, req)) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    PtzTransSettings& stored = ctx.cam.StateLocked().stPtzTrans;
    if (req.iOperation == WIRE_OP_WRITE) {
        // A disabled transport may carry peer port 0; an enabled one needs a port of 1..65535.
        const int32_t iMinPort = req.iEnable ? 1 : 0;
        if (req.iEnable < 0 || req.iEnable > 1 || req.iProtocol < 0 || req.iProtocol > 1 || req.iRole < 0 ||
            req.iRole > 1 || req.iPeerPort < iMinPort || req.iPeerPort > 65535) {
            return wire::RESULT_BAD_REQUEST;
        }
        // The whole request is stored, minus its request-only fields; the answer then echoes the
        // caller's operation.
        stored = req;
        stored.iOperation = 0;
        stored.iReserved = 0;
        ctx.cam.SaveLocked();
    } else if (req.iOperation != WIRE_OP_READ) {
        return wire::RESULT_BAD_REQUEST;
    }
    PtzTransSettings answer = stored;
    answer.iOperation = req.iOperation;
    AnswerRecord(ctx, answer);
    return wire::RESULT_OK;
}

// ---- Reboot and factory reset

int32_t OnReboot(CCommandContext& ctx, const uint8_t*, size_t)
{
    {
        // Both reboot and reset are refused with RESULT_UPGRADING while an upgrade is writing. The
        // lock is released before logging and before scheduling.
        CamLock lock(ctx.cam.Mutex());
        if (ctx.cam.RuntimeLocked().upgrade.bWriting) {
            return wire::RESULT_UPGRADING;
        }
    }
    Logf(LOG_INFO, "%s: reboot asked by %s", ctx.cam.Tag().c_str(), ctx.session.Peer().c_str());
    CSimCamera* pCam = &ctx.cam;
    // The reboot is left to fnAfterAnswer so that the OK answer is sent before RequestReboot runs.
    // The lambda captures the camera's address, not the context.
    ctx.fnAfterAnswer = [pCam] { pCam->RequestReboot(); };
    return wire::RESULT_OK;
}

int32_t OnFactoryReset(CCommandContext& ctx, const uint8_t*, size_t)
{
    {
        CamLock lock(ctx.cam.Mutex());
        if (ctx.cam.RuntimeLocked().upgrade.bWriting) {
            return wire::RESULT_UPGRADING;
        }
        CCameraState& st = ctx.cam.StateLocked();
        const std::string strOldIp = st.strIp;
        // ApplyFactorySettings may change strIp, so the old address is kept both for the
        // comparison and for the fallback.
        ApplyFactorySettings(st, ctx.cam.WallNowLocked());
        // Back to the camera's first address, unless another camera has moved there meanwhile.
        if (st.strIp != strOldIp && !ctx.cam.ClaimAddress(st.strIp)) {
            Logf(LOG_WARN, "%s: factory address %s is taken, keeps %s", ctx.cam.Tag().c_str(), st.strIp.c_str(),
                 strOldIp.c_str());
            st.strIp = strOldIp;
            wire::WriteText(st.stNetwork.stAddress.szIp, strOldIp);
        }
        ctx.cam.SaveLocked();
    }
    Logf(LOG_INFO, "%s: factory settings restored, rebooting", ctx.cam.Tag().c_str());
    CSimCamera* pCam = &ctx.cam;
    ctx.fnAfterAnswer = [pCam] { pCam->RequestReboot(); };
    return wire::RESULT_OK;
}

}  // namespace camsim
