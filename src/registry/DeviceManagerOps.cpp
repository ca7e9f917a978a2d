// The device management tab's work on cameras and lists: loading, the add paths, deletion, the
// update notifications, filter, sort, numbering, button states and counts.
#include "registry/DialogDeviceManager.h"

#include "bus/NotifyIds.h"
#include "camera/session/CameraSession.h"
#include "platform/window/shell/Shell.h"
#include "registry/CsvImport.h"
#include "registry/DialogAddDevice.h"
#include "skin/SkinPaths.h"

#include "ZOVezovAza.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Receivers get the record's address, not a copy; its lifetime is governed by m_cameras.
NotifyParam _param(const CameraInfo* p) { return reinterpret_cast<NotifyParam>(p); }

QString _tr(bool bCn, const char* pszCn, const char* pszEn) { return QString::fromUtf8(bCn ? pszCn : pszEn); }

// A text bounded for the log (record fields may have no NUL).
template <size_t N>
std::string _log_text(const char (&field)[N])
{
    // N is deduced from the array, so CameraText reads at most the field's size.
    return CameraText(field, N);
}

}  // namespace

// ---- loading ----

int CDialogDeviceManager::LoadCameraList()
{
    // Runs only once. A second call returns 0 without touching the file or the rows.
    if (m_bLoaded)
        return 0;
    std::vector<int> vecLoaded;
    const int iRet = m_cameras.LoadCameraList(*m_pFile, vecLoaded);
    for (int iAppCamId : vecLoaded) {
        // An id whose record cannot be found gets no row.
        const CameraInfo* pCamera = m_cameras.FindCamera(iAppCamId);
        if (!pCamera)
            continue;
        SMgrRowData row;
        FillRowTexts(row, CopyCameraInfo(*pCamera));
        row.m_iStatus = NOT_CONNECTED;
        row.m_strStatus = StatusText(NOT_CONNECTED);
        _insert_mgr_row(row);
    }
    // The shown rows are handed to m_cameras before m_bLoaded is set and SetLoaded is called, so
    // the monitor's first look already finds the full list.
    _renumber_mgr();
    _sync_shown_rows();
    // No login here: the monitor logs the cameras in once it knows the list is loaded.
    m_bLoaded = true;
    if (m_pMonitor)
        m_pMonitor->SetLoaded();
    return iRet;
}

// ---- rows ----

int CDialogDeviceManager::_insert_mgr_row(const SMgrRowData& row)
{
    // The filter builds its rows from this kept copy.
    m_mapRowData[row.m_iAppCamId] = row;
    // Appended rows take their number at once, so renumbering leaves them alone.
    const int iRow = m_listMgr.GetItemCount();
    // Returns what InsertItems returns. Each row's item data carries its app camera id, which
    // _mgr_row_of and ManagedRowIds read back.
    return m_listMgr.InsertItems(iRow, {MgrListItem(row, iRow)});
}

// Maps an app camera id to its current list row, or -1 when the camera has no row. The cache is
// keyed on RowsGeneration, so any insertion, deletion or sort makes the next call rebuild it.
int CDialogDeviceManager::_mgr_row_of(int iAppCamId)
{
    // Rebuilt only when the rows changed, so a camera without a row (deleted, or hidden by the
    // filter) costs a lookup, not a pass over the list.
    if (m_uMgrRowGeneration != m_listMgr.RowsGeneration()) {
        m_mapMgrRow.clear();
        const int iCount = m_listMgr.GetItemCount();
        for (int i = 0; i < iCount; ++i)
            m_mapMgrRow[static_cast<int>(m_listMgr.GetItemData(i))] = i;
        m_uMgrRowGeneration = m_listMgr.RowsGeneration();
    }
    const auto it = m_mapMgrRow.find(iAppCamId);
    return it == m_mapMgrRow.end() ? -1 : it->second;
}

