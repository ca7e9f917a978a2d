// CDlgMainPreviewDeviceList: opening, toggling and stopping a camera's live streams in the video grid.
//
// Opening follows the grid's way: a cell from GetReadyVideoWnd, the stream into it, on failure the
// cell back (ReleasePlayingWnd), on success the play handle and session to the cell and the entry
// into the play-session map. Stopping frees the cell (ReleaseWnd) before the Device stops the stream
// and announces the closed cell (N__MAINPREVIEW_WND_CLOSED).
#include "preview/DlgMainPreviewDeviceList.h"

#include "bus/NotifyIds.h"
#include "camera/session/CameraSession.h"
#include "camera/session/CameraTypeTable.h"
#include "platform/os/AppLogRelay.h"
#include "preview/IMainPreviewMgr.h"
#include "preview/PlaySessionMap.h"
#include "preview/VideoWnds.h"
#include "registry/model/CameraInfo.h"
#include "registry/model/Device.h"

#include "ZOVezovAza.h"

#include <cstdint>
#include <mutex>

namespace {

// Keeps only the low 32 bits of an address, the width the %08X log fields print.
unsigned _ptr32(const void* p)
{
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p));
}

} // namespace

// Reached from _open_stream only after the pull succeeded; the play handle read from the session
// keys both the grid cell and the play-session map entry.
void CDlgMainPreviewDeviceList::_register_stream(CameraSession* pSession, HWND hWnd, bool bMainCall)
{
    // One step for the status thread: the cell and the map entry appear together.
    std::lock_guard<std::recursive_mutex> lock(m_pVideoWnds->GetLock());
    const int iPlayHandle = pSession->getPlayHandle();
    m_pVideoWnds->SetPlayHandleToPlayingWnd(iPlayHandle);
    m_pVideoWnds->SetSessionByPlayHandle(iPlayHandle, pSession);
    const CameraInfo* pCamera = pSession->getCamera();
    // 0 when the session has no camera record; the id only feeds the log line below.
    const int lCameraID = pCamera ? CopyCameraInfo(*pCamera).lCameraID : 0;
    if (bMainCall)
        RelayAppLog(3, QString::asprintf("dlg main preview device list on call main stream , camera id %08d  play "
                                           "handle %08d ",
                                           lCameraID, iPlayHandle));
    else
        RelayAppLog(3, QString::asprintf("dlg main preview device list _pull_stream   , camera id %08d  play handle "
                                           "%08d ",
                                           lCameraID, iPlayHandle));
    // Insert replaces an entry already under this handle and refuses a handle <= 0, in which case
    // the cell keeps the handle and session but the map gets no entry.
    m_pPreview->GetPlaySessionMap().Insert(iPlayHandle, pSession, hWnd);
    if (bMainCall)
        PrintLog(3, "CDlgMainPreviewDeviceList::Start_main_stream play_sess_map  ins{play_handle=%d, psess=%08X, hwnd=%08X} ",
                 iPlayHandle, _ptr32(pSession), _ptr32(hWnd));
    else
        PrintLog(3, "CDlgMainPreviewDeviceList::_pull_streamplay_sess_map  ins{play_handle=%d, psess=%08X, hwnd=%08X} ",
                 iPlayHandle, _ptr32(pSession), _ptr32(hWnd));
}

// Shared by Start_main_stream and _pull_stream; bMainCall only picks the log texts.
int CDlgMainPreviewDeviceList::_open_stream(Device* pDevice, CameraSession* pSession, int iStream, bool bMainCall)
{
    QRect rc;
    // rc is filled by GetReadyVideoWnd and handed on with the window to the Device's pull.
    const HWND hWnd = m_pVideoWnds->GetReadyVideoWnd(rc);
    if (!hWnd) {
        RelayAppLog(1, bMainCall ? QStringLiteral("on main stream > GetReadyVideoWnd failed ")
                                   : QStringLiteral("_pull_stream >GetReadyVideoWnd failed "));
        return 1;
    }
    // Stream 1 goes through PullMainStream, any other index through PullStream with that index.
    const int iPull = iStream == STREAM_1 ? pDevice->PullMainStream(hWnd, rc) : pDevice->PullStream(iStream, hWnd, rc);
    if (iPull != 0) {
        RelayAppLog(1, bMainCall ? QStringLiteral("on main stream >pull main stream failed ")
                                   : QStringLiteral("_pull_stream >pull sub stream failed "));
        // The cell taken above is handed back so a failed pull does not keep a grid slot.
        m_pVideoWnds->ReleasePlayingWnd();
        return 2;
    }
    _register_stream(pSession, hWnd, bMainCall);
    return 0;
}

void CDlgMainPreviewDeviceList::_stop_shown_stream(Device* pDevice, CameraSession* pSession, int iStream)
{
    // The cell index is read while the cell still holds this session's play handle, before
    // ReleaseWnd frees it, so the closed-cell notice names the cell that showed the stream.
    const int iIndex = m_pVideoWnds->GetWndIndexBySession(pSession);
    m_pVideoWnds->ReleaseWnd(pSession->getPlayHandle());
    pDevice->StopStream(iStream);
    GetNotifyManager()->Notify(N__MAINPREVIEW_WND_CLOSED, iIndex);
}

