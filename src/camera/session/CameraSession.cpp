/*
 * Runs one camera library login per session on the channel of its session type. After each new
 * login it caches the network record and the camera's basic texts, and reads the capability
 * document for main-stream sessions. It starts and stops the live stream and local MP4 recording,
 * and handles video frames on the library's thread. Login, logout and stream changes run under the
 * recursive m_mtx; the *_locked helpers expect the caller to hold it, which lets public entry
 * points call one another. Logout, dropping a dead login, stopping the stream and destruction each
 * finish a running recording first.
 */
#include "camera/session/CameraSession.h"

#include "camera/ICameraLib.h"
#include "camera/session/CameraTypeTable.h"
#include "platform/window/Handle.h"
#include "platform/window/MessageQueue.h"
#include "registry/model/CameraInfo.h"
#include "registry/model/Device.h"
#include "skin/SkinPaths.h"

#include "ZOVezovAza.h"

#include <QStringEncoder>

#include <cstring>
#include <string>

namespace {

// A 259-byte path plus its terminator fills the library's 260-byte buffers exactly: 259 bytes
// pass, 260 are refused.
constexpr int kNarrowPathMax = 259;   // bytes, without the NUL

// The path in the system's narrow encoding; false when it cannot be converted exactly or does not
// fit the library's 260-byte path buffers.
bool _narrow_path(const QString& strPath, QByteArray& narrow)
{
    // An embedded NUL would cut the C string the library receives, so the file used would differ
    // from the one asked for.
    if (strPath.isEmpty() || strPath.contains(QChar(0)))
        return false;
    QStringEncoder encoder(QStringEncoder::System);
    // The size is checked on the encoded bytes, not the characters: in a multi-byte code page a
    // path of 200 characters can exceed 259 bytes.
    narrow = encoder.encode(strPath);
    // encode() still returns bytes when a character has no exact form; hasError() is what marks
    // the result as unusable.
    if (encoder.hasError())
        return false;
    return narrow.size() <= kNarrowPathMax;
}

// The camera's record texts used at login, as NUL-terminated copies (a full 16-byte field has no
// terminator of its own).
struct SLoginTexts {
    std::string m_strIp;
    std::string m_strUser;
    std::string m_strPassword;
    int m_iPort = 0;
    int m_lCameraID = 0;
    std::string m_strName;
};

// Copied under CameraRecordMutex() because _read_basic_params writes the same record under it
// after a login; the copy lets the slow library calls run without that lock.
SLoginTexts _login_texts(const CameraInfo& camera)
{
    std::lock_guard<std::mutex> lock(CameraRecordMutex());
    SLoginTexts texts;
    texts.m_strIp = CameraText(camera.szIp);
    texts.m_strUser = CameraText(camera.szUser);
    texts.m_strPassword = CameraText(camera.szPassword);
    texts.m_iPort = camera.wPort;
    texts.m_lCameraID = camera.lCameraID;
    texts.m_strName = CameraText(camera.szName);
    return texts;
}

}  // namespace

// Session type 26 (commands) maps to channel 5; an unknown type shares channel 0 with the main
// stream.
int SessionChannel(int iSessionType)
{
    switch (iSessionType) {
    case MAIN_STREAM: return 0;
    case SUB_STREAM: return 1;
    case THIRD_STREAM: return 2;
    case FOURTH_STREAM: return 3;
    case COMMAND_SESSION: return 5;
    default: return 0;
    }
}

// Both status objects exist from construction; getAudioStatus and refreshStatus still test them
// for null.
CameraSession::CameraSession()
    : m_pVideoStatus(std::make_unique<CVideoStatus>()), m_pAudioStatus(std::make_unique<CAudioStatus>())
{
}

// The order matters: recording, then logout (which also clears the frame callback and stops play),
// then the atomics. The alive marker is set last, so GetRealTimeStream answers 101 from then on.
CameraSession::~CameraSession()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    // A local recording is finished before its stream and login go.
    if (m_iSaving.load())
        _stop_recording_locked(nullptr);
    _logout_locked();
    m_iStreamStatus.store(STATUS_NO_STREAM);
    m_iSdkPlayHandle.store(0);
    m_hVideoWnd.store(nullptr);
    m_iAlive.store(SESSION_DESTROYED);
}

