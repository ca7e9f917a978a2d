// Tracking control (parameter mode, the parameter and code blocks, direct messages) and the overlay.
#include <cstring>

#include "commands/CommandUtil.h"
#include "model/Tracking.h"
#include "server/Session.h"
#include "wire/RecordCodec.h"

namespace camsim {

namespace {

// Builds a zeroed parameter response with status 0. Every ETC command starts its answer from it
// and fills only the fields it uses.
EtcParamResponse _response()
{
    EtcParamResponse rec{};
    rec.iStatus = 0;
    return rec;
}

}  // namespace

int32_t OnEtcControl(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    EtcControlRequest req{};
    if (!DecodeRequest(pData, nSize, req)) {
        return wire::RESULT_BAD_REQUEST;
    }
    // A camera with role ROLE_NONE has no tracking, so every ETC command is refused as not
    // supported before the camera lock is taken.
    const int iRole = ctx.cam.Role();
    if (iRole == ROLE_NONE) {
        return wire::RESULT_NOT_SUPPORTED;
    }
    const EtcParamRequest& r = req.stRequest;
    EtcParamResponse answer = _response();
    // bProbe asks for a director probe once the lock is released. bProbeForce is set only when the
    // parameter blocks were written.
    bool bProbe = false;
    bool bProbeForce = false;
    {
        CamLock lock(ctx.cam.Mutex());
        CCameraState& st = ctx.cam.StateLocked();
        CTrackingRuntime& rt = ctx.cam.RuntimeLocked().tracking;
        switch (req.iCommand) {
        case WIRE_ETC_START:
            rt.bParamMode = true;
            break;
        case WIRE_ETC_COMPLETE:
            rt.bParamMode = false;
            break;
        case WIRE_ETC_GET_INFO: {
            // The announced lengths are the struct sizes, while the buffers receive the encoded
            // records at their encoded size.
            answer.iFirstLength = sizeof(EtcParamBlock);
            answer.iSecondLength = sizeof(EtcCodeBlock);
            const std::vector<uint8_t> vecBlock = wire::EncodeRecord(st.stBlock);
            const std::vector<uint8_t> vecCodes = wire::EncodeRecord(st.stCodes);
            std::memcpy(answer.abyFirst, vecBlock.data(), vecBlock.size());
            std::memcpy(answer.abySecond, vecCodes.data(), vecCodes.size());
            break;
        }
        case WIRE_ETC_SET: {
            // The block always; the code block only when sent (batch writes send the block alone).
            if (r.iFirstLength != static_cast<int32_t>(sizeof(EtcParamBlock)) ||
                (r.iSecondLength != 0 && r.iSecondLength != static_cast<int32_t>(sizeof(EtcCodeBlock)))) {
                return wire::RESULT_BAD_REQUEST;
            }
            EtcParamBlock block{};
            // codes starts from the stored code block, so a batch write that sends only the
            // parameter block keeps the current codes when they are assigned back below.
            EtcCodeBlock codes = st.stCodes;
            if (wire::DecodeRecord(r.abyFirst, sizeof(block), block) != wire::WIRE_OK ||
                CheckBlock(iRole, block) != 0) {
                return wire::RESULT_BAD_REQUEST;
            }
            if (r.iSecondLength != 0 &&
                (wire::DecodeRecord(r.abySecond, sizeof(codes), codes) != wire::WIRE_OK || !CheckCodes(codes))) {
                return wire::RESULT_BAD_REQUEST;
            }
            // Both blocks are stored only after both have decoded and passed CheckBlock and
            // CheckCodes, so a refused write leaves the state untouched.
            st.stBlock = block;
            st.stCodes = codes;
            ctx.cam.SaveLocked();
            bProbe = bProbeForce = true;
            break;
        }
        case WIRE_ETC_OTHER_CTRL: {
            uint8_t abyAnswer[8] = {};
            size_t nAnswer = 0;
            // HandleDirectMessage works on the runtime tracking state, gets an 8-byte answer
            // buffer and reports the length it used in nAnswer. A nonzero result becomes the
            // command's result, with no answer record.
            const int32_t iResult = HandleDirectMessage(iRole, ctx.cam.SubType(), rt, r.abyFirst,
                                                        static_cast<size_t>(r.iFirstLength), abyAnswer, nAnswer);
            if (iResult != 0) {
                return iResult;
            }
            // A direct message may change the runtime face height. It is copied into the saved
            // state and persisted only when it differs.
            if (rt.iFaceHeight != st.iFaceHeight) {
                st.iFaceHeight = rt.iFaceHeight;
                ctx.cam.SaveLocked();
            }
            // The message's second byte gives its kind. A director message asks for a probe
            // without forcing it.
            bProbe = r.abyFirst[1] == ETC_MSG_DIRECTOR;
            answer.iFirstLength = static_cast<int32_t>(nAnswer);
            std::memcpy(answer.abyFirst, abyAnswer, nAnswer);
            break;
        }
        default:
            return wire::RESULT_BAD_REQUEST;
        }
    }
    // The probe is requested after the camera lock has been released.
    if (bProbe) {
        ctx.cam.RequestDirectorProbe(bProbeForce);
    }
    AnswerRecord(ctx, answer);
    return wire::RESULT_OK;
}

int32_t OnOsdSet(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    wire::OsdSet req;
    if (!DecodeRequest(pData, nSize, req)) {
        return wire::RESULT_BAD_REQUEST;
    }
    // Every entry is checked before anything changes. One entry with show above 1 or an unknown
    // shape refuses the whole request and keeps the stored overlay.
    for (const EtcOsdEntry& e : req.vecEntries) {
        const bool bShape = e.byShape == WIRE_OSD_SHAPE_POINT || e.byShape == WIRE_OSD_SHAPE_CROSS ||
                            e.byShape == WIRE_OSD_SHAPE_RECT || e.byShape == WIRE_OSD_SHAPE_CENTRE;
        if (e.byShow > 1 || !bShape) {
            return wire::RESULT_BAD_REQUEST;
        }
    }
    // The overlay belongs to the login that sent it (coordinates are its stream's pixels).
    CamLock lock(ctx.cam.Mutex());
    auto& map = ctx.cam.RuntimeLocked().mapOverlay;
    // An empty entry list removes this session's overlay. Otherwise the entries replace it, tagged
    // with the stream of the login's channel.
    if (req.vecEntries.empty()) {
        map.erase(ctx.session.Id());
    } else {
        map[ctx.session.Id()] = COverlay{StreamOfChannel(ctx.login.iChannel), std::move(req.vecEntries)};
    }
    return wire::RESULT_OK;
}

}  // namespace camsim
