// The device management tab: creation, layout, timers, messages, the notification sink, the
// connection monitor's host and shutdown. The list and camera operations are in DeviceManagerOps.cpp.
#include "registry/DialogDeviceManager.h"

#include "bus/NotifyIds.h"
#include "platform/window/Fonts.h"
#include "platform/window/MessageQueue.h"
#include "registry/DialogAddDevice.h"
#include "skin/DlgMassage.h"
#include "skin/SkinPaths.h"
#include "skin/SkinPicture.h"

#include "ZOVezovAza.h"

#include <QPalette>
#include <QWidget>

#include <cstring>

namespace {

// Skin folders: the tab's own pictures, the managed list's buttons and the online list's buttons.
constexpr const char* kFolder = "1-device_manager\\";
constexpr const char* kFolderMgr = "1-device_manager\\manager\\";
constexpr const char* kFolderFind = "1-device_manager\\online\\";
constexpr QRgb kTextColor = 0xF2F2F2;
constexpr QRgb kCountColor = 0xC6C6C6;
// Window colour of the unskinned upgrade button's face, split into channels in _create_controls.
constexpr QRgb kPlainButtonColor = 0x2C3038;

QString _tr(bool bCn, const char* pszCn, const char* pszEn) { return QString::fromUtf8(bCn ? pszCn : pszEn); }

}  // namespace

// Kept for the screenshot tool: the page's screens register from DeviceManagerScreens.cpp.
bool RegisterDeviceManagerScreens();
namespace {
// Initialised at namespace scope, so the screens register when this file's statics are set up; the
// constructor's (void) use keeps the variable referenced.
const bool g_bScreens = RegisterDeviceManagerScreens();
}

// The list file starts with its default folder until SetFileFolder replaces it. m_pAlive is the
// token that PostToUi's queued work checks before running.
CDialogDeviceManager::CDialogDeviceManager(CWnd* pParent)
    : CDialog(kIDD, pParent, QSize(1014, 659)), m_pFile(std::make_unique<CCameraListFile>()),
      m_pAlive(std::make_shared<int>(1))
{
    (void)g_bScreens;
}

CDialogDeviceManager::~CDialogDeviceManager()
{
    // End the window while this object is whole, so OnDestroy stops the monitor.
    if (GetWidget())
        DestroyWindow();
    // _shutdown returns at once if OnDestroy already ran it, so this call matters only when no
    // window existed.
    _shutdown();
    // DisConnect, which loads this pointer, finds null before the monitor object is freed on the
    // next line.
    m_pMonitorForCallbacks.store(nullptr);
    m_pMonitor.reset();
    // Releasing the token makes every PostToUi call still queued find an expired weak pointer and
    // skip its work.
    m_pAlive.reset();
}

void CDialogDeviceManager::SetFileFolder(const std::string& strFolder)
{
    // Ignored once the monitor exists, since the monitor was handed the current file object when
    // it was made.
    if (!m_pMonitor)
        m_pFile = std::make_unique<CCameraListFile>(strFolder);
}

// Only stored; OnInitDialog hands the periods to the monitor, so a later call does not reach a
// running monitor.
void CDialogDeviceManager::SetMonitorPeriods(const CDeviceMonitor::SPeriods& periods) { m_periods = periods; }

// ---- creation ----

bool CDialogDeviceManager::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bCn = GetLanguage() == kLanguageChinese;
    SetBackground(LoadSkinPicture(kFolder, m_bCn ? "device-management-cn-max.jpg" : "device-management-en-max.jpg"));
    _create_controls();
    _layout(GetClientRect().width(), GetClientRect().height());

    // NewCameraId.dat is read once and written back unchanged after every add by address or file.
    int iValue = 0;
    // If the counter cannot be read, m_iNewCameraIdValue keeps its earlier value.
    if (m_pFile->ReadCounter(iValue) == 0)
        m_iNewCameraIdValue = iValue;

    // The monitor is made after the controls because host methods it may call, such as
    // OnCameraRemoved, use the lists. The callback pointer is published before Start, so calls
    // arriving from its work find it.
    m_pMonitor = std::make_unique<CDeviceMonitor>(m_cameras, *m_pFile, *this);
    m_pMonitor->SetPeriods(m_periods);
    m_pMonitorForCallbacks.store(m_pMonitor.get());
    m_pMonitor->Start();

    // The camera list is loaded once, 100 ms later from OnTimer rather than here; the counts
    // refresh every second.
    SetTimer(kTimerLoad, 100);
    SetTimer(kTimerCounts, 1000);
    GetNotifyManager()->AddNotify(N__CAMERA_NETINFO_CHANGED, this);
    GetNotifyManager()->AddNotify(N__CAMERA_NAME_CHANGED, this);
    UpdateCounts();
    return true;
}