void CameraSession::setSessionType(int iType)
{
    m_emSessionType.store(iType);
}

int CameraSession::setCamera(CameraInfo* pCamera)
{
    // Only stored; the record is read at the next login.
    m_pCamera.store(pCamera);
    return 0;
}

// ---- login ----

int CameraSession::LoginSdk(int iTimeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    return _login_locked(iTimeoutMs);
}

// The stale id is stored before the live id is cleared, so _stop_real_time_stream_locked can still
// stop a stream begun on it. The callback is removed before logout so no further frames reach this
// session for that login.
void CameraSession::_drop_dead_login_locked(int lDeadId)
{
    // The login the library no longer confirms: finish a recording on it, keep the id to stop its
    // stream later, and give the library its login back so none is left open.
    if (m_iSaving.load())
        _stop_recording_locked(nullptr);
    m_lStaleLoginId.store(lDeadId);
    m_lSdkLoginId.store(0);
    GetCameraLib()->SDK_SetRealDataCallback(lDeadId, nullptr, nullptr);
    GetCameraLib()->SDK_LogoutCamera(lDeadId);
}

int CameraSession::_login_locked(int iTimeoutMs)
{
    ICameraLib* pLib = GetCameraLib();
    // For example, 50 becomes 100 and 60000 becomes 30000.
    const int iTimeout = ClampLoginTimeout(iTimeoutMs);
    const int lHeld = m_lSdkLoginId.load();
    // A held login that the library still confirms is reused without a new login call; an
    // unconfirmed one is dropped and a fresh login follows.
    if (lHeld != 0) {
        if (pLib->SDK_IsCameraLogined(lHeld) > 0)
            return 0;
        _drop_dead_login_locked(lHeld);
    }
    CameraInfo* pCamera = m_pCamera.load();
    // A dead login has already been dropped at this point, so a missing record leaves the session
    // with no login id.
    if (!pCamera) {
        PrintLog(1, "CameraSession  LoginSdk ptr invalid\n");
        return 1;
    }
    const int iChannel = SessionChannel(m_emSessionType.load());
    const SLoginTexts texts = _login_texts(*pCamera);
    PrintLog(3, "CameraSession.LoginSdk   SDK_LoginCamera {ip=%s, port=%d,ch=%d} ", texts.m_strIp.c_str(),
             texts.m_iPort, iChannel);
    const int lRet = pLib->SDK_LoginCamera(texts.m_strIp.c_str(), texts.m_iPort, texts.m_strUser.c_str(),
                                           texts.m_strPassword.c_str(), iChannel, iTimeout, 0);
    // Any answer <= 0 is a failure. Negative codes are kept as the last error; 0 is stored as -5
    // so it cannot read as connected.
    if (lRet <= 0) {
        PrintLog(1, "LoginSdk >this=%p m_lSdkLoginId = %d ", static_cast<void*>(this), lRet);
        // A failure reported as 0 would read as "connected"; it is kept as a failed connection.
        m_iLastLoginError.store(lRet == 0 ? LOGIN_ERROR_AFTER_SUCCESS : lRet);
        m_lSdkLoginId.store(0);
        return 2;
    }
    // On success the last error is set to -5 in advance, so a monitor that later finds this login
    // dead reads it as failed.
    m_lSdkLoginId.store(lRet);
    m_bEverLogined.store(1);
    m_iLastLoginError.store(LOGIN_ERROR_AFTER_SUCCESS);
    PrintLog(3, "CameraSession.LoginSdk{id=%d,sess=%08X,ch=%d} ", lRet,
             static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), iChannel);
    // These reads run only after a new login and never change the result 0. The capability
    // document is read only by main-stream sessions.
    _read_network_record(lRet);
    _read_basic_params(lRet);
    if (m_emSessionType.load() == MAIN_STREAM)
        _parse_capability(lRet);
    return 0;
}

