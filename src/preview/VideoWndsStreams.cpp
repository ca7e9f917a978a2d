// CVideoWnds: which cell shows which stream — handing out cells for new streams, closing and
// releasing them, changing the focus cell's stream type, the lookups by cell, window, camera and
// session, keeping and reopening streams around tracking parameter editing, and forgetting a
// camera that is deleted. Every change runs under the grid mutex.
#include "preview/VideoWnds.h"

#include "bus/NotifyIds.h"
#include "camera/session/CameraSession.h"
#include "platform/os/AppLogRelay.h"
#include "preview/VideoFullScreen.h"
#include "registry/model/CameraInfo.h"
#include "registry/model/Device.h"

#include "ZOVezovAza.h"

#include <cstdint>

namespace {

// Keeps only the low 32 bits of the address so that it fits the %08X fields of the log lines
// below.
unsigned _ptr32(const void* p)
{
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p));
}

} // namespace

// This is false when there is no map, when the index is outside 0..3, or when the cell holds no
// positive play handle. Otherwise the map's Find decides, so a cell whose handle has already left
// the map counts as empty for every lookup.
bool CVideoWnds::_cell_entry(int iIndex, SPlaySession& entry) const
{
    CPlaySessionMap* pMap = _map();
    if (!pMap || !_is_cell_index(iIndex) || m_aiPlayHandle[iIndex] <= 0)
        return false;
    return pMap->Find(m_aiPlayHandle[iIndex], entry);
}

void CVideoWnds::_recount_used()
{
    // Only the first m_iWndCount cells are counted. In the single layout that is cell 0 alone, so
    // busy cells 1..3 stay out of m_iUsedCount.
    int n = 0;
    for (int i = 0; i < m_iWndCount && i < kCells; ++i) {
        if (m_apWnds[i] && !m_apWnds[i]->IsReady())
            ++n;
    }
    m_iUsedCount = n;
}

void CVideoWnds::_clear_cell(int iIndex)
{
    // There is no bounds check here; every caller has already validated the index. The play handle
    // 0 marks the cell as empty for _cell_entry and GetPlayHandle.
    m_aiPlayHandle[iIndex] = 0;
    m_apSession[iIndex] = nullptr;
    if (m_apWnds[iIndex])
        m_apWnds[iIndex]->ResetWnd();
}

int CVideoWnds::GetPlayHandle(int iIndex) const
{
    return _is_cell_index(iIndex) ? m_aiPlayHandle[iIndex] : 0;
}

CameraSession* CVideoWnds::GetCellSession(int iIndex) const
{
    return _is_cell_index(iIndex) ? m_apSession[iIndex] : nullptr;
}

bool CVideoWnds::IsSavedForResume(int iIndex) const
{
    return _is_cell_index(iIndex) && m_aSaved[iIndex].bResume;
}

CameraSession* CVideoWnds::GetSavedSession(int iIndex) const
{
    return _is_cell_index(iIndex) ? m_aSaved[iIndex].pSession : nullptr;
}

// ---- handing out cells ----

HWND CVideoWnds::_take_cell(int iIndex, QRect& rc)
{
    // This returns null when the index has no cell or OccupyWnd refuses it. The used count is
    // refreshed only after a cell is actually taken.
    CVideoWnd* pWnd = GetCell(iIndex);
    if (!pWnd || !pWnd->OccupyWnd(rc))
        return nullptr;
    _recount_used();
    return pWnd->GetSafeHwnd();
}

HWND CVideoWnds::GetReadyVideoWnd(QRect& rc)
{
    // The recursive mutex is taken once here, so the nested CloseStreamByIndex calls and the retry
    // below lock it again without blocking.
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    return _get_ready_video_wnd(rc, true);
}