int CDlgMainPreviewDeviceList::Start_main_stream()
{
    // Looked up again by app camera id, so a camera deleted since its row was clicked yields null
    // and the call ends at the member check.
    CameraInfo* pCamera = _selected_camera();
    Device* pDevice = DeviceOfCamera(pCamera);
    if (!m_pVideoWnds || !m_pPreview || !pCamera || !pDevice) {
        RelayAppLog(1, QStringLiteral("Start_main_stream > member point invalid"));
        return kStartNoMember;
    }
    CameraSession* pSession = pDevice->GetSession(STREAM_1);
    if (!pSession) {
        RelayAppLog(1, QStringLiteral("Start_main_stream > session point invalid"));
        return kStartNoSession;
    }
    // The Device's status array is indexed by stream number minus one, so the main stream is slot
    // 0; a main stream already pushing is left as it is and reported as kStartPlaying.
    if (pDevice->getStatus().iStreamArr[STREAM_1 - 1] == STATUS_PUSH_STREAM) {
        RelayAppLog(1, QStringLiteral("Start_main_stream > main stream geted"));
        return kStartPlaying;
    }
    // Example: no ready cell gives 1 and so kStartNoWnd (4); a failed pull gives 2 and so
    // kStartPullFailed (5).
    switch (_open_stream(pDevice, pSession, STREAM_1, true)) {
    case 1: return kStartNoWnd;
    case 2: return kStartPullFailed;
    default: break;
    }
    return kStartOk;
}

int CDlgMainPreviewDeviceList::_pull_stream(int iStream)
{
    // Out-of-range indexes, such as 0 or kStreamMenuMaxItems + 1, return before any lookup.
    if (iStream < 1 || iStream > kStreamMenuMaxItems)
        return kPullBadIndex;
    CameraInfo* pCamera = _selected_camera();
    Device* pDevice = DeviceOfCamera(pCamera);
    if (!m_pVideoWnds || !m_pPreview || !pCamera || !pDevice) {
        RelayAppLog(1, QStringLiteral("_pull_stream > member point invalid"));
        return kPullNoMember;
    }
    CameraSession* pSession = pDevice->GetSession(iStream);
    if (!pSession) {
        RelayAppLog(1, QStringLiteral("_pull_stream > session point invalid"));
        return kPullNoSession;
    }
    // Toggle: a stream already pushing is stopped and reported as kPullStopped, so a second choice
    // of the same menu item closes what the first opened.
    if (pDevice->getStatus().iStreamArr[iStream - 1] == STATUS_PUSH_STREAM) {
        RelayAppLog(3, QStringLiteral("CDlgMainPreviewDeviceList::_pull_stream stop "));
        _stop_shown_stream(pDevice, pSession, iStream);
        return kPullStopped;
    }
    switch (_open_stream(pDevice, pSession, iStream, false)) {
    case 1: return kPullNoWnd;
    case 2: return kPullFailed;
    default: break;
    }
    // Only a successful open reaches here; the block lives on this stack frame, so the address
    // handed to Notify is valid only until _pull_stream returns.
    if (m_pPreview->GetEtcCameraSubType() == SUB_TYPE_QRM) {
        PrintLog(3, " SUB_TYPE_QRM  Notify(N__MAINPREVIEW__DEBUG_QRM");
        unsigned char abyBlock[kQrmDebugBlockSize];
        BuildQrmDebugBlock(iStream, abyBlock);
        GetNotifyManager()->Notify(N__MAINPREVIEW__DEBUG_QRM, reinterpret_cast<NotifyParam>(abyBlock));
    }
    return kPullOpened;
}

int CDlgMainPreviewDeviceList::stop_stream(const CameraInfo* pCamera, int iStream)
{
    PrintLog(1, "CDlgMainPreviewDeviceList::stop_stream in %d \n", iStream);
    Device* pDevice = DeviceOfCamera(pCamera);
    // Unlike _pull_stream, only STREAM_1 to STREAM_4 are accepted and m_pPreview is not needed,
    // since stopping enters nothing into the play-session map.
    if (!m_pVideoWnds || !pCamera || !pDevice || iStream < STREAM_1 || iStream > STREAM_4) {
        RelayAppLog(1, QStringLiteral("stop_stream > member point invalid"));
        return kStopNoMember;
    }
    CameraSession* pSession = pDevice->GetSession(iStream);
    if (!pSession) {
        RelayAppLog(1, QStringLiteral("stop_stream > session point invalid"));
        return kStopNoSession;
    }
    // Playing is judged by the session's own stream status here, not by the Device's status array
    // used when toggling.
    if (pSession->getStreamStatus() != STATUS_PUSH_STREAM)
        return kStopNotPlaying;
    RelayAppLog(3, QStringLiteral("CDlgMainPreviewDeviceList::stop_stream info 1"));
    _stop_shown_stream(pDevice, pSession, iStream);
    return kStopOk;
}