void CDialogDeviceManager::_create_controls()
{
    const bool bCn = m_bCn;
    const QFont font = MakeFont(12);
    // Every skinned button is 28 pixels high. The width given here lasts only until _layout, which
    // prefers the width of the skin's frame.
    auto makeButton = [this](CButtonST& btn, unsigned nID, const char* pszFolder, const char* pszFile, int iWidth) {
        btn.Create(this, nID, QRect(0, 0, iWidth, 28));
        btn.SetSkin(SkinPath(pszFolder, pszFile));
    };
    makeButton(m_btnAdd, kIdAdd, kFolderMgr, bCn ? "add-device-cn.jpg" : "add-device-en.jpg", 110);
    makeButton(m_btnModify, kIdModify, kFolderMgr, bCn ? "modify-cn.jpg" : "modify-en.jpg", 88);
    makeButton(m_btnDelete, kIdDelete, kFolderMgr, bCn ? "delete-cn.jpg" : "delete-en.jpg", 88);
    makeButton(m_btnRemote, kIdRemote, kFolderMgr, bCn ? "remote-configuration-cn.jpg" : "remote-configuration-en.jpg",
               128);
    makeButton(m_btnAddToSystem, kIdAddToSystem, kFolderFind, bCn ? "add-to-client-cn.jpg" : "add-to-client-en.jpg",
               124);
    makeButton(m_btnModifyNet, kIdModifyNet, kFolderFind, bCn ? "modify-netinfo-cn.jpg" : "modify-netinfo-en.jpg", 136);
    makeButton(m_btnRefresh, kIdRefresh, kFolderFind, bCn ? "refresh-60s-cn.jpg" : "refresh-every60s-en.jpg", 100);
    makeButton(m_btnSearch, kIdSearch, kFolderFind, bCn ? "start-search-cn.jpg" : "start-search-en.jpg", 120);

    // Filter buttons: the search face with the text over it.
    for (CButtonST* pBtn : {&m_btnFilterMgr, &m_btnFilterFind}) {
        makeButton(*pBtn, pBtn == &m_btnFilterMgr ? kIdFilterMgrBtn : kIdFilterFindBtn, kFolderMgr, "search.jpg", 80);
        pBtn->SetFont(font);
        pBtn->SetText(_tr(bCn, "过滤", "Filter"));
        pBtn->SetTextColor(kTextColor);
    }
    // Batch upgrade: a plain face with its text.
    m_btnUpgrade.Create(this, kIdUpgrade, QRect(0, 0, 80, 28));
    if (QWidget* w = m_btnUpgrade.GetWidget()) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, QColor(qRed(kPlainButtonColor), qGreen(kPlainButtonColor), qBlue(kPlainButtonColor)));
        w->setPalette(pal);
    }
    m_btnUpgrade.SetFont(font);
    m_btnUpgrade.SetText(_tr(bCn, "批量升级", "Upgrade"));
    m_btnUpgrade.SetTextColor(kTextColor);

    for (CEditBase* pEdit : {&m_editFilterMgr, &m_editFilterFind}) {
        pEdit->Create(this, pEdit == &m_editFilterMgr ? kIdFilterMgr : kIdFilterFind, QRect(0, 0, 200, 20), WS_CHILD);
        pEdit->SetFont(font);
        pEdit->SetLimitText(64);
        pEdit->SetFrameSkin(SkinPath(kFolder, "input-box-150-copy.jpg"));
    }

    // Both title pictures are created with WS_DISABLED, alongside WS_CHILD and WS_VISIBLE.
    m_picTitleMgr.Create(this, kIdTitleMgr, QRect(0, 0, 160, 24), WS_CHILD | WS_VISIBLE | WS_DISABLED);
    m_picTitleMgr.SetBitmap(LoadSkinPicture(kFolderMgr, bCn ? "manager_dev_cn.jpg" : "manager_dev_en.jpg"), 1);
    m_picTitleFind.Create(this, kIdTitleFind, QRect(0, 0, 160, 24), WS_CHILD | WS_VISIBLE | WS_DISABLED);
    m_picTitleFind.SetBitmap(LoadSkinPicture(kFolderFind, bCn ? "online_dev_cn.jpg" : "online_dev_en.jpg"), 1);

    for (CTransText* pTxt : {&m_txtCountSearch, &m_txtCountMgr, &m_txtCountOnline}) {
        const unsigned nID = pTxt == &m_txtCountSearch ? kIdCountSearch
                             : pTxt == &m_txtCountMgr  ? kIdCountMgr
                                                       : kIdCountOnline;
        pTxt->Create(this, nID, QRect(0, 0, 100, 20));
        pTxt->SetFormat(font, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, GetBackground());
        pTxt->SetTextColor(kCountColor);
    }

    _create_lists();

    // Modify has no action yet and the three selection buttons start without a selection; the
    // online list's controls wait for the LAN search.
    _update_mgr_buttons();
    _enable_lan_controls(false);
}