void CameraSession::_read_network_record(int lLoginId)
{
    ICameraLib* pLib = GetCameraLib();
    NetworkSettings record{};
    // Only an answer of 0 counts as failure here; the cache is marked invalid, so GetCachedNetwork
    // returns false until a later login reads it.
    if (pLib->SDK_GetNetwork(lLoginId, &record, 3000) == 0) {
        PrintLog(1, "_getNetwork error 20");
        std::lock_guard<std::mutex> lock(m_mtxNetwork);
        m_bNetworkValid = false;
        return;
    }
    // For kind 1 the address part is replaced from SDK_GetIPInfo. If that call fails, the record
    // from SDK_GetNetwork is still cached and marked valid.
    if (record.iKind == 1) {
        IpInfo info{};
        if (pLib->SDK_GetIPInfo(lLoginId, 1, &info, 3000) <= 0)
            PrintLog(1, "_getNetwork> SDK_GetIPInfo  error 31");
        else
            record.stAddress = info;
    }
    // Written under m_mtxNetwork so GetCachedNetwork never copies a half-written record.
    std::lock_guard<std::mutex> lock(m_mtxNetwork);
    m_stNetwork = record;
    m_bNetworkValid = true;
}

// The login id is captured by value when the fetch is built, so each getCapability call fetches
// with the id held at that moment, possibly 0.
CCapabilityHolder::FetchFn CameraSession::_capability_fetch(int lLoginId)
{
    // The library reads the document into the holder's buffer, whose size it knows itself.
    return [lLoginId](char* pBuffer, int nSize) {
        (void)nSize;
        return GetCameraLib()->SDK_GetDeviceCapability(lLoginId, pBuffer, 3000);
    };
}

int CameraSession::_parse_capability(int lLoginId)
{
    // Only until one document has been read completely; a record once handed out is never freed
    // while the session lives.
    PrintLog(4, "CameraSession::_parse_capability in ");
    const int iRet = m_capability.Parse(GetLanguage(), _capability_fetch(lLoginId));
    if (iRet != 0)
        PrintLog(1, "CameraSession._parse_capability. return FALSE {%d}", iRet);
    return iRet;
}

int CameraSession::getCapability(std::shared_ptr<const CCapabilityRecord>& pRecord)
{
    // Unlike _parse_capability, this runs on any session type and takes no session lock.
    return m_capability.Get(pRecord, GetLanguage(), _capability_fetch(m_lSdkLoginId.load()));
}

bool CameraSession::GetCachedNetwork(NetworkSettings& settings) const
{
    std::lock_guard<std::mutex> lock(m_mtxNetwork);
    if (!m_bNetworkValid)
        return false;
    // A whole-record copy under the lock; the caller's record is untouched when false is returned.
    settings = m_stNetwork;
    return true;
}

void CameraSession::_read_basic_params(int lLoginId)
{
    CameraInfo* pCamera = m_pCamera.load();
    if (!pCamera)
        return;
    ICameraLib* pLib = GetCameraLib();

    // Every library query runs before the record lock is taken, so CameraRecordMutex() is never
    // held across network calls. Each value is applied only when its call answered > 0.
    int iCameraId = 0;
    const bool bId = pLib->SDK_GetCameraID(lLoginId, &iCameraId) > 0;
    char szName[SDK_CAMERA_NAME_SIZE] = {};
    const bool bName = pLib->SDK_GetCameraName(lLoginId, szName) > 0;
    char szSerial[SDK_CAMERA_SN_SIZE] = {};
    const bool bSerial = pLib->SDK_GetCameraSN(lLoginId, szSerial) > 0;
    char szModel[SDK_CAMERA_MODEL_SIZE] = {};
    const bool bModel = pLib->SDK_GetCameraType_Ex(lLoginId, szModel) > 0;
    // 32 bytes, as the version field; the call writes at most 16.
    char szVersion[32] = {};
    const bool bVersion = pLib->SDK_GetDeviceCurrentImageVersion(lLoginId, szVersion) > 0;
    // Byte 1 tells whether a card is present and byte 0 whether it is recording, as applied below.
    unsigned char abySd[2] = {};
    const bool bSd = pLib->SDK_GetCamera_SDCardInfo(lLoginId, abySd) > 0;

    std::lock_guard<std::mutex> lock(CameraRecordMutex());
    if (bId)
        pCamera->lCameraID = iCameraId;
    if (bName)
        SetCameraText(pCamera->szName, CameraText(szName, sizeof(szName)));
    // The serial goes through SetLoginSerial rather than SetCameraText.
    if (bSerial)
        SetLoginSerial(*pCamera, szSerial, sizeof(szSerial));
    if (bModel)
        SetCameraText(pCamera->szModel, CameraText(szModel, sizeof(szModel)));
    if (bVersion)
        SetCameraText(pCamera->szVersion, CameraText(szVersion, sizeof(szVersion)));
    if (bSd) {
        pCamera->byHasSDCard = abySd[1] != 0 ? 1 : 0;
        pCamera->bySDRecording = abySd[0] != 0 ? 1 : 0;
        PrintLog(3, " ._get_basic_params.if  SDK_GetCamera_SDCardInfo bHasSDCard %d bSDRecording %d",
                 pCamera->byHasSDCard, pCamera->bySDRecording);
    }
}

