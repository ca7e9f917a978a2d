// SD-card playback on the command session: the camera sends the recorded frames through the
// playback callback, the session feeds them to the playback library, which renders into the
// playback window, and tells the playback sink (the time panel) about times, sizes and the end.
#include "camera/ICameraLib.h"
#include "camera/session/CameraSession.h"
#include "camera/session/commands/CommandSupport.h"

#include "ZOVezovAza.h"

using namespace session_cmd;

void CameraSession::_set_playback_sink(IPlaybackSink* pSink)
{
    // The recursive mutex is shared with _on_playback_frame, so the sink cannot change while a
    // frame is being handed to it.
    std::lock_guard<std::recursive_mutex> lock(m_mtxPlaybackSink);
    m_pPlaybackSink = pSink;
}

int CameraSession::GetPlaybackStream(HWND hWnd, const QRect& rc, const PlaybackTime& start, const PlaybackTime& end,
                                     IPlaybackSink* pSink)
{
    // m_mtxPlayback serialises this method with StopPlayBack. The other playback controls do not
    // take it. The return value is 0 on success, or -1 to -5 for the failing step: login, player
    // stream, callback registration, camera playback start, then rendering.
    std::lock_guard<std::mutex> lock(m_mtxPlayback);
    const int lId = LoginIdOrLog(*this, "GetPlaybackStream", -1);
    if (lId == 0)
        return -1;
    // The date is taken from start only; from end, just the time of day is logged.
    PrintLog(4, "CameraSession.GetPlaybackStream > in {id=%d, %04d-%02d-%02d %02d:%02d:%02d .. %02d:%02d:%02d}", lId,
             start.iYear, start.iMonth, start.iDay, start.iHour, start.iMinute, start.iSecond, end.iHour,
             end.iMinute, end.iSecond);
    // getKVPlayID supplies the player stream that frames are fed into. A value of zero or below
    // means no stream is open.
    const int iPlayId = getKVPlayID();
    if (iPlayId <= 0) {
        LogSdkFailure("KVPlay_OpenStream", "GetPlaybackStream", -2, lId, iPlayId);
        return -2;
    }
    // The sink is installed before the callback is registered, so the first frame already finds
    // it. It is cleared again if registration fails.
    _set_playback_sink(pSink);
    ICameraLib* pLib = GetCameraLib();
    int iRet = pLib->SDK_SetPlaybackCallback(lId, &CameraSession::_playback_data_callback, this);
    if (iRet <= 0) {
        LogSdkFailure("SDK_SetPlaybackCallback", "GetPlaybackStream", -3, lId, iRet);
        _set_playback_sink(nullptr);
        return -3;
    }
    // Playback is started only after the frame callback is in place.
    iRet = pLib->SDK_StartPlayback(lId, &start, &end);
    if (iRet <= 0) {
        LogSdkFailure("SDK_StartPlayback", "GetPlaybackStream", -4, lId, iRet);
        return -4;
    }
    // Rendering uses the window origin with rc's width and height; rc's left and top are not
    // passed. Only a negative result counts as failure here, unlike the camera calls, where zero
    // also fails.
    iRet = pLib->KVPlay_Play(iPlayId, static_cast<void*>(hWnd), 0, 0, rc.width(), rc.height());
    if (iRet < 0) {
        LogSdkFailure("KVPlay_Play", "GetPlaybackStream", -5, lId, iRet);
        return -5;
    }
    return 0;
}

int CameraSession::StopPlayBack()
{
    // Tears down in this order: stop the camera, detach the callback, drop the sink, then stop and
    // close the player stream. It returns -1 without a login or stream, and -2 if the player stop
    // or close fails. In that case m_lKVPlayId keeps its value.
    std::lock_guard<std::mutex> lock(m_mtxPlayback);
    const int lId = m_lSdkLoginId.load();
    const int iPlayId = m_lKVPlayId.load();
    if (lId == 0 || iPlayId == 0) {
        PrintLog(1, "CameraSession.StopPlayBack err -1 {id=%d, play-id=%d}", lId, iPlayId);
        return -1;
    }
    LogIn("StopPlayBack", lId);
    ICameraLib* pLib = GetCameraLib();
    pLib->SDK_StopPlayback(lId);
    // After the detach no playback frame runs any more, so the sink can be forgotten safely.
    pLib->SDK_SetPlaybackCallback(lId, nullptr, nullptr);
    _set_playback_sink(nullptr);
    // Both results are taken before testing, so the close is attempted even when the stop fails.
    const int iStop = pLib->KVPlay_Stop(iPlayId);
    const int iClose = pLib->KVPlay_CloseStream(iPlayId);
    if (iStop < 0 || iClose < 0) {
        PrintLog(1, "CameraSession.StopPlayBack ERR StopPlayBack login-id=%d play-id=%d", lId, iPlayId);
        return -2;
    }
    // Stored as zero so that a second StopPlayBack returns -1.
    m_lKVPlayId.store(0);
    return 0;
}