void CDialogDeviceManager::_set_row_status(int iAppCamId, int iStatus, const QString& strText)
{
    // The kept row data is updated even when the camera has no row, so a row restored later by the
    // filter shows the current status.
    auto it = m_mapRowData.find(iAppCamId);
    if (it != m_mapRowData.end()) {
        it->second.m_iStatus = iStatus;
        it->second.m_strStatus = strText;
    }
    const int iRow = _mgr_row_of(iAppCamId);
    if (iRow >= 0)
        m_listMgr.SetItemText(iRow, MGR_COL_STATUS, strText);
}

void CDialogDeviceManager::_renumber_mgr(int iFromRow)
{
    // Numbers only the rows from iFromRow onward; MgrRowNumber supplies each text.
    m_listMgr.SetColumnTexts(MGR_COL_INDEX, iFromRow, MgrRowNumber);
}

void CDialogDeviceManager::_renumber_find()
{
    m_listFind.SetColumnTexts(0, 0, MgrRowNumber);
    // The find count is cached here, and UpdateCounts reads it.
    m_iFindCount = m_listFind.GetItemCount();
}

std::vector<int> CDialogDeviceManager::ManagedRowIds() const
{
    // Ids follow list order, which is the order the monitor works through.
    std::vector<int> vecIds;
    const int iCount = m_listMgr.GetItemCount();
    vecIds.reserve(size_t(iCount));
    for (int i = 0; i < iCount; ++i)
        vecIds.push_back(static_cast<int>(m_listMgr.GetItemData(i)));
    return vecIds;
}

void CDialogDeviceManager::_sync_shown_rows()
{
    // The monitor works on the rows the list shows, in list order.
    m_cameras.SetShownRows(ManagedRowIds());
}

const SMgrRowData* CDialogDeviceManager::FindRowData(int iAppCamId) const
{
    // Returns a pointer into m_mapRowData, or null for an unknown id.
    auto it = m_mapRowData.find(iAppCamId);
    return it == m_mapRowData.end() ? nullptr : &it->second;
}

QString CDialogDeviceManager::StatusText(int iStatus) const
{
    return QString::fromUtf8(ConnectStatusText(iStatus, m_bCn));
}

// ---- files ----

void CDialogDeviceManager::_write_counter_file() { m_pFile->WriteCounter(m_iNewCameraIdValue); }

int CDialogDeviceManager::_rewrite_list_file()
{
    // Cameras marked for deletion stay in the file until the monitor removes them.
    return m_pFile->Rewrite(m_cameras.SnapshotRecords(false));
}

// ---- add paths ----

void CDialogDeviceManager::OnBtnAddDevice()
{
    // Adding before LoadCameraList has run is refused and only logged.
    if (!m_bLoaded) {
        PrintLog(1, "OnBnClicked Button AddDevice >> not init ");
        return;
    }
    CDialogAddDevice dlg(this);
    dlg.SetMode(CDialogAddDevice::kModeAdd);
    if (RunAddDialog(dlg) != IDOK) {
        PrintLog(3, "add camera to system ,bSave false ");
        return;
    }
    // The import option adds the records the dialog already parsed. Every other option takes the
    // single-camera path with the form's fields.
    if (dlg.GetOption() == CDialogAddDevice::kOptionByImport) {
        AddImportedCameras(dlg.GetImportResult());
        return;
    }
    _add_camera_to_system_by_ip(dlg.GetName(), dlg.GetIp(), dlg.GetPort(), dlg.GetUser(), dlg.GetPassword());
}