void CDialogDeviceManager::_enable_lan_controls(bool bEnable)
{
    // The buttons show their disabled frame; the list and its count dim their texts.
    for (CWnd* pWnd : std::initializer_list<CWnd*>{&m_btnAddToSystem, &m_btnModifyNet, &m_btnRefresh, &m_btnSearch,
                                                   &m_btnFilterFind, &m_editFilterFind, &m_txtCountSearch})
        pWnd->EnableWindow(bEnable);
    // The filter button's caption is drawn over its face by the button, in the colour it is given.
    m_btnFilterFind.SetTextColor(bEnable ? kTextColor : CSkinListCtrl::kDisabledTextColor);
    m_txtCountSearch.SetTextColor(bEnable ? kCountColor : CSkinListCtrl::kDisabledTextColor);
    m_listFind.EnableList(bEnable);
}

void CDialogDeviceManager::_create_lists()
{
    const bool bCn = m_bCn;
    // Both lists start 400 wide; _layout stretches them to the full client width.
    m_listMgr.Create(this, kIdListMgr, QRect(0, kMgrListY, 400, kMgrListH));
    m_listMgr.SetFont(MakeFont(12));
    m_listMgr.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_listMgr.SetMultiSelect(true);
    m_listMgr.SetItemHeight(kItemHeight);
    const char* apszMgrCn[MGR_COL_COUNT] = {"序号", "设备名称", "IP", "序列号", "型号", "版本号", "连接状态"};
    const char* apszMgrEn[MGR_COL_COUNT] = {"No.", "Nickname", "IP", "Serial No.", "Type", "Version", "ConnectStatus"};
    // The managed columns add up to 1010 pixels, just under the tab's width of 1014.
    const int aiMgrWidth[MGR_COL_COUNT] = {50, 180, 130, 180, 150, 150, 170};
    for (int i = 0; i < MGR_COL_COUNT; ++i)
        m_listMgr.InsertColumn(i, QString::fromUtf8(bCn ? apszMgrCn[i] : apszMgrEn[i]), aiMgrWidth[i]);

    m_listFind.Create(this, kIdListFind, QRect(0, kFindListY, 400, 100));
    m_listFind.SetFont(MakeFont(12));
    m_listFind.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_listFind.SetMultiSelect(true);
    m_listFind.SetItemHeight(kItemHeight);
    const char* apszFindCn[] = {"序号", "IP", "序列号", "网卡地址", "WIFI", "设备名称", "型号", "版本"};
    const char* apszFindEn[] = {"No.", "IP", "Serial No.", "MAC", "WIFI", "Device Name", "Type", "Version"};
    const int aiFindWidth[] = {50, 130, 170, 150, 70, 180, 130, 130};
    // The online list has no column enum, so the count 8 must match all three arrays above.
    for (int i = 0; i < 8; ++i)
        m_listFind.InsertColumn(i, QString::fromUtf8(bCn ? apszFindCn[i] : apszFindEn[i]), aiFindWidth[i]);
}

