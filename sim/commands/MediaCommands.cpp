// Live stream and SD-card playback requests. The requests are checked and the login keeps its live
// state; the encoder that fills a stream with frames (pushed on the login's connection, see
// CSession::Push) and the playback reader are not part of this build, so starting either answers
// RESULT_NOT_SUPPORTED after the checks.
#include "commands/CommandUtil.h"
#include "model/WallClock.h"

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
    return wire::RESULT_NOT_SUPPORTED;
}

int32_t OnLiveStop(CCommandContext& ctx, const uint8_t*, size_t)
{
    ctx.login.bLive = false;
    ctx.login.bAudio = false;
    ctx.login.iLiveStream = -1;
    ctx.login.uLiveStreamId = 0;
    return wire::RESULT_OK;
}

int32_t OnForceKeyFrame(CCommandContext& ctx, const uint8_t*, size_t)
{
    return ctx.login.bLive ? wire::RESULT_OK : wire::RESULT_NOT_FOUND;
}

int32_t OnAudioStart(CCommandContext& ctx, const uint8_t*, size_t)
{
    return ctx.login.bLive ? wire::RESULT_NOT_SUPPORTED : wire::RESULT_NOT_FOUND;
}

int32_t OnAudioStop(CCommandContext& ctx, const uint8_t*, size_t)
{
    ctx.login.bAudio = false;
    return wire::RESULT_OK;
}

int32_t OnPlaybackStart(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    PlaybackRange range{};
    if (!DecodeRequest(pData, nSize, range) || !_playback_time_ok(range.stStart) || !_playback_time_ok(range.stEnd)) {
        return wire::RESULT_BAD_REQUEST;
    }
    auto seconds = [](const PlaybackTime& t) {
        return Compose(CWallTime{t.iYear, t.iMonth, t.iDay, t.iHour, t.iMinute, t.iSecond});
    };
    const int64_t llFrom = seconds(range.stStart);
    const int64_t llTo = seconds(range.stEnd);
    if (llTo < llFrom) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    const CCameraState& st = ctx.cam.StateLocked();
    if (!st.bSdCard) {
        return wire::RESULT_NO_SD_CARD;
    }
    if (!st.calendar.Overlaps(llFrom, llTo + 1, ctx.cam.WallNowLocked())) {
        return wire::RESULT_NOT_FOUND;
    }
    return wire::RESULT_NOT_SUPPORTED;
}

int32_t OnPlaybackControl(CCommandContext&, const uint8_t* pData, size_t nSize)
{
    uint8_t byPause = 0;
    if (wire::DecodeU8(pData, nSize, byPause) != wire::WIRE_OK || byPause > 1) {
        return wire::RESULT_BAD_REQUEST;
    }
    return wire::RESULT_NOT_FOUND;  // no playback runs
}

int32_t OnPlaybackSpeed(CCommandContext&, const uint8_t* pData, size_t nSize)
{
    int32_t iSpeed = 0;
    if (wire::DecodeI32(pData, nSize, iSpeed) != wire::WIRE_OK ||
        (iSpeed != 0 && iSpeed != 1 && iSpeed != 2 && iSpeed != 4)) {
        return wire::RESULT_BAD_REQUEST;
    }
    return wire::RESULT_NOT_FOUND;
}

int32_t OnPlaybackSeek(CCommandContext&, const uint8_t* pData, size_t nSize)
{
    PlaybackTime t{};
    if (!DecodeRequest(pData, nSize, t) || !_playback_time_ok(t)) {
        return wire::RESULT_BAD_REQUEST;
    }
    return wire::RESULT_NOT_FOUND;
}

int32_t OnPlaybackStop(CCommandContext&, const uint8_t*, size_t)
{
    return wire::RESULT_OK;
}

}  // namespace camsim