int CDialogDeviceManager::_add_camera_to_system_by_ip(const std::string& strName, const std::string& strIp, int iPort,
                                                      const std::string& strUser, const std::string& strPassword)
{
    // NextAppCamId returns 0 when no id is left. This method also returns 0 on every failure, and
    // the new id on success.
    const int iAppCamId = m_cameras.NextAppCamId();
    if (iAppCamId == 0) {
        PrintLog(1, " ._add_camera_to_system_by_ip.. no app camera id left ");
        return 0;
    }
    auto pCamera = std::make_unique<CameraInfo>();
    InitCameraInfo(*pCamera);
    pCamera->lCameraID = 0;
    pCamera->lAppCamID = iAppCamId;
    SetCameraText(pCamera->szName, CutUtf8(strName, sizeof(pCamera->szName)));
    // The IP is cut to one byte less than its field. Name, user and password may fill their whole
    // field.
    SetCameraText(pCamera->szIp, CutUtf8(strIp, sizeof(pCamera->szIp) - 1));
    SetCameraText(pCamera->szUser, CutUtf8(strUser, sizeof(pCamera->szUser)));
    SetCameraText(pCamera->szPassword, CutUtf8(strPassword, sizeof(pCamera->szPassword)));
    // A port of 0 leaves whatever port InitCameraInfo set.
    if (iPort != 0)
        pCamera->wPort = static_cast<uint16_t>(iPort & 0xFFFF);
    // The raw pointer is taken before ownership moves into m_cameras. Later steps use it to build
    // the row, send the notifications and append to the file.
    CameraInfo* pRaw = pCamera.get();
    const int iAdd = m_cameras.Add(std::move(pCamera), NOT_CONNECTED);
    if (iAdd != 0) {
        PrintLog(1, " ._add_camera_to_system_by_ip.. add failed lAppId=%d err=%d ", iAppCamId, iAdd);
        return 0;
    }
    // The monitor leaves the camera alone until its row is shown, after the login below.
    _sync_shown_rows();
    PrintLog(3, " ._add_camera_to_system_by_ip.. lAppId=%d ", iAppCamId);

    SMgrRowData row;
    FillRowTexts(row, CopyCameraInfo(*pRaw));
    row.m_iStatus = NOT_CONNECTED;

    Device* pDevice = m_cameras.FindDevice(iAppCamId);
    CameraSession* pMain = pDevice ? pDevice->GetSession(STREAM_1) : nullptr;
    // LoginSdk blocks this thread for up to kAddLoginTimeoutMs. A missing device or session counts
    // as a failed login.
    const bool bLogined = pMain && pMain->LoginSdk(kAddLoginTimeoutMs) == 0;
    const int iStatus = bLogined ? CONNECTED : NOT_CONNECTED;
    // The status is stored in m_cameras before the row exists, so the row and m_cameras agree from
    // the moment the row is inserted.
    m_cameras.SetStatus(iAppCamId, iStatus);
    row.m_iStatus = iStatus;
    row.m_strStatus = StatusText(iStatus);
    _insert_mgr_row(row);
    _renumber_mgr();
    // Device info is refreshed and the online notifications are sent only after a successful
    // login. A camera that failed stays NOT_CONNECTED and is left to the monitor.
    if (bLogined) {
        _update_online_device_info(iAppCamId);
        GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, _param(pRaw));
        CameraNewOnlinePlayback(pRaw);
    }
    PrintLog(3, " ._add_camera_to_system_by_ip.. csMainStatus=%s ", ConnectStatusText(iStatus, false));
    // The second sync adds the newly inserted row to the shown rows; the first sync ran before the
    // row existed.
    _sync_shown_rows();
    _update_mgr_buttons();

    // The record is appended and the counter saved only after the camera is fully in place. A
    // failure earlier returns before any file is touched.
    m_pFile->Append(CopyCameraInfo(*pRaw));
    _write_counter_file();
    return iAppCamId;
}

