// Live stream, sound and SD-card playback requests. The camera's media thread (CLiveHub) encodes the
// watched streams and pushes their frames on the logins' connections; a playback runs on a thread of
// its own per login (CPlayback).
#include "commands/CommandUtil.h"
#include "media/LiveHub.h"
#include "media/Playback.h"
#include "model/WallClock.h"
#include "server/Log.h"
#include "server/Session.h"

namespace camsim {

namespace {

bool _playback_time_ok(const PlaybackTime& t)
{
    CWallTime w;
    w.iYear = t.iYear;
    w.iMonth = t.iMonth;
    w.iDay = t.iDay;
    w.iHour = t.iHour;
    w.iMinute = t.iMinute;
    w.iSecond = t.iSecond;
    return IsValidWallTime(w);
}

int64_t _seconds(const PlaybackTime& t)
{
    return Compose(CWallTime{t.iYear, t.iMonth, t.iDay, t.iHour, t.iMinute, t.iSecond});
}

}  // namespace

int32_t OnLiveStart(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    int32_t iStream = -1;
    if (wire::DecodeI32(pData, nSize, iStream) != wire::WIRE_OK || iStream < -1) {
        return wire::RESULT_BAD_REQUEST;
    }
    // -1: the stream of the login's channel.
    if (iStream == -1) {
        iStream = StreamOfChannel(ctx.login.iChannel);
    }
    if (iStream < 0 || iStream >= ctx.cam.Model().iStreams) {
        return wire::RESULT_BAD_CHANNEL;
    }
    // A second start replaces the first: new stream id, first frame a key frame again.
    CLiveHub& hub = ctx.cam.Live();
    const uint32_t uStreamId = hub.NewStreamId();
    ctx.login.bLive = true;
    ctx.login.iLiveStream = iStream;
    ctx.login.uLiveStreamId = uStreamId;
    hub.AddViewer(ctx.session.Id(), ctx.session.weak_from_this(), iStream, uStreamId, ctx.login.bAudio);
    AnswerRecord(ctx, wire::StreamStarted{uStreamId, iStream});
    return wire::RESULT_OK;
}

int32_t OnLiveStop(CCommandContext& ctx, const uint8_t*, size_t)
{
    ctx.cam.Live().RemoveViewer(ctx.session.Id());
    ctx.login.bLive = false;
    ctx.login.bAudio = false;
    ctx.login.iLiveStream = -1;
    ctx.login.uLiveStreamId = 0;
    return wire::RESULT_OK;
}

int32_t OnForceKeyFrame(CCommandContext& ctx, const uint8_t*, size_t)
{
    if (!ctx.login.bLive) {
        return wire::RESULT_NOT_FOUND;
    }
    ctx.cam.Live().ForceKeyFrame(ctx.session.Id());
    return wire::RESULT_OK;
}

int32_t OnAudioStart(CCommandContext& ctx, const uint8_t*, size_t)
{
    if (!ctx.login.bLive) {
        return wire::RESULT_NOT_FOUND;
    }
    ctx.login.bAudio = true;
    ctx.cam.Live().SetAudio(ctx.session.Id(), true);
    return wire::RESULT_OK;
}

int32_t OnAudioStop(CCommandContext& ctx, const uint8_t*, size_t)
{
    ctx.login.bAudio = false;
    ctx.cam.Live().SetAudio(ctx.session.Id(), false);
    return wire::RESULT_OK;
}

int32_t OnPlaybackStart(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    PlaybackRange range{};
    if (!DecodeRequest(pData, nSize, range) || !_playback_time_ok(range.stStart) || !_playback_time_ok(range.stEnd)) {
        return wire::RESULT_BAD_REQUEST;
    }
    const int64_t llFrom = _seconds(range.stStart);
    const int64_t llTo = _seconds(range.stEnd) + 1;  // the end second is part of the range
    if (llTo <= llFrom) {
        return wire::RESULT_BAD_REQUEST;
    }
    CPlaybackSetup setup;
    {
        CamLock lock(ctx.cam.Mutex());
        const CCameraState& st = ctx.cam.StateLocked();
        if (!st.bSdCard) {
            return wire::RESULT_NO_SD_CARD;
        }
        const int64_t llNow = ctx.cam.WallNowLocked();
        if (!st.calendar.Overlaps(llFrom, llTo, llNow)) {
            return wire::RESULT_NOT_FOUND;
        }
        // Only what was recorded when playback started; a recording running on adds nothing to it.
        for (const CRecordCalendar::CSpan& s : st.calendar.SpansAt(llNow)) {
            const int64_t a = std::max(s.llStart, llFrom), b = std::min(s.llEnd, llTo);
            if (a < b) {
                setup.vecSpans.push_back(CRecordCalendar::CSpan{a, b});
            }
        }
        setup.text.strName = st.strName;
        setup.text.iDateFormat = st.iDateFormat;
    }
    // A new start replaces a running playback without its end signal.
    StopPlayback(ctx.login);
    setup.llFrom = llFrom;
    setup.llTo = llTo;
    setup.uStreamId = ctx.cam.Live().NewStreamId();
    const uint32_t uStreamId = setup.uStreamId;
    ctx.login.pPlayback = std::make_shared<CPlayback>(ctx.session.weak_from_this(), std::move(setup));
    ctx.login.uPlaybackId = uStreamId;
    // Frames are pushed through the connection's strand, so they follow this answer.
    ctx.login.pPlayback->Start();
    Logf(LOG_INFO, "%s: playback %u of %s .. %s", ctx.cam.Tag().c_str(), uStreamId, FormatWallTime(llFrom).c_str(),
         FormatWallTime(llTo - 1).c_str());
    AnswerRecord(ctx, wire::StreamStarted{uStreamId, -1});
    return wire::RESULT_OK;
}

int32_t OnPlaybackControl(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    uint8_t byPause = 0;
    if (wire::DecodeU8(pData, nSize, byPause) != wire::WIRE_OK || byPause > 1) {
        return wire::RESULT_BAD_REQUEST;
    }
    if (!ctx.login.pPlayback) {
        return wire::RESULT_NOT_FOUND;
    }
    ctx.login.pPlayback->Pause(byPause != 0);
    return wire::RESULT_OK;
}

int32_t OnPlaybackSpeed(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    int32_t iSpeed = 0;
    if (wire::DecodeI32(pData, nSize, iSpeed) != wire::WIRE_OK ||
        (iSpeed != 0 && iSpeed != 1 && iSpeed != 2 && iSpeed != 4)) {
        return wire::RESULT_BAD_REQUEST;
    }
    if (!ctx.login.pPlayback) {
        return wire::RESULT_NOT_FOUND;
    }
    ctx.login.pPlayback->SetSpeed(iSpeed);
    return wire::RESULT_OK;
}

int32_t OnPlaybackSeek(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    PlaybackTime t{};
    if (!DecodeRequest(pData, nSize, t) || !_playback_time_ok(t)) {
        return wire::RESULT_BAD_REQUEST;
    }
    // A playback that has sent its end is over: start a new one.
    if (!ctx.login.pPlayback || !ctx.login.pPlayback->Seek(_seconds(t))) {
        return wire::RESULT_NOT_FOUND;
    }
    return wire::RESULT_OK;
}

int32_t OnPlaybackStop(CCommandContext& ctx, const uint8_t*, size_t)
{
    StopPlayback(ctx.login);
    return wire::RESULT_OK;
}

}  // namespace camsim
