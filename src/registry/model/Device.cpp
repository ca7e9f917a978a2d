/*
 * Implements Device. The constructor creates four stream sessions and one command session, tells
 * each its type and owning Device, and stops at the first failed allocation, noting which one in
 * m_iCreateResult. setCamera stores the record-to-device link in a process-wide map guarded by
 * g_mtxLinks; DeviceOfCamera reads that map and the destructor removes the link. Stream pulls and
 * stops go through _session_for_stream and update both stream-state atomics, which setStatus also
 * writes. Settings calls go to the main session, or to the sub session when there is no main
 * session.
 */
#include "registry/model/Device.h"

#include "camera/session/CameraSession.h"
#include "registry/model/CameraInfo.h"

#include "ZOVezovAza.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace {
// Session types in stream order, so index i holds the type for stream i + 1.
constexpr int kSessionTypes[4] = {MAIN_STREAM, SUB_STREAM, THIRD_STREAM, FOURTH_STREAM};

// Record → Device links (the record itself keeps no pointer).
std::mutex g_mtxLinks;
// Keyed by record address. setCamera adds entries and _unlink removes them, both under g_mtxLinks.
std::unordered_map<const CameraInfo*, Device*> g_mapLinks;

// The caller holds g_mtxLinks. The entry is erased only while it still points at pDevice, so a
// link that another Device has since taken for the same record is kept.
void _unlink(const CameraInfo* pCamera, const Device* pDevice)
{
    if (!pCamera)
        return;
    const auto it = g_mapLinks.find(pCamera);
    if (it != g_mapLinks.end() && it->second == pDevice)
        g_mapLinks.erase(it);
}
}  // namespace

Device* DeviceOfCamera(const CameraInfo* pCamera)
{
    if (!pCamera)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mtxLinks);
    const auto it = g_mapLinks.find(pCamera);
    return it == g_mapLinks.end() ? nullptr : it->second;
}

Device::Device()
{
    // Sessions are created in order 1 to 4. On failure, m_iCreateResult is the 1-based number of
    // the failed session and later sessions stay null; a failure on the third gives 3 and leaves
    // sessions 3, 4 and the command session null.
    for (int i = 0; i < 4; ++i) {
        m_apSessions[i].reset(new (std::nothrow) CameraSession());
        if (!m_apSessions[i]) {
            m_iCreateResult = i + 1;
            return;
        }
        m_apSessions[i]->setSessionType(kSessionTypes[i]);
        m_apSessions[i]->setDevice(this);
    }
    m_pCmdSession.reset(new (std::nothrow) CameraSession());
    if (!m_pCmdSession) {
        m_iCreateResult = 5;
        return;
    }
    m_pCmdSession->setSessionType(COMMAND_SESSION);
    m_pCmdSession->setDevice(this);
}

Device::~Device()
{
    {
        // The link is dropped before the sessions go, so DeviceOfCamera stops returning this
        // Device once destruction starts.
        std::lock_guard<std::mutex> lock(g_mtxLinks);
        _unlink(m_pCamera, this);
    }
    // The explicit resets fix the teardown order: streams 1 to 4 first, then the command session.
    for (auto& pSession : m_apSessions)
        pSession.reset();
    m_pCmdSession.reset();
}

int Device::setCamera(CameraInfo* pCamera)
{
    // A null record leaves the old link and the sessions unchanged.
    if (!pCamera)
        return 1;
    {
        std::lock_guard<std::mutex> lock(g_mtxLinks);
        // The old record's link is removed and the new one set in one locked step, so no other
        // thread sees both links or neither.
        _unlink(m_pCamera, this);
        g_mapLinks[pCamera] = this;
    }
    m_pCamera = pCamera;
    for (auto& pSession : m_apSessions) {
        // Sessions that could not be created are skipped.
        if (pSession)
            pSession->setCamera(pCamera);
    }
    if (m_pCmdSession)
        m_pCmdSession->setCamera(pCamera);
    return 0;
}

CameraSession* Device::_session_for_stream(int iStreamIndex) const
{
    // Only 1..4 are accepted; the array index is the stream number minus one. Null is also
    // returned for a session that was never created.
    if (iStreamIndex < STREAM_1 || iStreamIndex > STREAM_4)
        return nullptr;
    return m_apSessions[iStreamIndex - 1].get();
}

int Device::_pull(int iStreamIndex, HWND hWnd, const QRect& rc)
{
    CameraSession* pSession = _session_for_stream(iStreamIndex);
    if (!pSession)
        return 11;
    const int iRet = pSession->GetRealTimeStream(hWnd, rc);
    if (iRet == 0) {
        // Both the stream flag and the matching slot of the 10-entry array are set only on
        // success; a failed pull leaves both states as they were.
        m_aiStream[iStreamIndex - 1].store(STATUS_PUSH_STREAM);
        m_aiStreamArr[iStreamIndex - 1].store(STATUS_PUSH_STREAM);
        switch (iStreamIndex) {
        case STREAM_1: PrintLog(3, "Device.PullMainStream.  STATUS_PUSH_STREAM "); break;
        case STREAM_2: PrintLog(3, "Device.PullSubStream STATUS_PUSH_STREAM "); break;
        case STREAM_3: PrintLog(3, "iStreamArr STREAM_3=STATUS_PUSH_STREAM"); break;
        default: PrintLog(3, "iStreamArr STREAM_4=STATUS_PUSH_STREAM"); break;
        }
    }
    return iRet;
}