int CDialogDeviceManager::add_camera_to_system(const CameraInfo& imported, bool bWriteFiles)
{
    const int iAppCamId = m_cameras.NextAppCamId();
    if (iAppCamId == 0) {
        PrintLog(1, " .add_camera_to_system. no app camera id left ");
        return 0;
    }
    auto pCamera = std::make_unique<CameraInfo>();
    InitCameraInfo(*pCamera);
    pCamera->lCameraID = 0;
    pCamera->lAppCamID = iAppCamId;
    SetCameraText(pCamera->szName, CameraText(imported.szName));
    SetCameraText(pCamera->szIp, CameraText(imported.szIp));
    // An imported port of 0 (empty, zero or invalid in the CSV) becomes kDefaultPort here. The
    // by-IP path instead keeps the InitCameraInfo value.
    pCamera->wPort = imported.wPort != 0 ? imported.wPort : static_cast<uint16_t>(kDefaultPort);
    SetCameraText(pCamera->szUser, CameraText(imported.szUser));
    SetCameraText(pCamera->szPassword, CameraText(imported.szPassword));
    CameraInfo* pRaw = pCamera.get();
    const int iAdd = m_cameras.Add(std::move(pCamera), NOT_CONNECTED);
    if (iAdd != 0) {
        PrintLog(1, " .add_camera_to_system. add failed lAppId=%d err=%d ", iAppCamId, iAdd);
        return 0;
    }
    GetNotifyManager()->Notify(N__CAMERA_LOADED, _param(pRaw));

    // No login: the status text stays empty until the monitor has checked the camera.
    SMgrRowData row;
    FillRowTexts(row, CopyCameraInfo(*pRaw));
    row.m_iStatus = NOT_CONNECTED;
    // m_strStatus is left unset, so the status column starts empty.
    _insert_mgr_row(row);
    PrintLog(3, " .add_camera_to_system. lAppId=%d ", iAppCamId);
    PrintLog(3, " .add_camera_to_system. csMainStatus=%s ", "");
    // With bWriteFiles false, numbering, the shown rows and both files are left to the caller.
    // AddImportedCameras does them once for the whole batch.
    if (bWriteFiles) {
        _renumber_mgr();
        _sync_shown_rows();
        m_pFile->Append(CopyCameraInfo(*pRaw));
        _write_counter_file();
    }
    return iAppCamId;
}

int CDialogDeviceManager::AddImportedCameras(const SCsvImportResult& result)
{
    PrintLog(3, "_add_camera_to_system_by_import size %d  ", static_cast<int>(result.m_vecRecords.size()));
    int iAdded = 0;
    for (const CameraInfo& record : result.m_vecRecords) {
        // The password is logged as *** and never read from the record.
        PrintLog(3, "name %s ip %s port %d user %s passwd %s ", _log_text(record.szName).c_str(),
                 _log_text(record.szIp).c_str(), record.wPort != 0 ? record.wPort : kDefaultPort,
                 _log_text(record.szUser).c_str(), "***");
        if (add_camera_to_system(record, false) != 0)
            ++iAdded;
    }
    _renumber_mgr();
    _sync_shown_rows();
    _update_mgr_buttons();
    // One write for the whole file instead of one append per camera.
    if (iAdded > 0) {
        _rewrite_list_file();
        _write_counter_file();
    }
    // Example: 10 records parsed, 8 added and 3 lines skipped by the parser. The notice then reads
    // 8 imported and 5 skipped, because records that failed to be added are counted with the
    // skipped lines.
    const int iNotAdded = static_cast<int>(result.m_vecRecords.size()) - iAdded;
    // The notice appears only when something was skipped, failed or had a bad port. A clean import
    // shows nothing.
    if (result.m_iSkipped > 0 || result.m_iBadPorts > 0 || iNotAdded > 0) {
        QString strText = m_bCn ? QString::fromUtf8("已导入 %1 个设备。").arg(iAdded)
                                : QStringLiteral("%1 device(s) imported.").arg(iAdded);
        if (result.m_iSkipped > 0 || iNotAdded > 0)
            strText += m_bCn ? QString::fromUtf8("\n跳过 %1 行无效数据（详见日志）。").arg(result.m_iSkipped + iNotAdded)
                             : QStringLiteral("\n%1 invalid line(s) skipped (see the log).").arg(result.m_iSkipped + iNotAdded);
        if (result.m_iBadPorts > 0)
            strText += m_bCn ? QString::fromUtf8("\n%1 行端口无效，已使用 3478。").arg(result.m_iBadPorts)
                             : QStringLiteral("\n%1 line(s) with an invalid port use 3478.").arg(result.m_iBadPorts);
        ShowNotice(strText);
    }
    return iAdded;
}