void CDialogDeviceManager::OnSize(unsigned, int cx, int cy)
{
    // OnSize can arrive before the controls exist; the managed list's window is taken as the sign
    // that _create_controls has run.
    if (m_listMgr.GetSafeHwnd())
        _layout(cx, cy);
}

void CDialogDeviceManager::_layout(int cx, int cy)
{
    // Heading bands (titles and counts), the managed list's button row and list, then the same for
    // the online list.
    m_picTitleMgr.MoveWindow(8, 3, 160, 24);
    // Counts are placed from the right edge; at a width of 1014 the managed count starts at x 804
    // and the online count at 909.
    m_txtCountMgr.MoveWindow(cx - 210, 5, 100, 20);
    m_txtCountOnline.MoveWindow(cx - 105, 5, 100, 20);
    int x = 5;
    for (CButtonST* pBtn : {&m_btnAdd, &m_btnModify, &m_btnDelete, &m_btnRemote}) {
        const int iWidth = pBtn->GetFrameWidth() > 0 ? pBtn->GetFrameWidth() : pBtn->GetClientRect().width();
        pBtn->MoveWindow(x, kMgrButtonsY, iWidth, 28);
        // Buttons run left to right with 6-pixel gaps, each as wide as its skin frame or, without
        // one, as its current window.
        x += iWidth + 6;
    }
    // Filters sit at four fifths of the width: for cx 1014 the button is at 811 and its edit at
    // 605.
    const int xFilter = cx * 4 / 5;
    m_btnFilterMgr.MoveWindow(xFilter, kMgrButtonsY, 80, 28);
    m_editFilterMgr.MoveWindow(xFilter - 206, kMgrButtonsY + 4, 200, 20);
    m_listMgr.MoveWindow(0, kMgrListY, cx, kMgrListH);

    const int yFindBand = kMgrListY + kMgrListH;
    m_picTitleFind.MoveWindow(8, yFindBand + 2, 160, 24);
    m_txtCountSearch.MoveWindow(cx - 105, yFindBand + 4, 100, 20);
    x = 5;
    for (CButtonST* pBtn : {&m_btnAddToSystem, &m_btnModifyNet, &m_btnRefresh, &m_btnSearch, &m_btnUpgrade}) {
        const int iWidth = pBtn->GetFrameWidth() > 0 ? pBtn->GetFrameWidth() : pBtn->GetClientRect().width();
        pBtn->MoveWindow(x, kFindButtonsY, iWidth, 28);
        x += iWidth + 6;
    }
    m_btnFilterFind.MoveWindow(xFilter, kFindButtonsY, 80, 28);
    m_editFilterFind.MoveWindow(xFilter - 206, kFindButtonsY + 4, 200, 20);
    // The online list takes all the height below kFindListY, clamped to 0 when the window is
    // shorter than that.
    m_listFind.MoveWindow(0, kFindListY, cx, std::max(cy - kFindListY, 0));
}

// ---- commands, notifications, messages, timers ----

bool CDialogDeviceManager::OnCommand(unsigned nID, unsigned nCode, HWND hCtl)
{
    // Every change to the managed filter's text refilters at once; the online filter's changes go
    // to the base class.
    if (nCode == EN_CHANGE) {
        if (nID == kIdFilterMgr) {
            _filter_mgr();
            return true;
        }
        return CDialog::OnCommand(nID, nCode, hCtl);
    }
    if (nCode != BN_CLICKED)
        return CDialog::OnCommand(nID, nCode, hCtl);
    switch (nID) {
    case kIdAdd:
        OnBtnAddDevice();
        return true;
    case kIdModify:
        return true;   // no action
    case kIdDelete:
        OnBtn_delete();
        return true;
    case kIdRemote:
        OnBtnRemoteSettings();
        return true;
    case kIdUpgrade:
        OnBtnUpgrade();
        return true;
    case kIdFilterMgrBtn:
        OnBtnFilterMgr();
        return true;
    case kIdAddToSystem:
        // Add to system only logs, since there are no search results to add yet.
        PrintLog(1, "OnBnClickedButton AddDeviceToSystem >> no LAN search yet");
        return true;
    default:
        return CDialog::OnCommand(nID, nCode, hCtl);
    }
}