bool CameraSession::IsLogined()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    // While a logout is requested or running, the answer is false. A requested logout is carried
    // out here and its flag cleared, so the next call goes on to log in again.
    if (m_bLogoutRequested.load() || m_bLoginouting.load()) {
        if (m_bLogoutRequested.load()) {
            _logout_locked();
            m_bLogoutRequested.store(0);
        }
        PrintLog(4, "IsLogined > m_bLoginouting m_lSdkLoginId=%d", m_lSdkLoginId.load());
        return false;
    }
    if (m_lSdkLoginId.load() == 0) {
        PrintLog(3, "IsLogined > LoginSdk <m_lSdkLoginId %d>", m_lSdkLoginId.load());
        // The time-out is 30000 ms once any login has succeeded, else 1000 ms; the login's result
        // is judged by the id check below.
        _login_locked(m_bEverLogined.load() ? 30000 : 1000);
    }
    const int lId = m_lSdkLoginId.load();
    if (lId == 0)
        return false;
    // Only a positive answer means alive; 0 and error codes do not.
    if (GetCameraLib()->SDK_IsCameraLogined(lId) > 0)
        return true;
    // A login the library no longer confirms is dropped, so the next call logs in anew.
    _drop_dead_login_locked(lId);
    return false;
}

bool CameraSession::IsLogined(bool bRelogin)
{
    // Takes no mutex and never drops a dead login; only the relogin branch goes through the locked
    // IsLogined().
    const int lId = m_lSdkLoginId.load();
    if (lId != 0)
        return GetCameraLib()->SDK_IsCameraLogined(lId) > 0;
    return bRelogin ? IsLogined() : false;
}

bool CameraSession::TryIsLogined(bool& bLogined)
{
    // Because the mutex is recursive, a thread that already holds it gets the lock and is
    // answered.
    std::unique_lock<std::recursive_mutex> lock(m_mtx, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    bLogined = IsLogined();
    return true;
}

bool CameraSession::HasConfirmedLogin()
{
    const int lId = m_lSdkLoginId.load();
    return lId != 0 && GetCameraLib()->SDK_IsCameraLogined(lId) > 0;
}

void CameraSession::LogoutSdk()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    _logout_locked();
}

void CameraSession::_logout_locked()
{
    // The flag is raised for the whole teardown, which runs in order: recording, frame callback,
    // play (100 ms), logout. With no login id it only toggles the flag.
    m_bLoginouting.store(1);
    const int lId = m_lSdkLoginId.load();
    if (lId != 0) {
        if (m_iSaving.load())
            _stop_recording_locked(nullptr);
        ICameraLib* pLib = GetCameraLib();
        pLib->SDK_SetRealDataCallback(lId, nullptr, nullptr);
        pLib->SDK_StopRealPlay(lId, 100);
        pLib->SDK_LogoutCamera(lId);
        m_lSdkLoginId.store(0);
        PrintLog(3, "CameraSession LogoutSdk _destory_capability this=%p", static_cast<void*>(this));
    }
    m_bLoginouting.store(0);
}

void CameraSession::requestLogout()
{
    // Only flags: the logout itself runs at the next IsLogined, on the thread that checks.
    m_iLastLoginError.store(LOGIN_ERROR_LOGOUT_REQUESTED);
    m_bLogoutRequested.store(1);
}

// ---- live stream ----

void CameraSession::_set_device_status(int iStatus)
{
    // Without a Device the status change is simply not reported.
    if (Device* pDevice = m_pDevice.load())
        pDevice->setStatus(m_emSessionType.load(), iStatus);
}

