// SD card status, the recording switch, clearing the card and the recording index.
#include "commands/CommandUtil.h"
#include "model/WallClock.h"
#include "server/Log.h"

namespace camsim {

// The recording state and the card flag are read under one lock, so they describe the same moment.
int32_t OnSdRecordStatus(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    const CCameraState& st = ctx.cam.StateLocked();
    SdRecordStatus rec{};
    rec.byRecording = RecordingState(st, ctx.cam.WallNowLocked());
    rec.byCard = st.bSdCard ? 1 : 0;
    AnswerRecord(ctx, rec);
    return wire::RESULT_OK;
}

// Only 0 or 1 is accepted, and without a card the switch is left unchanged.
int32_t OnSdSetRecordFlag(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    uint8_t byFlag = 0;
    if (wire::DecodeU8(pData, nSize, byFlag) != wire::WIRE_OK || byFlag > 1) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    CCameraState& st = ctx.cam.StateLocked();
    if (!st.bSdCard) {
        return wire::RESULT_NO_SD_CARD;
    }
    const int64_t llNow = ctx.cam.WallNowLocked();
    // Opening or closing a calendar span at the current wall time keeps the recording index in
    // step with the switch. Playback and the day, hour and minute maps therefore see where
    // recording began or ended.
    st.bRecording = byFlag != 0;
    if (st.bRecording) {
        st.calendar.Open(llNow);
    } else {
        st.calendar.Close(llNow);
    }
    ctx.cam.SaveLocked();
    return wire::RESULT_OK;
}

int32_t OnSdClear(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    CCameraState& st = ctx.cam.StateLocked();
    if (!st.bSdCard) {
        return wire::RESULT_NO_SD_CARD;
    }
    const int64_t llNow = ctx.cam.WallNowLocked();
    if (RecordingState(st, llNow) == 1) {
        return wire::RESULT_BUSY;  // the card is being written
    }
    // Clear drops every span, including one still open. When the switch is on, a new span is
    // opened at the same instant, so the index restarts from now.
    st.calendar.Clear();
    if (st.bRecording) {
        st.calendar.Open(llNow);  // a full card records again once emptied
    }
    ctx.cam.SaveLocked();
    Logf(LOG_INFO, "%s: SD card cleared", ctx.cam.Tag().c_str());
    return wire::RESULT_OK;
}

int32_t OnSdCardInfo(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    const CCameraState& st = ctx.cam.StateLocked();
    SdCardInfo rec{};
    // Without a card, capacity and used size stay zero from the value-initialised record.
    if (st.bSdCard) {
        rec.iCapacityMb = st.iCapacityMb;
        rec.iUsedMb = UsedMb(st, ctx.cam.WallNowLocked());
    }
    AnswerRecord(ctx, rec);
    return wire::RESULT_OK;
}

int32_t OnRecordDays(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    wire::RecordDaysRequest req;
    if (!DecodeRequest(pData, nSize, req)) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    const CCameraState& st = ctx.cam.StateLocked();
    if (!st.bSdCard) {
        return wire::RESULT_NO_SD_CARD;
    }
    wire::RecordDays days;
    // req.uMaxDays is passed to Days as given. If the encoding of the day list fails, the answer
    // is refused.
    days.vecDays = st.calendar.Days(ctx.cam.WallNowLocked(), req.uMaxDays);
    return wire::EncodePayload(days, ctx.vecAnswer) == wire::WIRE_OK ? wire::RESULT_OK : wire::RESULT_REFUSED;
}

int32_t OnRecordHours(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    int32_t iDay = 0;
    int64_t llStart = 0;
    // DayStart serves only as the check on the day value here; the start second it yields is not
    // used further.
    if (wire::DecodeI32(pData, nSize, iDay) != wire::WIRE_OK || !DayStart(iDay, llStart)) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    const CCameraState& st = ctx.cam.StateLocked();
    if (!st.bSdCard) {
        return wire::RESULT_NO_SD_CARD;
    }
    wire::RecordHours hours;
    // The hour flags are computed for iDay against the current wall time, the same time base the
    // other index requests use.
    hours.abyFlags = st.calendar.Hours(iDay, ctx.cam.WallNowLocked());
    AnswerRecord(ctx, hours);
    return wire::RESULT_OK;
}

int32_t OnRecordMinutes(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    wire::RecordMinutesRequest req;
    int64_t llStart = 0;
    // Only the day goes through DayStart; iHour is passed to Minutes unchecked.
    if (!DecodeRequest(pData, nSize, req) || !DayStart(req.iDay, llStart)) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    const CCameraState& st = ctx.cam.StateLocked();
    if (!st.bSdCard) {
        return wire::RESULT_NO_SD_CARD;
    }
    wire::RecordMinutes minutes;
    minutes.abyFlags = st.calendar.Minutes(req.iDay, req.iHour, ctx.cam.WallNowLocked());
    AnswerRecord(ctx, minutes);
    return wire::RESULT_OK;
}

int32_t OnRecordTime(CCommandContext& ctx, const uint8_t*, size_t)
{
    CamLock lock(ctx.cam.Mutex());
    const CCameraState& st = ctx.cam.StateLocked();
    wire::RecordTime rec;
    // With no card, llFirst and llLast keep RecordTime's defaults; with a card, Range fills both
    // for the current time.
    if (st.bSdCard) {
        st.calendar.Range(ctx.cam.WallNowLocked(), rec.llFirst, rec.llLast);
    }
    AnswerRecord(ctx, rec);
    return wire::RESULT_OK;
}

}  // namespace camsim