HWND CVideoWnds::_get_ready_video_wnd(QRect& rc, bool bMayReplace)
{
    // Steps 2 and 4 compare m_iUsedCount with m_iWndCount, so the count must be current before
    // they run.
    _recount_used();
    // 1. Maximised: the focus cell's stream is replaced.
    if (m_b_max_size && _is_usable_index(m_iFocusIndex)) {
        // The focus cell is closed even if it is idle. In that case CloseStreamByIndex finds no
        // map entry and returns without changes.
        PrintLog(3, " CVideoWnds::GetReadyVideoWnd m_b_max_size m_iFocusIndex=%d ", m_iFocusIndex.load());
        CloseStreamByIndex(m_iFocusIndex);
        // Setting m_iNextPlayingIndex to the same cell lets SetPlayHandleToPlayingWnd clear it
        // once the stream has its handle.
        m_iNextPlayingIndex = m_iFocusIndex;
        m_iPlayingIndex = m_iFocusIndex;
        return _take_cell(m_iFocusIndex, rc);
    }
    // 2. The free cell the user clicked last.
    if (_is_usable_index(m_iNextPlayingIndex) && m_iUsedCount < m_iWndCount) {
        // The guard needs some free cell, not that the clicked cell itself is free. For example,
        // if cell 2 is clicked but busy and cell 0 is free, the take fails here and step 3 gives
        // cell 0 and moves the focus there.
        const int i = m_iNextPlayingIndex;
        m_iPlayingIndex = i;
        m_iFocusIndex = i;
        SetWindowFocus(i, true);
        // The click is cleared before the attempt, so a failed take does not pin later requests to
        // that cell.
        m_iNextPlayingIndex = -1;
        if (HWND hWnd = _take_cell(i, rc))
            return hWnd;
        // Taken meanwhile: the first free cell will do.
    }
    // 3. The first free cell.
    for (int i = 0; i < m_iWndCount && i < kCells; ++i) {
        // OccupyWnd is tried on each cell in order, and the first one that accepts wins.
        if (HWND hWnd = _take_cell(i, rc)) {
            m_iPlayingIndex = i;
            m_iFocusIndex = i;
            SetWindowFocus(i, true);
            return hWnd;
        }
    }
    // 4. Every cell is busy: the clicked busy cell, else the next in turn, is closed and taken. Once.
    if (bMayReplace && m_iWndCount > 0 && m_iUsedCount >= m_iWndCount) {
        // The clicked cell is preferred even though it is busy. If closing cannot free it, the
        // click is dropped so the next request rotates instead.
        if (_is_usable_index(m_iNextPlayingIndex)) {
            const int i = m_iNextPlayingIndex;
            CloseStreamByIndex(i);
            if (m_apWnds[i] && !m_apWnds[i]->IsReady())
                m_iNextPlayingIndex = -1;   // it could not be freed; do not insist on it
        } else {
            m_iNextPlayingIndex = -1;
            // This brings m_iReplaceIndex back into 0..m_iWndCount-1. For example, index 3 after
            // switching to one window becomes 0. The increment then rotates replacements as 0, 1,
            // 2, 3, 0.
            m_iReplaceIndex = ((m_iReplaceIndex % m_iWndCount) + m_iWndCount) % m_iWndCount;
            CloseStreamByIndex(m_iReplaceIndex);
            m_iReplaceIndex = (m_iReplaceIndex + 1) % m_iWndCount;
        }
        // The retry passes false, so at most one stream is closed per request. If the cell is
        // still busy, step 5 returns null.
        return _get_ready_video_wnd(rc, false);
    }
    // 5.
    return nullptr;
}

void CVideoWnds::ReleasePlayingWnd()
{
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    if (CVideoWnd* pWnd = GetCell(m_iPlayingIndex)) {
        // Only a cell whose stream never got into the map is given back.
        CPlaySessionMap* pMap = _map();
        const int iHandle = m_aiPlayHandle[m_iPlayingIndex];
        // A cell is given back only if it is busy and its handle is not yet in the play-session
        // map. A stream that has already registered keeps its cell.
        if (!pWnd->IsReady() && !(pMap && iHandle > 0 && pMap->Contains(iHandle)))
            pWnd->FreeWnd();
    }
    // Clearing the playing index makes a later SetPlayHandleToPlayingWnd return 2 instead of
    // writing to a stale cell.
    m_iPlayingIndex = -1;
    _recount_used();
}

int CVideoWnds::SetPlayHandleToPlayingWnd(int iPlayHandle)
{
    // Handles must be positive because 0 in m_aiPlayHandle means an empty cell.
    if (iPlayHandle <= 0)
        return 1;
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    CVideoWnd* pWnd = GetCell(m_iPlayingIndex);
    if (!pWnd)
        return 2;
    m_aiPlayHandle[m_iPlayingIndex] = iPlayHandle;
    pWnd->SetPlayHandle(iPlayHandle);
    if (m_iNextPlayingIndex == m_iPlayingIndex)
        m_iNextPlayingIndex = -1;
    return 0;
}