// With bKeepState the callback is registered before play, and the saved play info, play handle,
// stream status and device status are left alone. Without it the play info is saved and the
// callback is registered only after play succeeds.
int CameraSession::_start_play(HWND hWnd, const QRect& rc, bool bKeepState)
{
    ICameraLib* pLib = GetCameraLib();
    const int lId = m_lSdkLoginId.load();
    SDK_PlayInfo info{};
    info.hWnd = static_cast<void*>(hWnd);
    info.iReserved1 = 1;
    info.iReserved2 = 1;
    info.iWidth = rc.width();
    info.iHeight = rc.height();
    // Stored before play so the frame handler can post sizes as soon as frames arrive.
    m_hVideoWnd.store(hWnd);
    if (bKeepState)
        pLib->SDK_SetRealDataCallback(lId, &CameraSession::_real_data_callback, this);
    else
        m_stPlayInfo = info;
    const int iHandle = pLib->SDK_RealPlay(lId, &info, 0);
    // A handle below 1 is failure; the record texts are copied only to name the camera in the log.
    if (iHandle < 1) {
        std::string strName;
        int lCameraID = 0;
        if (CameraInfo* pCamera = m_pCamera.load()) {
            const SLoginTexts texts = _login_texts(*pCamera);
            strName = texts.m_strName;
            lCameraID = texts.m_lCameraID;
        }
        PrintLog(1, "[SDK][SDK_RealPlay]{main|sub(%d)} %d:%s failed {%d %d }\n", m_emSessionType.load(), lCameraID,
                 strName.c_str(), lId, iHandle);
        return 2;
    }
    if (!bKeepState)
        pLib->SDK_SetRealDataCallback(lId, &CameraSession::_real_data_callback, this);
    int lCameraID = 0;
    if (CameraInfo* pCamera = m_pCamera.load())
        lCameraID = CopyCameraInfo(*pCamera).lCameraID;
    PrintLog(3, "GetRealTimeStream > play handle %d, camera id %08d, stream type %d", iHandle, lCameraID,
             m_emSessionType.load());
    if (!bKeepState) {
        m_iSdkPlayHandle.store(iHandle);
        m_iStreamStatus.store(STATUS_PUSH_STREAM);
    }
    // Asks the camera for a key frame at once, since only key frames carry the size to the window.
    // A failure is only logged, and play still returns 0.
    if (setForceIFrame() != 0)
        PrintLog(3, "CameraSession::_GetRealStream()强制I帧失败");
    if (!bKeepState)
        _set_device_status(STATUS_PUSH_STREAM);
    return 0;
}

int CameraSession::GetRealTimeStream(HWND hWnd, const QRect& rc)
{
    // Checked before taking the lock; a destroyed session answers 101 without touching the
    // library.
    if (m_iAlive.load() != SESSION_ALIVE)
        return 101;
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    _login_locked(1000);
    if (m_lSdkLoginId.load() == 0)
        return 11;
    // Any previous stream is stopped with flag 0, so a type 3 or 4 session keeps its login, and
    // the video counters restart before the new play.
    _stop_real_time_stream_locked(0);
    m_pVideoStatus->Reset();
    return _start_play(hWnd, rc, false);
}

int CameraSession::_GetRealStream(HWND hWnd, const QRect& rc)
{
    if (m_iAlive.load() != SESSION_ALIVE)
        return 101;
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    _login_locked(1000);
    if (m_lSdkLoginId.load() == 0)
        return 11;
    // No previous stream is stopped here, matching the shared-login use of this entry point.
    return _start_play(hWnd, rc, true);
}

int CameraSession::_StopRealStream()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    const int lId = m_lSdkLoginId.load();
    if (lId == 0) {
        PrintLog(1, "_StopRealStream--> m_lSdkLoginId=%d \n", lId);
        return -1;
    }
    ICameraLib* pLib = GetCameraLib();
    // Stops play and the callback and zeroes the size, but leaves the play handle, stream status
    // and any recording as they are.
    pLib->SDK_StopRealPlay(lId, 5000);
    pLib->SDK_SetRealDataCallback(lId, nullptr, nullptr);
    m_iStreamWidth.store(0);
    m_iStreamHeight.store(0);
    return 0;
}

int CameraSession::stopRealTimeStream(int iFlag)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    return _stop_real_time_stream_locked(iFlag);
}