// Restarts camera-side playback only. The player stream, the callback and the sink are left as
// they are, and m_mtxPlayback is not taken.
int CameraSession::StartPlayBack(const PlaybackTime& start, const PlaybackTime& end)
{
    const int lId = LoginIdOrLog(*this, "StartPlayBack", -1);
    if (lId == 0)
        return -1;
    LogIn("StartPlayBack", lId);
    const int iRet = GetCameraLib()->SDK_StartPlayback(lId, &start, &end);
    if (iRet <= 0) {
        LogSdkFailure("SDK_StartPlayback", "StartPlayBack", -2, lId, iRet);
        return -2;
    }
    return 0;
}

// Any nonzero iPause pauses and zero resumes, sent as a 1 or 0 byte. The liveness check gives -2
// and the pause call gives -3.
int CameraSession::SetPausePlayback(int iPause)
{
    const int lId = LoginIdOrLog(*this, "SetPausePlayback", -1);
    if (lId == 0)
        return -1;
    LogIn("SetPausePlayback", lId);
    ICameraLib* pLib = GetCameraLib();
    const int iAlive = pLib->SDK_IsCameraLogined(lId);
    if (iAlive <= 0) {
        LogSdkFailure("SDK_IsCameraLogined", "SetPausePlayback", -2, lId, iAlive);
        return -2;
    }
    const int iRet = pLib->SDK_PausePlayback(lId, static_cast<unsigned char>(iPause ? 1 : 0));
    if (iRet <= 0) {
        LogSdkFailure("SDK_PausePlayback", "SetPausePlayback", -3, lId, iRet);
        return -3;
    }
    return 0;
}

// The speed is passed to the library without a range check.
int CameraSession::SDK_SetPlaybackSpeed(int iSpeed)
{
    const int lId = LoginIdOrLog(*this, "SDK_SetPlaybackSpeed", -1);
    if (lId == 0)
        return -1;
    PrintLog(4, "CameraSession.SDK_SetPlaybackSpeed > in {id=%d, speed=%d}", lId, iSpeed);
    const int iRet = GetCameraLib()->SDK_SetPlaybackSpeed(lId, iSpeed);
    if (iRet <= 0) {
        LogSdkFailure("SDK_SetPlaybackSpeed", "SDK_SetPlaybackSpeed", -2, lId, iRet);
        return -2;
    }
    return 0;
}

// Seeks the running playback to the given time. It returns -1 without a login and -2 when the
// library refuses.
int CameraSession::SeekPlayback(const PlaybackTime& time)
{
    const int lId = LoginIdOrLog(*this, "SeekPlayback", -1);
    if (lId == 0)
        return -1;
    PrintLog(4, "CameraSession.SeekPlayback > in {id=%d, %04d-%02d-%02d %02d:%02d:%02d}", lId, time.iYear, time.iMonth,
             time.iDay, time.iHour, time.iMinute, time.iSecond);
    const int iRet = GetCameraLib()->SDK_SeekPlayback(lId, &time);
    if (iRet <= 0) {
        LogSdkFailure("SDK_SeekPlayback", "SeekPlayback", -2, lId, iRet);
        return -2;
    }
    return 0;
}

// ---- playback frames (camera library thread) ----

void CameraSession::_playback_data_callback(int lLoginID, const unsigned char* pData, int nSize,
                                            const SDK_FrameInfo* pInfo, void* pUser)
{
    // Static entry point for frames from the library. The user pointer is the session registered
    // in GetPlaybackStream.
    if (auto* pSession = static_cast<CameraSession*>(pUser))
        pSession->_on_playback_frame(lLoginID, pData, nSize, pInfo);
}

// Returns 1 for end of stream (null data or a non-positive size) after telling the sink. It
// returns 2 for frames it skips, which have no info or are not video, and 0 after feeding a video
// frame to the player.
int CameraSession::_on_playback_frame(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo)
{
    if (!pData || nSize <= 0) {
        PrintLog(3, "Callback_Playback  finish  nLoginID = %d ", lLoginID);
        std::lock_guard<std::recursive_mutex> lock(m_mtxPlaybackSink);
        if (m_pPlaybackSink)
            m_pPlaybackSink->OnPlaybackFinish();
        return 1;
    }
    if (!pInfo || pInfo->stFrame.iFrameType != WIRE_FRAME_VIDEO)
        return 2;
    const FrameInfo& frame = pInfo->stFrame;
    // The lock is held from the time report through the size report, so both go to the same sink.
    std::lock_guard<std::recursive_mutex> lock(m_mtxPlaybackSink);
    // Only key frames report a time, so the time panel advances in key-frame steps.
    if (frame.bySub == WIRE_SUB_KEY_FRAME && m_pPlaybackSink)
        m_pPlaybackSink->OnPlaybackTime(frame);
    KVPlay_VideoFrame input{};
    // The player's frame type is always 0; only video frames get this far.
    input.iFrameType = 0;
    input.iSequence = frame.iSequence;
    input.bySub = frame.bySub;
    input.iWidth = frame.iWidth;
    input.iHeight = frame.iHeight;
    input.pData = pData;
    input.nLength = nSize;
    GetCameraLib()->KVPlay_InputVideoData(m_lKVPlayId.load(), &input);
    // The size is reported for every video frame, not only when it changes.
    if (m_pPlaybackSink)
        m_pPlaybackSink->OnPlaybackVideoSize(frame.iWidth, frame.iHeight, this);
    return 0;
}