// ---- deletion ----

void CDialogDeviceManager::OnBtn_delete()
{
    if (!ConfirmDelete(_tr(m_bCn, "确定要删除选中的设备？", "Delete the selected device?")))
        return;
    // Item data is read before any row is deleted, while the selected indexes still point at the
    // right rows.
    const std::vector<int> vecRows = m_listMgr.GetSelectedItems();   // ascending
    std::vector<int> vecIds;
    for (int iRow : vecRows)
        vecIds.push_back(static_cast<int>(m_listMgr.GetItemData(iRow)));

    std::vector<CameraInfo*> vecDeleted;
    {
        // The rows are deleted, the cameras marked and the shown rows reset while holding
        // m_cameras.m_cs_devices_unconn. This lets another thread holding that lock see all three
        // steps together.
        CAutoLock lock(m_cameras.m_cs_devices_unconn);
        m_listMgr.DeleteItems(vecRows);
        for (size_t i = 0; i < vecIds.size(); ++i) {
            const int iAppCamId = vecIds[i];
            // Each row deleted before this one moved it up by one.
            const int iRow = vecRows[i] - static_cast<int>(i);
            PrintLog(3, "CDialogDeviceManager.OnBtn_delete.  delete in listctrl index=%d app_camera_id=%d", iRow,
                     iAppCamId);
            // Only ids still found in m_cameras are marked and notified.
            if (CameraInfo* pCamera = m_cameras.FindCamera(iAppCamId)) {
                m_cameras.MarkDeleted(iAppCamId);
                vecDeleted.push_back(pCamera);
            }
        }
        m_cameras.SetShownRows(ManagedRowIds());
    }
    // The receivers stop streams and may wait for the camera library: no lock is held for them.
    // Records stay valid: only this thread removes cameras.
    for (CameraInfo* pCamera : vecDeleted) {
        GetNotifyManager()->Notify(N__CAMERA_DELETE, _param(pCamera));
        GetNotifyManager()->Notify(N__PLAYBACK_CAMERA_DELETE, _param(pCamera));
    }
    _renumber_mgr();
    _update_mgr_buttons();
    // The device, its record and the file follow at the monitor's next removal round.
}

// ---- other buttons ----

void CDialogDeviceManager::OnBtnRemoteSettings()
{
    const std::vector<int> vecSel = m_listMgr.GetSelectedItems();
    if (vecSel.empty())
        return;
    // Only the first selected row is used; _update_mgr_buttons enables the button only when
    // exactly one row is selected.
    const int iAppCamId = static_cast<int>(m_listMgr.GetItemData(vecSel.front()));
    Device* pDevice = m_cameras.FindDevice(iAppCamId);
    // Cameras already marked deleted are treated as having no session.
    CameraSession* pMain = pDevice && pDevice->m_iDeleted.load() == 0 ? pDevice->GetSession(STREAM_1) : nullptr;
    if (!pMain || !pMain->HasConfirmedLogin()) {
        PrintLog(2, "CDialogDeviceManager::OnBtnRemoteSettings camera %d has no valid login", iAppCamId);
        return;
    }
    PrintLog(2, "CDialogDeviceManager::OnBtnRemoteSettings camera %d: the remote settings window is not built yet",
             iAppCamId);
}