int CameraSession::_stop_real_time_stream_locked(int iFlag)
{
    // A local recording ends with its stream, before the stream stops.
    if (m_iSaving.load())
        _stop_recording_locked(nullptr);
    // The stream state and device status drop to no stream, and sound is turned off, even when
    // there turns out to be no stream. CtrlSound's result is ignored.
    m_iStreamStatus.store(STATUS_NO_STREAM);
    PrintLog(3, "CameraSession::stopRealTimeStream >> m_emSessionType=%d  ", m_emSessionType.load());
    _set_device_status(STATUS_NO_STREAM);
    CtrlSound(0);
    m_pAudioStatus->ChangeStatus(0);

    ICameraLib* pLib = GetCameraLib();
    const int lId = m_lSdkLoginId.load();
    // Without a login or play handle it returns 3, but still stops play on the stale id left by a
    // dropped login.
    if (lId == 0 || m_iSdkPlayHandle.load() == 0) {
        m_iStreamWidth.store(0);
        m_iStreamHeight.store(0);
        pLib->SDK_StopRealPlay(m_lStaleLoginId.load(), 100);
        return 3;
    }
    pLib->SDK_StopRealPlay(lId, 5000);
    pLib->SDK_SetRealDataCallback(lId, nullptr, nullptr);
    m_iSdkPlayHandle.store(0);
    m_iStreamWidth.store(0);
    m_iStreamHeight.store(0);
    m_hVideoWnd.store(nullptr);
    const int iType = m_emSessionType.load();
    // A nonzero flag also logs out type 3 and 4 sessions; types 1, 2 and 26 keep their login.
    if (iFlag && (iType == THIRD_STREAM || iType == FOURTH_STREAM))
        _logout_locked();
    return 0;
}

int CameraSession::setForceIFrame()
{
    const int lId = m_lSdkLoginId.load();
    if (lId == 0)
        return 1;
    // Only an answer > 0 counts as success.
    return GetCameraLib()->SDK_SetForceIFrame(lId) > 0 ? 0 : 2;
}

int CameraSession::ResizeVideoWnd(const QRect& rc)
{
    const int lId = m_lSdkLoginId.load();
    if (lId == 0)
        return 1;
    if (m_iSdkPlayHandle.load() == 0)
        return 2;
    const int iRet = GetCameraLib()->SDK_MoveWindow(lId, rc.left(), rc.top(), rc.width(),
                                                    rc.height());
    return iRet > 0 ? 0 : 3;
}

int CameraSession::CtrlSound(int bOn)
{
    ICameraLib* pLib = GetCameraLib();
    const int lId = m_lSdkLoginId.load();
    // Sound needs a login the library confirms, not just a held id.
    if (lId == 0 || pLib->SDK_IsCameraLogined(lId) <= 0) {
        PrintLog(2, "CameraSession::CtrlSound  SDK_IsCameraLogined false");
        return 1;
    }
    if (bOn) {
        // Both calls are made even if the first fails; the audio status changes only when both
        // answer > 0.
        const int r1 = pLib->SDK_OpenSound(lId);
        const int r2 = pLib->SDK_OpenClientSpeaker(lId);
        if (r1 > 0 && r2 > 0) {
            m_pAudioStatus->ChangeStatus(1);
            return 0;
        }
        PrintLog(2, "CameraSession::CtrlSound  SDK_OpenSound|SDK_OpenClientSpeaker false");
        return 2;
    }
    const int r1 = pLib->SDK_CloseSound(lId);
    // Closing the speaker takes no login id.
    const int r2 = pLib->SDK_CloseClientSpeaker();
    if (r1 > 0 && r2 > 0) {
        m_pAudioStatus->ChangeStatus(0);
        return 0;
    }
    PrintLog(2, "CameraSession::CtrlSound  SDK_CloseSound|SDK_CloseClientSpeaker false");
    return 2;
}

int CameraSession::SnapShot(const QString& strPath)
{
    // With no stream pushing, it returns 0 and nothing is taken.
    if (m_iStreamStatus.load() != STATUS_PUSH_STREAM) {
        PrintLog(3, "CameraSession::SnapShot m_iStreamStatus != STATUS_PUSH_STREAM ");
        return 0;
    }
    QByteArray narrow;
    if (!_narrow_path(strPath, narrow)) {
        PrintLog(1, "CameraSession::SnapShot path not usable {%lld characters}", static_cast<long long>(strPath.size()));
        return 1;
    }
    const int lRet = GetCameraLib()->SDK_GetSnapShot(m_lSdkLoginId.load(), narrow.constData());
    if (lRet <= 0) {
        PrintLog(1, "CameraSession::SnapShot  SDK_GetSnapShot lRet=%d", lRet);
        return 1;
    }
    return 0;
}