bool CDialogDeviceManager::OnNotify(unsigned nID, NMHDR* pHdr, LRESULT* pResult)
{
    if (!pHdr)
        return false;
    if (pResult)
        *pResult = 0;
    // Clicking a column header of either list sorts that list by the clicked column.
    if (pHdr->code == LVN_COLUMNCLICK && (nID == kIdListMgr || nID == kIdListFind)) {
        SortList(nID, reinterpret_cast<NMLISTVIEW*>(pHdr)->iSubItem);
        return true;
    }
    // Clicks, right-clicks and key releases in the managed list can change its selection, so the
    // selection-dependent buttons are recomputed.
    if (nID == kIdListMgr && (pHdr->code == NM_CLICK || pHdr->code == NM_RCLICK || pHdr->code == NM_KEYUP)) {
        _update_mgr_buttons();
        return true;
    }
    return false;
}

LRESULT CDialogDeviceManager::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    // Disconnects posted by PostDisconnect arrive here on the UI thread; once shutdown has begun
    // they are dropped.
    if (msg == WM_DEVICE_DISCONNECTED) {
        if (m_pMonitor && !m_bShutdown)
            m_pMonitor->OnDisconnectMessage(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    return CDialog::OnMessage(msg, wParam, lParam);
}

void CDialogDeviceManager::OnTimer(unsigned nIDEvent)
{
    if (nIDEvent == kTimerLoad) {
        // The load timer fires once: it is killed before loading, so LoadCameraList runs a single
        // time.
        KillTimer(kTimerLoad);
        LoadCameraList();
    } else if (nIDEvent == kTimerCounts) {
        UpdateCounts();
    }
}

void CDialogDeviceManager::NotifySink(int id, NotifyParam param)
{
    if (id != N__CAMERA_NETINFO_CHANGED && id != N__CAMERA_NAME_CHANGED)
        return;
    const auto* pCamera = reinterpret_cast<const CameraInfo*>(param);
    // A network-info change asks for a relogin, a name change does not. A null record is passed on
    // as id 0 with no record.
    const bool bRelogin = id == N__CAMERA_NETINFO_CHANGED;
    if (!pCamera) {
        update_mgr_device_list(0, nullptr, bRelogin);
        return;
    }
    // The record is copied so the posted work owns its data rather than pointing at the sender's
    // record.
    const CameraInfo copy = CopyCameraInfo(*pCamera);
    if (IsUiThread()) {
        update_mgr_device_list(copy.lAppCamID, &copy, bRelogin);
        return;
    }
    // Sent from another thread: the list is changed on the user-interface thread.
    PostToUi([this, copy, bRelogin] { update_mgr_device_list(copy.lAppCamID, &copy, bRelogin); });
}

// ---- the monitor's host ----

bool CDialogDeviceManager::PostToUi(std::function<void()> fn)
{
    // Only a weak reference goes into the queued work; once the destructor releases m_pAlive, the
    // work finds it expired and is skipped.
    std::weak_ptr<int> wAlive = m_pAlive;
    return RunOnUi([wAlive, fn = std::move(fn)] {
        if (wAlive.lock())
            fn();
    });
}

// Used while the monitor stops: the wait keeps serving work posted to the UI thread until fnDone
// returns true.
void CDialogDeviceManager::WaitServingUi(const std::function<bool()>& fnDone) { WaitPumping(fnDone, 10, -1); }

void CDialogDeviceManager::PostDisconnect(int iAppCamId, int lLoginId)
{
    // The app camera id goes through unsigned into WPARAM, and OnMessage casts it back to int, so
    // a negative id survives the round trip.
    PostMessage(WM_DEVICE_DISCONNECTED, static_cast<WPARAM>(static_cast<unsigned>(iAppCamId)),
                static_cast<LPARAM>(lLoginId));
}

void CDialogDeviceManager::OnRowStatusChanged(int iAppCamId, int iStatus)
{
    _set_row_status(iAppCamId, iStatus, StatusText(iStatus));
}

void CDialogDeviceManager::OnCameraOnline(int iAppCamId) { _update_online_device_info(iAppCamId); }

void CDialogDeviceManager::OnResultsShown() { m_listMgr.Invalidate(); }

void CDialogDeviceManager::OnCameraRemoved(int iAppCamId)
{
    // Row data is dropped even when no row shows the camera, for example when the filter has
    // removed its row.
    m_mapRowData.erase(iAppCamId);
    const int iRow = _mgr_row_of(iAppCamId);
    if (iRow >= 0) {
        m_listMgr.DeleteItem(iRow);
        _renumber_mgr();
        _sync_shown_rows();
    }
}

void CDialogDeviceManager::DisConnect(int lLoginID, const char* pszIp, int nPort)
{
    // The address is copied into 16 bytes (at most 15 characters plus the terminator) only for the
    // log lines; the monitor still gets the original pointer.
    char szIp[16] = {};
    if (pszIp)
        std::strncpy(szIp, pszIp, sizeof(szIp) - 1);
    PrintLog(3, "CDialogDeviceManager::DisConnect {login-id:%d,ip:%s,port:%d }", lLoginID, szIp, nPort);
    // The atomic pointer is null before OnInitDialog starts the monitor and after the destructor
    // clears it; the call is then only logged.
    CDeviceMonitor* pMonitor = m_pMonitorForCallbacks.load();
    if (!pMonitor) {
        PrintLog(2, "DisConnect<Not Found>{login-id:%d,ip:%s,port:%d }\n", lLoginID, szIp, nPort);
        return;
    }
    pMonitor->DisConnect(lLoginID, pszIp, nPort);
}

// ---- modal steps ----

int CDialogDeviceManager::RunAddDialog(CDialogAddDevice& dlg) { return dlg.DoModal(); }

bool CDialogDeviceManager::ConfirmDelete(const QString& strText)
{
    CDlgMassage box(this);
    box.SetText(strText);
    // Only IDOK counts as confirmation; closing the box any other way declines the deletion.
    return box.DoModal() == IDOK;
}

void CDialogDeviceManager::ShowNotice(const QString& strText)
{
    CDlgMassage box(this);
    box.SetText(strText);
    box.DoModal();
}

// ---- shutdown ----

void CDialogDeviceManager::OnDestroy()
{
    PrintLog(3, "CDialogDeviceManager::OnDestroy");
    // Shutdown runs before the base OnDestroy, while the window and its timers still exist.
    _shutdown();
    CDialog::OnDestroy();
}

void CDialogDeviceManager::_shutdown()
{
    // Guarded so that the destructor's call after OnDestroy does nothing.
    if (m_bShutdown)
        return;
    m_bShutdown = true;
    GetNotifyManager()->RemoveNotify(N__CAMERA_NETINFO_CHANGED, this);
    GetNotifyManager()->RemoveNotify(N__CAMERA_NAME_CHANGED, this);
    // Timers belong to the window, so they are killed only while its widget still exists.
    if (GetWidget()) {
        KillTimer(kTimerLoad);
        KillTimer(kTimerCounts);
    }
    // The monitor's threads end first; the wait keeps serving the work they posted.
    if (m_pMonitor)
        m_pMonitor->Stop();
    // A deletion the monitor has not carried out yet still leaves the file.
    m_cameras.RewriteIfDeletionsPending(*m_pFile);
    // TakeAll empties the camera set. Each camera is announced as deleted on both channels while
    // it still exists, and only then destroyed.
    std::vector<SManagedCamera> vecAll = m_cameras.TakeAll();
    for (SManagedCamera& camera : vecAll) {
        GetNotifyManager()->Notify(N__CAMERA_DELETE, reinterpret_cast<NotifyParam>(camera.m_pCamera.get()));
        GetNotifyManager()->Notify(N__PLAYBACK_CAMERA_DELETE, reinterpret_cast<NotifyParam>(camera.m_pCamera.get()));
        DestroyManagedCamera(camera);
    }
    m_mapRowData.clear();
}