int Device::PullMainStream(HWND hWnd, const QRect& rc)
{
    return _pull(STREAM_1, hWnd, rc);
}

int Device::PullSubStream(HWND hWnd, const QRect& rc)
{
    return _pull(STREAM_2, hWnd, rc);
}

int Device::PullStream(int iStreamIndex, HWND hWnd, const QRect& rc)
{
    return _pull(iStreamIndex, hWnd, rc);
}

int Device::StopStream(int iStreamIndex)
{
    CameraSession* pSession = _session_for_stream(iStreamIndex);
    if (!pSession)
        return 1;
    // The session is stopped and both states are cleared even if no stream was running.
    pSession->stopRealTimeStream();
    m_aiStream[iStreamIndex - 1].store(STATUS_NO_STREAM);
    m_aiStreamArr[iStreamIndex - 1].store(STATUS_NO_STREAM);
    PrintLog(3, "iStreamArr STREAM_%d=STATUS_NO_STREAM", iStreamIndex);
    return 0;
}

CameraSession* Device::GetSession(int iIndex)
{
    // A stream slot can be null when creation stopped early; that null is returned as it is.
    if (iIndex >= STREAM_1 && iIndex <= STREAM_4)
        return m_apSessions[iIndex - 1].get();
    if (iIndex == SESSION_SELECTOR_COMMAND && m_pCmdSession) {
        // The command session only while it is logged in; a first false answer is asked again
        // (the first call may just have dropped a dead login or carried out a logout request).
        if (m_pCmdSession->IsLogined() || m_pCmdSession->IsLogined())
            return m_pCmdSession.get();
    }
    return nullptr;
}

bool Device::IsLogined(int iIndex)
{
    // A stream session that was never created counts as not logged in.
    if (iIndex >= STREAM_1 && iIndex <= STREAM_4)
        return m_apSessions[iIndex - 1] && m_apSessions[iIndex - 1]->IsLogined();
    if (iIndex == SESSION_INDEX_COMMAND)
        return m_pCmdSession && m_pCmdSession->IsLogined();
    return false;
}

bool Device::IsMainOrSubLogined(bool bMain)
{
    // Index 0 is the main session, 1 the sub session.
    CameraSession* pSession = m_apSessions[bMain ? 0 : 1].get();
    return pSession && pSession->IsLogined();
}

int Device::GetLastLoginError() const
{
    if (m_apSessions[0])
        return m_apSessions[0]->getLastLoginError();
    if (m_apSessions[1])
        return m_apSessions[1]->getLastLoginError();
    return 100;
}

void Device::setStatus(int iStreamID, int iStatus)
{
    // Ids 1..10 map to array indexes 0..9. For example, setStatus(7, 1) sets only iStreamArr[6],
    // while setStatus(2, 5) stores STATUS_NO_STREAM in both iStreamArr[1] and iStream[1].
    if (iStreamID < 1 || iStreamID > 10)
        return;
    int iStored = iStatus;
    if (iStatus == STATUS_NO_STREAM || iStatus == STATUS_PUSH_STREAM) {
        PrintLog(3, "Device::setStatus     iStreamID = %d  status=%d ", iStreamID, iStatus);
    } else {
        iStored = STATUS_NO_STREAM;
        PrintLog(2, "Device::setStatus default STATUS_NO_STREAM iStreamID = %d ", iStreamID);
    }
    m_aiStreamArr[iStreamID - 1].store(iStored);
    if (iStreamID <= 4)
        m_aiStream[iStreamID - 1].store(iStored);
}

void Device::getStatus(DeviceStatus* pStatus) const
{
    if (!pStatus)
        return;
    for (int i = 0; i < 4; ++i)
        pStatus->iStream[i] = m_aiStream[i].load();
    for (int i = 0; i < 10; ++i)
        pStatus->iStreamArr[i] = m_aiStreamArr[i].load();
}

DeviceStatus Device::getStatus() const
{
    DeviceStatus status{};
    getStatus(&status);
    return status;
}

CameraSession* Device::_config_session() const
{
    if (m_apSessions[0])
        return m_apSessions[0].get();
    return m_apSessions[1].get();
}

int Device::Upgrade(const QString& strImagePath)
{
    CameraSession* pSession = _config_session();
    return pSession ? pSession->UpgradeImage(strImagePath) : 0;
}

int Device::ReadNetwork(NetworkSettings& settings)
{
    CameraSession* pSession = _config_session();
    return pSession ? pSession->getNetwork(settings) : 1;
}

int Device::WriteNetwork(const NetworkSettings& settings)
{
    CameraSession* pSession = _config_session();
    return pSession ? pSession->setNetwork(settings) : 1;
}

int Device::CtrlPtzTransSettings(PtzTransSettings& settings)
{
    CameraSession* pSession = _config_session();
    return pSession ? pSession->ctrl_ptz_net_trans_settings(settings) : 1;
}