int CameraSession::SaveRealVideo(bool bStart, QString& strPath)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    // The stop branch runs even when nothing is recording and returns the last stored file name.
    if (!bStart)
        return _stop_recording_locked(&strPath);
    if (m_iSaving.load())
        return 0;
    QByteArray narrow;
    if (!_narrow_path(strPath, narrow)) {
        PrintLog(1, "CameraSession::SaveRealVideo path not usable {%lld characters}",
                 static_cast<long long>(strPath.size()));
        return 1;
    }
    // The name is stored before the library call, so after a refused start the stored name is the
    // new one while m_iSaving stays 0.
    m_cs_save_file_name = strPath;
    const int lRet = GetCameraLib()->SDK_RecordMP4(m_lSdkLoginId.load(), narrow.constData());
    if (lRet <= 0) {
        PrintLog(1, "CameraSession::SaveRealVideo SDK_RecordMP4 lRet=%d", lRet);
        return 1;
    }
    m_iSaving.store(1);
    return 0;
}

int CameraSession::_stop_recording_locked(QString* pstrPath)
{
    // Cleared before the library call, so even a refused stop leaves the session counted as not
    // recording. The path is handed back even on failure.
    m_iSaving.store(0);
    if (pstrPath)
        *pstrPath = m_cs_save_file_name;
    const int lRet = GetCameraLib()->SDK_StopRecordMP4(m_lSdkLoginId.load());
    if (lRet <= 0) {
        PrintLog(1, "CameraSession::SaveRealVideo SDK_StopRecordMP4 lRet=%d", lRet);
        return 1;
    }
    return 0;
}

void CameraSession::getStreamImageSize(int& iWidth, int& iHeight) const
{
    iWidth = m_iStreamWidth.load();
    iHeight = m_iStreamHeight.load();
}

int CameraSession::getAudioStatus(int& iStatus) const
{
    iStatus = m_pAudioStatus ? m_pAudioStatus->GetStatus() : 0;
    return 0;
}

int CameraSession::isSavingVideo(int& iSaving) const
{
    iSaving = m_iSaving.load() ? 1 : 0;
    return 0;
}

int CameraSession::getVideoStatusText(QString& strText)
{
    strText.clear();
    // Status text is only given while pushing a stream on a confirmed login: 1 means no stream, 2
    // means the login is lost.
    if (m_iStreamStatus.load() != STATUS_PUSH_STREAM)
        return 1;
    const int lId = m_lSdkLoginId.load();
    if (lId == 0 || GetCameraLib()->SDK_IsCameraLogined(lId) <= 0)
        return 2;
    strText = m_pVideoStatus->GetText();
    return 0;
}

void CameraSession::refreshStatus()
{
    ICameraLib* pLib = GetCameraLib();
    const int lId = m_lSdkLoginId.load();
    // Ticks and sound state are refreshed only while the library confirms the login. Exactly 1
    // from SDK_IsPlayingSound means playing; if that call fails, iPlaying stays 0 and the status
    // reads off.
    const bool bAlive = lId != 0 && pLib->SDK_IsCameraLogined(lId) >= 1;
    if (bAlive && m_pVideoStatus)
        m_pVideoStatus->Tick();
    if (m_pAudioStatus && bAlive) {
        int iPlaying = 0;
        pLib->SDK_IsPlayingSound(lId, &iPlaying);
        m_pAudioStatus->ChangeStatus(iPlaying == 1 ? 1 : 0);
    }
}

// ---- frames (camera library thread) ----

void CameraSession::_real_data_callback(int lLoginID, const unsigned char* pData, int nSize,
                                        const SDK_FrameInfo* pInfo, void* pUser)
{
    // pUser is the session registered in _start_play; a null user is ignored.
    if (auto* pSession = static_cast<CameraSession*>(pUser))
        pSession->_on_real_frame(lLoginID, pData, nSize, pInfo);
}