void CDialogDeviceManager::OnBtnUpgrade()
{
    // The LAN search is not running (it is not built yet), so there is nothing to stop first.
    const int iRet = StartProcess(QStringLiteral("upgrade.exe"));
    // Return 0 is logged at level 3; any other value is logged at level 1.
    PrintLog(iRet == 0 ? 3 : 1, "CDialogDeviceManager::OnBtnUpgrade start upgrade.exe ret=%d", iRet);
}

void CDialogDeviceManager::OnBtnFilterMgr()
{
    const bool bShow = !m_editFilterMgr.IsWindowVisible();
    // The filter text is cleared each time the edit is shown or hidden.
    m_editFilterMgr.SetText(QString());
    m_editFilterMgr.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (bShow)
        m_editFilterMgr.SetFocus();
}

// ---- update notifications ----

int CDialogDeviceManager::update_mgr_device_list(int iAppCamId, const CameraInfo* pCamera, bool bRelogin)
{
    // Returns 1 for a null pointer, 2 when the id is unknown to m_cameras or has no row data, 3
    // when it has no list row (for example, hidden by the filter), 4 when the device, record or a
    // session is missing, and 0 on success.
    if (!pCamera) {
        PrintLog(1, "CDialogDeviceManager::update_mgr_device_list pCamera ptr invalid ");
        return 1;
    }
    // The given record is copied before any lookup. pCamera may be the stored record itself, which
    // the relogin step writes to.
    const CameraInfo given = CopyCameraInfo(*pCamera);
    if (!m_cameras.Contains(iAppCamId) || m_mapRowData.count(iAppCamId) == 0) {
        PrintLog(1, "CDialogDeviceManager::update_mgr_device_list not found in map mgr_dev ");
        return 2;
    }
    const int iRow = _mgr_row_of(iAppCamId);
    if (iRow < 0) {
        PrintLog(1, "CDialogDeviceManager::update_mgr_device_list iIndex=%d,  iIndex >= _list.size", iRow);
        return 3;
    }
    // Only the name and IP are taken into the row and its columns.
    SMgrRowData& row = m_mapRowData[iAppCamId];
    row.m_strName = RecordText(given.szName);
    row.m_strIp = RecordText(given.szIp);
    m_listMgr.SetItemText(iRow, MGR_COL_NAME, row.m_strName);
    m_listMgr.SetItemText(iRow, MGR_COL_IP, row.m_strIp);

    Device* pDevice = m_cameras.FindDevice(iAppCamId);
    CameraInfo* pStored = m_cameras.FindCamera(iAppCamId);
    CameraSession* pMain = pDevice ? pDevice->GetSession(STREAM_1) : nullptr;
    CameraSession* pSub = pDevice ? pDevice->GetSession(STREAM_2) : nullptr;
    if (!pDevice || !pStored || !pMain || !pSub) {
        PrintLog(1, "CDialogDeviceManager::update_mgr_device_list pCamInMap or sub pointer invalid ");
        return 4;
    }
    if (bRelogin) {
        {
            // The stored record's IP and port change under CameraRecordMutex. The IP copy is
            // skipped when the caller passed the stored record itself.
            std::lock_guard<std::mutex> lock(CameraRecordMutex());
            if (pStored != pCamera)
                SetCameraText(pStored->szIp, CameraText(given.szIp));
            SetPort(*pStored, given.wPort);
        }
        // Both streams are asked to log out, so the next login uses the new address and port.
        pMain->requestLogout();
        pSub->requestLogout();
        // The row shows "disconnect"; its status byte stays as it was.
        PrintLog(3, "CDialogDeviceManager::_set_device_disconnect <find>lCameraID=%d", iAppCamId);
        row.m_strStatus = StatusText(NOT_CONNECTED);
        m_listMgr.SetItemText(iRow, MGR_COL_STATUS, row.m_strStatus);
    }
    // The list file is rewritten whether or not a relogin was requested.
    _rewrite_list_file();
    return 0;
}