int CVideoWnds::SetSessionByPlayHandle(int iPlayHandle, CameraSession* pSession)
{
    if (iPlayHandle <= 0 || !pSession)
        return 1;
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    // The first cell carrying the handle receives the session; handles are expected to appear in
    // at most one cell.
    for (int i = 0; i < kCells; ++i) {
        if (m_aiPlayHandle[i] == iPlayHandle) {
            m_apSession[i] = pSession;
            return 0;
        }
    }
    return 3;
}

// ---- closing ----

void CVideoWnds::CloseStreamByIndex(int iIndex)
{
    // The index is checked before locking so that a bad index never touches the tables.
    if (!_is_cell_index(iIndex)) {
        PrintLog(2, "CloseStreamByIndex input param index invalid");
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    const int iHandle = m_aiPlayHandle[iIndex];
    PrintLog(3, "CVideoWnds::CloseStreamByIndex index=%d, play_handle=%d ", iIndex, iHandle);
    CPlaySessionMap* pMap = _map();
    SPlaySession entry;
    // A cell without a handle, or whose handle is missing from the map, is left untouched and
    // stays busy. That is why step 4 of _get_ready_video_wnd checks IsReady after closing.
    if (!pMap || iHandle <= 0 || !pMap->Find(iHandle, entry)) {
        PrintLog(2, "CVideoWnds::CloseStreamByIndex map not find result");
        return;
    }
    PrintLog(3, "CVideoWnds::CloseStreamByIndex index=%d, play_handle=%d, sess=%08X ", iIndex, iHandle,
             _ptr32(entry.pSession));
    int lLoginId = 0;
    if (entry.pSession) {
        PrintLog(3, "CVideoWnds::CloseStreamByIndex >>pSess call stop realtime stream");
        lLoginId = entry.pSession->getLoginId();
        // The stream is stopped before the cell is cleared and the map entry erased, while the
        // session pointer from the entry is still in hand.
        entry.pSession->stopRealTimeStream();
    }
    _clear_cell(iIndex);
    _recount_used();
    pMap->Erase(iHandle);
    PrintLog(3,
             "CVideoWnds::CloseStreamByIndex<index %d, play handle %d, sess id  %d> erase "
             "m_pMainPreviewMgr->m_map_view_session_wnd",
             iIndex, iHandle, lLoginId);
}

int CVideoWnds::ReleaseWnd(int iPlayHandle)
{
    if (iPlayHandle <= 0) {
        RelayAppLog(2, QStringLiteral("CVideoWnds::ReleaseWnd play handle invalid "));
        return 1;
    }
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    CPlaySessionMap* pMap = _map();
    SPlaySession entry;
    if (!pMap || !pMap->Find(iPlayHandle, entry)) {
        RelayAppLog(2, QStringLiteral("CVideoWnds::ReleaseWnd map not find "));
        return 2;
    }
    // The cell with that play handle; failing that, the cell the entry names.
    int iIndex = -1;
    // The search first looks for the cell recorded with this handle. The second loop matches the
    // entry's window, which covers a cell whose handle was never set.
    for (int i = 0; i < kCells && iIndex < 0; ++i) {
        if (m_aiPlayHandle[i] == iPlayHandle)
            iIndex = i;
    }
    for (int i = 0; i < kCells && iIndex < 0; ++i) {
        if (m_apWnds[i] && entry.hWnd && m_apWnds[i]->GetSafeHwnd() == entry.hWnd)
            iIndex = i;
    }
    if (iIndex >= 0) {
        _clear_cell(iIndex);
        _recount_used();
    }
    // The map entry is erased even when no cell matched; the log then shows kNoCellIndex.
    pMap->Erase(iPlayHandle);
    PrintLog(3, "CVideoWnds::ReleaseWnd succ <index %d ,handle %x, hwnd %x>", iIndex >= 0 ? iIndex : kNoCellIndex,
             static_cast<unsigned>(iPlayHandle), _ptr32(entry.hWnd));
    return 0;
}

int CVideoWnds::ChangeStreamType(CameraSession** ppSession, int iStreamType)
{
    if (!ppSession) {
        PrintLog(1, "CVideoWnds::ChangeStreamType  err 1 ");
        return 1;
    }
    if (iStreamType != 1 && iStreamType != 2) {
        PrintLog(1, "CVideoWnds::ChangeStreamType  err 2 ");
        return 2;
    }
    CameraSession* pOld = *ppSession;
    if (!pOld) {
        PrintLog(1, "CVideoWnds::ChangeStreamType  err 3 ");
        return 3;
    }
    // The replacement session comes from the same Device as the old one, picked by stream type 1
    // or 2, before the lock is taken.
    Device* pDevice = pOld->getDevice();
    CameraSession* pNew = pDevice ? pDevice->GetSession(iStreamType) : nullptr;
    if (!pNew) {
        PrintLog(1, "CVideoWnds::ChangeStreamType  err 4 ");
        return 4;
    }
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    // The atomic focus index is read once so that every step below uses the same cell.
    const int iFocus = m_iFocusIndex;
    CVideoWnd* pWnd = _is_usable_index(iFocus) ? GetCell(iFocus) : nullptr;
    if (!pWnd) {
        PrintLog(1, "CVideoWnds::ChangeStreamType  err 4.1 ");
        return 41;
    }
    // If the focus cell is idle, closing does nothing and OccupyWnd works on it directly.
    CloseStreamByIndex(iFocus);
    QRect rc;
    if (!pWnd->OccupyWnd(rc)) {
        PrintLog(1, "CVideoWnds::ChangeStreamType  err 4.1 ");
        return 41;
    }
    // A non-zero result means failure. The cell is freed, and the old stream, already stopped
    // above, stays closed.
    if (pNew->GetRealTimeStream(pWnd->GetSafeHwnd(), rc) != 0) {
        pWnd->FreeWnd();
        _recount_used();
        PrintLog(1, "CVideoWnds::ChangeStreamType  err 5 ");
        return 5;
    }
    const int iHandle = pNew->getPlayHandle();
    pWnd->SetPlayHandle(iHandle);
    m_aiPlayHandle[iFocus] = iHandle;
    m_apSession[iFocus] = pNew;
    // Without a map, the cell still shows the stream, but the map-based lookups will not find it.
    if (CPlaySessionMap* pMap = _map()) {
        pMap->Insert(iHandle, pNew, pWnd->GetSafeHwnd());
        PrintLog(3, "CVideoWnds::ChangeStreamType play_sess_map  ins{play_handle=%d, psess=%08X, hwnd=%08X} ", iHandle,
                 _ptr32(pNew), _ptr32(pWnd->GetSafeHwnd()));
    }
    _recount_used();
    *ppSession = pNew;
    PrintLog(3, "CVideoWnds::ChangeStreamType pSess %p emSessType %d ", static_cast<void*>(pNew), pNew->getSessionType());
    return 0;
}

// ---- lookups ----

CameraSession* CVideoWnds::GetCameraSessByWndIndex(int iIndex)
{
    // The status thread reaches this under the same mutex, so the entry cannot be erased while it
    // is read.
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    SPlaySession entry;
    if (!_cell_entry(iIndex, entry))
        return nullptr;
    if (!entry.pSession)
        RelayAppLog(2, QStringLiteral("CVideoWnds::GetCameraSessByWndIndex >>CameraSession pointer is null"));
    return entry.pSession;
}

CameraSession* CVideoWnds::GetCameraSessByFocusWnd()
{
    return GetCameraSessByWndIndex(m_iFocusIndex);
}

CameraSession* CVideoWnds::GetCameraSessByHwnd(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    // Cells are checked first. Other windows are found only through a map entry whose hWnd
    // matches.
    const int iIndex = GetCellIndex(hWnd);
    if (iIndex >= 0)
        return GetCameraSessByWndIndex(iIndex);
    if (CPlaySessionMap* pMap = _map()) {
        for (const auto& [iHandle, entry] : pMap->Entries()) {
            if (entry.hWnd == hWnd)
                return entry.pSession;
        }
    }
    return nullptr;
}

int CVideoWnds::GetFocusWndIndexByDeviceId(int iAppCamId)
{
    if (!IsValidAppCamId(iAppCamId))
        return -1;
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    for (int i = 0; i < kCells; ++i) {
        SPlaySession entry;
        if (_cell_entry(i, entry) && entry.pSession && entry.iAppCamId == iAppCamId)
            return i;
    }
    return -1;
}

int CVideoWnds::GetWndIndexBySession(const CameraSession* pSession)
{
    if (!pSession)
        return -1;
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    for (int i = 0; i < kCells; ++i) {
        SPlaySession entry;
        if (_cell_entry(i, entry) && entry.pSession == pSession)
            return i;
    }
    return -1;
}

int CVideoWnds::GetFocusAppCamId()
{
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    SPlaySession entry;
    // The focus cell must have a map entry with a session and a positive app camera id.
    if (!_cell_entry(m_iFocusIndex, entry) || !entry.pSession || entry.iAppCamId <= 0)
        return -1;
    return entry.iAppCamId;
}

// ---- tracking parameter editing ----

int CVideoWnds::_save_wnd_session()
{
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    // Old records are cleared first so that an earlier editing run cannot reopen stale streams.
    for (SSavedWnd& saved : m_aSaved)
        saved = SSavedWnd{};
    CameraSession* pFocus = GetCameraSessByFocusWnd();
    if (!pFocus)
        return 1;
    const CameraInfo* pFocusCamera = pFocus->getCamera();
    const int lFocusCamera = pFocusCamera ? pFocusCamera->lCameraID : 0;
    if (lFocusCamera <= 0)
        return 2;
    for (int i = 0; i < kCells; ++i) {
        SPlaySession entry;
        if (!_cell_entry(i, entry) || !entry.pSession)
            continue;
        const CameraInfo* pCamera = entry.pSession->getCamera();
        const int lCameraID = pCamera ? pCamera->lCameraID : 0;
        m_aSaved[i].lCameraID = lCameraID;
        m_aSaved[i].iAppCamId = entry.iAppCamId;
        m_aSaved[i].pSession = entry.pSession;
        // Only the focus camera's other cells are closed and marked for resume. Cells showing
        // other cameras are recorded but left playing and unmarked.
        if (lCameraID == lFocusCamera && i != m_iFocusIndex) {
            CloseStreamByIndex(i);
            m_aSaved[i].bResume = true;
        }
    }
    // A non-null focus session means _cell_entry accepted m_iFocusIndex, so the index is within
    // 0..3. The focus cell is marked here but closed only in _resume_wnd_session.
    m_aSaved[m_iFocusIndex].bResume = true;
    return 0;
}

void CVideoWnds::_resume_wnd_session()
{
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    for (int i = 0; i < kCells; ++i) {
        if (!m_aSaved[i].bResume)
            continue;
        // The cell is closed first so that the saved session restarts in a free cell. This is a
        // no-op when the cell is already empty.
        CloseStreamByIndex(i);
        CameraSession* pSession = m_aSaved[i].pSession;
        CVideoWnd* pWnd = GetCell(i);
        if (!pSession || !pWnd)
            continue;
        QRect rc;
        const int bReady = pWnd->OccupyWnd(rc);
        PrintLog(3, "CVideoWnds::_resume_wnd_session bReady=%d i=%d", bReady, i);
        if (!bReady)
            continue;
        // If the restart fails, the cell is freed and its record is dropped by the reset at the
        // end.
        if (pSession->GetRealTimeStream(pWnd->GetSafeHwnd(), rc) != 0) {
            pWnd->FreeWnd();
            continue;
        }
        const int iHandle = pSession->getPlayHandle();
        pWnd->SetPlayHandle(iHandle);
        m_aiPlayHandle[i] = iHandle;
        m_apSession[i] = pSession;
        if (CPlaySessionMap* pMap = _map())
            pMap->Insert(iHandle, pSession, pWnd->GetSafeHwnd());
    }
    _recount_used();
    // All records are cleared after resuming, so a second call reopens nothing.
    for (SSavedWnd& saved : m_aSaved)
        saved = SSavedWnd{};
}

// ---- a camera is deleted ----

void CVideoWnds::_on_camera_delete(int iAppCamId)
{
    if (iAppCamId <= 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    for (int i = 0; i < kCells; ++i) {
        SPlaySession entry;
        // N__MAINPREVIEW_WND_CLOSED carries the cell index and is sent before the stream stops,
        // while the cell still shows the camera.
        if (_cell_entry(i, entry) && entry.iAppCamId == iAppCamId) {
            GetNotifyManager()->Notify(N__MAINPREVIEW_WND_CLOSED, i);
            CloseStreamByIndex(i);
        }
    }
    if (CPlaySessionMap* pMap = _map()) {
        // Entries of this camera that no cell showed are erased too, so the map keeps no pointer
        // to its sessions.
        for (int iHandle : pMap->HandlesOfCamera(iAppCamId))
            pMap->Erase(iHandle);
    }
    for (SSavedWnd& saved : m_aSaved) {
        // Records of the camera are dropped so that _resume_wnd_session never restarts a session
        // of a deleted Device.
        if (saved.pSession && saved.iAppCamId == iAppCamId)
            saved = SSavedWnd{};
    }
    // The full-screen window detaches if it shows this camera's session.
    if (m_pFullScreen && m_pFullScreen->GetSession() &&
        CPlaySessionMap::AppCamIdOf(m_pFullScreen->GetSession()) == iAppCamId)
        m_pFullScreen->Detach();
}