int CameraSession::_on_real_frame(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo)
{
    // Only frame type 0 is handled; other types return 3 and are not counted.
    if (!pInfo || pInfo->stFrame.iFrameType != 0)
        return 3;
    // bySub 0 marks a key frame; only key frames are checked and change the stored size.
    const bool bKey = pInfo->stFrame.bySub == 0;
    const int iWidth = pInfo->stFrame.iWidth;
    const int iHeight = pInfo->stFrame.iHeight;
    int iResult = 0;
    if (bKey) {
        const HWND hWnd = m_hVideoWnd.load();
        // Example: a key frame wider than kMaxWidth with a valid window gives 2 and stores 0×0. It
        // is still posted and passed to SetResolution, which always receive the frame's own
        // numbers.
        if (m_lSdkLoginId.load() == 0 || m_iSdkPlayHandle.load() == 0 || !hWnd || !IsWindow(hWnd)) {
            iResult = 1;
        } else if (iWidth < 0 || iWidth > CVideoStatus::kMaxWidth || iHeight < 0 || iHeight > CVideoStatus::kMaxHeight) {
            iResult = 2;
        }
        if (iResult == 0) {
            m_iStreamWidth.store(iWidth);
            m_iStreamHeight.store(iHeight);
        } else {
            m_iStreamWidth.store(0);
            m_iStreamHeight.store(0);
        }
        // The window is told every key frame's size; it ignores values <= 0 and repeats.
        if (hWnd && iWidth > 0 && iHeight > 0)
            PostMessage(hWnd, WM_SESSION_VIDEO_SIZE, static_cast<WPARAM>(iWidth), static_cast<LPARAM>(iHeight));
        m_pVideoStatus->SetResolution(iWidth, iHeight);
    }
    // Every handled video frame is counted, and bytes count as 0 when pData is null.
    m_pVideoStatus->AddFrames(1);
    m_pVideoStatus->AddBytes(pData ? nSize : 0);
    return iResult;
}

// ---- camera type ----

int CameraSession::getCameraType(QString& strModel)
{
    ICameraLib* pLib = GetCameraLib();
    const int lId = m_lSdkLoginId.load();
    if (lId == 0 || pLib->SDK_IsCameraLogined(lId) <= 0) {
        PrintLog(1, "CameraSession getCameraType login id is invalid ");
        return 1;
    }
    int iType = 0;
    if (pLib->SDK_GetCameraType(lId, &iType) <= 0)
        return 2;
    // The code is cached for _known_camera_type; CameraModelName turns it into the model text.
    m_i_camera_type.store(iType);
    strModel = CameraModelName(iType);
    PrintLog(3, "CameraSession.getCameraType  value={%d}", iType);
    return 0;
}

// A cached code of 0 means unknown, so every call repeats the query until the camera answers.
int CameraSession::_known_camera_type(const char* pszCaller)
{
    // Asked once; a failed query is asked again next time.
    if (m_i_camera_type.load() == 0) {
        QString strModel;
        getCameraType(strModel);
    }
    const int iType = m_i_camera_type.load();
    if (iType == 0)
        PrintLog(1, "CameraSession %s m_i_camera_type is invalid ", pszCaller);
    return iType;
}

int CameraSession::getCameraSubType(int& iSubType)
{
    iSubType = 0;
    const int iType = _known_camera_type("getCameraSubType");
    if (iType == 0)
        return 2;
    iSubType = CameraSubType(iType);
    // A known type whose sub type maps to 0 gives 3, with iSubType left at 0.
    return iSubType == 0 ? 3 : 0;
}

int CameraSession::getCameraEtcRole(int& iRole)
{
    iRole = 0;
    const int iType = _known_camera_type("getCameraEtcRole");
    if (iType == 0)
        return 2;
    iRole = CameraEtcRole(iType);
    return iRole == 0 ? 3 : 0;
}

int CameraSession::getKVPlayID()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    // Opened once under m_mtx. An id <= 0 is not kept, so the call returns 0 and the next call
    // tries again.
    if (m_lKVPlayId.load() == 0) {
        const int iId = GetCameraLib()->KVPlay_OpenStream(0);
        if (iId > 0)
            m_lKVPlayId.store(iId);
    }
    return m_lKVPlayId.load();
}