int CDialogDeviceManager::_update_online_device_info(int iAppCamId)
{
    // Returns 1 when either the record or the row data is missing, and 0 otherwise.
    const CameraInfo* pCamera = m_cameras.FindCamera(iAppCamId);
    auto it = m_mapRowData.find(iAppCamId);
    if (!pCamera || it == m_mapRowData.end())
        return 1;
    // The record is read once into a copy, and all four texts come from that copy.
    const CameraInfo copy = CopyCameraInfo(*pCamera);
    SMgrRowData& row = it->second;
    row.m_strName = RecordText(copy.szName);
    row.m_strSerial = RecordText(copy.szSerial);
    row.m_strModel = RecordText(copy.szModel);
    row.m_strVersion = RecordText(copy.szVersion);
    const int iRow = _mgr_row_of(iAppCamId);
    // A camera hidden by the filter gets only its kept row data updated; its texts appear when the
    // filter shows it again.
    if (iRow >= 0) {
        m_listMgr.SetItemText(iRow, MGR_COL_NAME, row.m_strName);
        m_listMgr.SetItemText(iRow, MGR_COL_SERIAL, row.m_strSerial);
        m_listMgr.SetItemText(iRow, MGR_COL_MODEL, row.m_strModel);
        m_listMgr.SetItemText(iRow, MGR_COL_VERSION, row.m_strVersion);
    }
    PrintLog(3, "mgr::_update_ name %s, sn %s, type %s , ver %s", _log_text(copy.szName).c_str(),
             _log_text(copy.szSerial).c_str(), _log_text(copy.szModel).c_str(), _log_text(copy.szVersion).c_str());
    // Names in UTF-8 get an extra log line tagged {{{UTF-8}}}.
    if (copy.iNameEncoding == kNameEncodingUtf8)
        PrintLog(3, "mgr::_update_ name %s {{{UTF-8}}}", _log_text(copy.szName).c_str());
    PrintLog(3, "CDialogDeviceManager::_update_online_device_info succ");
    return 0;
}

// ---- filter, sort, buttons, counts ----

void CDialogDeviceManager::_filter_mgr()
{
    PrintLog(5, "CDialogDeviceManager::_filter_mgr ");
    const QString strText = m_editFilterMgr.GetText().trimmed();
    // Each camera is matched once; both passes below look the answer up.
    std::unordered_map<int, bool> mapMatch;
    mapMatch.reserve(m_mapRowData.size());
    for (const auto& [iAppCamId, row] : m_mapRowData)
        mapMatch.emplace(iAppCamId, MgrRowMatchesTrimmed(row, strText));
    // Rows that do not match leave the list (noted from the last one upwards, then taken out in
    // one step); the cameras that keep their row are noted on the way.
    std::unordered_set<int> setListed;
    std::vector<int> vecGone;
    const int iCount = m_listMgr.GetItemCount();
    int iFirstChanged = iCount;
    // The walk runs from the last row upward, so vecGone holds indexes in descending order and
    // iFirstChanged ends as the smallest deleted index. Example: with 6 rows where rows 1 and 4 do
    // not match, vecGone is {4, 1} and iFirstChanged is 1.
    for (int i = iCount - 1; i >= 0; --i) {
        const int iAppCamId = static_cast<int>(m_listMgr.GetItemData(i));
        const auto it = mapMatch.find(iAppCamId);
        // A row whose id has no row data is removed as well.
        if (it == mapMatch.end() || !it->second) {
            PrintLog(5, "mgr lst >> hide ID=%d", iAppCamId);
            vecGone.push_back(i);
            iFirstChanged = i;
        } else {
            setListed.insert(iAppCamId);
        }
    }
    m_listMgr.DeleteItems(vecGone);
    // Matching cameras without a row get one at the end, in ascending app camera id order, all
    // in one insertion.
    std::vector<SListItem> vecShown;
    int iNextRow = m_listMgr.GetItemCount();
    for (const auto& [iAppCamId, row] : m_mapRowData) {
        if (!mapMatch[iAppCamId] || setListed.count(iAppCamId) != 0)
            continue;
        // A camera with row data but no device logs an error and ends the pass. Cameras after it
        // in the map get no row this time.
        Device* pDevice = m_cameras.FindDevice(iAppCamId);
        if (!pDevice) {
            PrintLog(1, "mgr lst >> not found in m map =%d", iAppCamId);
            break;
        }
        if (pDevice->m_iDeleted.load() != 0)
            continue;   // deleted, waiting for the monitor to remove it
        PrintLog(5, "mgr lst >> show ID=%d", iAppCamId);
        vecShown.push_back(MgrListItem(row, iNextRow++));
    }
    // New rows were numbered from the count after deletion, so their numbers are already right on
    // insertion.
    m_listMgr.InsertItems(m_listMgr.GetItemCount(), vecShown);
    // Rows above the first one deleted kept their numbers; an unchanged list needs nothing more.
    if (!vecGone.empty() || !vecShown.empty()) {
        // When rows were only appended, iFirstChanged is still the old row count and renumbering
        // starts at the first new row.
        _renumber_mgr(iFirstChanged);
        _sync_shown_rows();
    }
    _update_mgr_buttons();
}

void CDialogDeviceManager::SortList(unsigned nListId, int iColumn)
{
    CSkinListCtrl& list = nListId == kIdListFind ? m_listFind : m_listMgr;
    // An out-of-range column returns before the toggle flips, so a bad click does not change the
    // next sort's direction.
    if (iColumn < 0 || iColumn >= list.GetColumnCount())
        return;
    // One direction switch for both lists, flipped on every header click.
    const bool bAscending = SharedListSortToggle().Flip();
    list.SortItemsByText(iColumn, bAscending);
    // The find list only needs renumbering. The manager list also resyncs the shown rows, because
    // the monitor follows list order.
    if (nListId == kIdListFind) {
        _renumber_find();
    } else {
        _renumber_mgr();
        _sync_shown_rows();
    }
}

void CDialogDeviceManager::_update_mgr_buttons()
{
    const int iSelected = m_listMgr.GetSelectedCount();
    // Modify and remote settings need exactly one selected row; delete needs at least one.
    m_btnModify.EnableWindow(iSelected == 1);
    m_btnRemote.EnableWindow(iSelected == 1);
    m_btnDelete.EnableWindow(iSelected >= 1);
}

void CDialogDeviceManager::UpdateCounts()
{
    // Only rows in the list are counted, so cameras hidden by the filter count neither as managed
    // nor as online.
    const int iShown = m_listMgr.GetItemCount();
    const QString strConnected = StatusText(CONNECTED);
    int iOnline = 0;
    // Online means the status column shows the CONNECTED text. A row relabelled "disconnect" by
    // update_mgr_device_list counts as offline even though its stored status byte is unchanged.
    for (int i = 0; i < iShown; ++i) {
        if (m_listMgr.GetItemText(i, MGR_COL_STATUS) == strConnected)
            ++iOnline;
    }
    // The search count is the value cached by the last _renumber_find.
    m_txtCountSearch.SetText(_tr(m_bCn, "搜索", "Search") + QStringLiteral(":%1").arg(m_iFindCount));
    m_txtCountMgr.SetText(_tr(m_bCn, "管理", "Mgr") + QStringLiteral(":%1").arg(iShown));
    m_txtCountOnline.SetText(_tr(m_bCn, "在线", "Online") + QStringLiteral(":%1").arg(iOnline));
}

QString CDialogDeviceManager::GetCountText(unsigned nLabelId) const
{
    switch (nLabelId) {
    case kIdCountSearch: return m_txtCountSearch.GetText();
    case kIdCountMgr: return m_txtCountMgr.GetText();
    case kIdCountOnline: return m_txtCountOnline.GetText();
    // An unknown label id gives an empty text.
    default: return {};
    }
}
