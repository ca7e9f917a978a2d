#pragma once
// CDialogDeviceManager: the device management tab (template 133), a child page of the main window.
// It owns the managed cameras (records, devices, the managed list and the row data beside it), the
// camera list files and the connection monitor, hosts the online list of found cameras (the LAN
// search comes later: its controls are present and disabled) and announces every change on the
// notification bus.
//
// Threads: everything here runs on the user-interface thread except DisConnect (camera library
// thread) and the monitor host calls PostToUi / PostDisconnect (any thread), which only post.
// The monitor's threads never touch a window: their list updates reach the page through PostToUi.

#include "bus/INotifySink.h"
#include "platform/window/Dialog.h"
#include "platform/window/controls/ImageButton.h"
#include "platform/window/controls/TransText.h"
#include "registry/DeviceManagerRows.h"
#include "registry/model/CameraListFile.h"
#include "registry/model/ManagedCameras.h"
#include "registry/monitor/DeviceMonitor.h"
#include "registry/monitor/IDeviceMonitorHost.h"
#include "skin/ButtonST.h"
#include "skin/EditBase.h"
#include "skin/SkinListCtrl.h"

#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDialogAddDevice;
struct SCsvImportResult;

class CDialogDeviceManager : public CDialog, public INotifySink, public IDeviceMonitorHost {
public:
    static constexpr unsigned kIDD = 133;
    // Posted for a broken login: wParam the app camera id, lParam the login id.
    static constexpr unsigned WM_DEVICE_DISCONNECTED = 1124;

    // Controls.
    static constexpr unsigned kIdListMgr = 1000;
    static constexpr unsigned kIdListFind = 1001;
    static constexpr unsigned kIdAdd = 1046;
    static constexpr unsigned kIdModify = 1047;
    static constexpr unsigned kIdDelete = 1048;
    static constexpr unsigned kIdRemote = 1049;
    static constexpr unsigned kIdAddToSystem = 1050;
    static constexpr unsigned kIdUpgrade = 1051;
    static constexpr unsigned kIdModifyNet = 1052;
    static constexpr unsigned kIdRefresh = 1053;
    static constexpr unsigned kIdSearch = 1054;
    static constexpr unsigned kIdFilterMgrBtn = 1083;
    static constexpr unsigned kIdFilterFindBtn = 1084;
    static constexpr unsigned kIdFilterFind = 1213;
    static constexpr unsigned kIdFilterMgr = 1214;
    // Controls without an id of their own.
    static constexpr unsigned kIdCountSearch = 1400;
    static constexpr unsigned kIdCountMgr = 1401;
    static constexpr unsigned kIdCountOnline = 1402;
    static constexpr unsigned kIdTitleMgr = 1403;
    static constexpr unsigned kIdTitleFind = 1404;

    // Timers.
    static constexpr unsigned kTimerLoad = 2;      // 100 ms, once: load CameraList.dat
    static constexpr unsigned kTimerCounts = 25;   // 1000 ms: the count labels

    // Layout (page coordinates).
    static constexpr int kMgrButtonsY = 30;
    static constexpr int kMgrListY = 61;
    static constexpr int kMgrListH = 389;
    static constexpr int kFindButtonsY = 477;
    static constexpr int kFindListY = 509;
    static constexpr int kItemHeight = 25;

    // Port the add paths use when none was given.
    static constexpr int kDefaultPort = 3478;
    // Login time-out of the single-camera add paths.
    static constexpr int kAddLoginTimeoutMs = 500;

    explicit CDialogDeviceManager(CWnd* pParent = nullptr);
    ~CDialogDeviceManager() override;

    // ---- set-up before Create (tests, screens) ----
    // Folder of CameraList.dat and NewCameraId.dat (empty: the current directory).
    void SetFileFolder(const std::string& strFolder);
    void SetMonitorPeriods(const CDeviceMonitor::SPeriods& periods);

    // ---- camera library thread ----
    // A login broke: the monitor marks the row and posts WM_DEVICE_DISCONNECTED.
    void DisConnect(int lLoginID, const char* pszIp, int nPort);

    // ---- operations (user-interface thread) ----
    // Loads CameraList.dat once (timer 2 does it 100 ms after creation): a row with "disconnect" per
    // camera, then the monitor starts working. 0 loaded (or already loaded); otherwise the read result.
    int LoadCameraList();
    bool IsLoaded() const { return m_bLoaded; }

    // Adds one camera by address and logs it in at once (500 ms). Returns the app camera id, or 0
    // when nothing was added.
    int _add_camera_to_system_by_ip(const std::string& strName, const std::string& strIp, int iPort,
                                    const std::string& strUser, const std::string& strPassword);
    // Adds one imported camera without a login (status text empty until checked). bWriteFiles:
    // append to CameraList.dat and write NewCameraId.dat now. Returns the app camera id or 0.
    int add_camera_to_system(const CameraInfo& imported, bool bWriteFiles = true);
    // Adds every imported record, writes the files once, tells the user about skipped lines.
    // Returns the number of cameras added.
    int AddImportedCameras(const SCsvImportResult& result);

    // Notifications 5 (bRelogin) and 6. 0 done; 1 no record; 2 not managed; 3 not shown; 4 no device
    // or session.
    int update_mgr_device_list(int iAppCamId, const CameraInfo* pCamera, bool bRelogin);
    // After a successful login: the record's name, serial number, model and version into the row.
    int _update_online_device_info(int iAppCamId);

    // Buttons.
    void OnBtnAddDevice();      // 1046
    void OnBtn_delete();        // 1048
    void OnBtnRemoteSettings(); // 1049
    void OnBtnUpgrade();        // 1051
    void OnBtnFilterMgr();      // 1083: show or hide the managed list's filter box, emptying it

    // Lists.
    void _filter_mgr();
    void SortList(unsigned nListId, int iColumn);   // header click
    void _renumber_mgr(int iFromRow = 0);   // the rows before iFromRow are known to be numbered
    void _renumber_find();
    void _update_mgr_buttons();
    void UpdateCounts();   // timer 25

    // Status text of a status byte in the page's language.
    QString StatusText(int iStatus) const;
    bool IsChinese() const { return m_bCn; }

    // ---- inspection ----
    CSkinListCtrl& GetManagedList() { return m_listMgr; }
    CSkinListCtrl& GetOnlineList() { return m_listFind; }
    CManagedCameras& GetCameras() { return m_cameras; }
    CCameraListFile& GetListFile() { return *m_pFile; }
    CDeviceMonitor* GetMonitor() { return m_pMonitor.get(); }
    const SMgrRowData* FindRowData(int iAppCamId) const;
    // The app camera ids of the managed list's rows, in list order.
    std::vector<int> ManagedRowIds() const;
    QString GetCountText(unsigned nLabelId) const;

    // ---- INotifySink ----
    void NotifySink(int id, NotifyParam param) override;

    // ---- IDeviceMonitorHost ----
    bool PostToUi(std::function<void()> fn) override;
    void WaitServingUi(const std::function<bool()>& fnDone) override;
    void PostDisconnect(int iAppCamId, int lLoginId) override;
    void OnRowStatusChanged(int iAppCamId, int iStatus) override;
    void OnCameraOnline(int iAppCamId) override;
    void OnResultsShown() override;
    void OnCameraRemoved(int iAppCamId) override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(unsigned nID, unsigned nCode, HWND hCtl) override;
    bool OnNotify(unsigned nID, NMHDR* pHdr, LRESULT* pResult) override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(unsigned nIDEvent) override;
    void OnSize(unsigned nType, int cx, int cy) override;
    void OnDestroy() override;

    // Modal steps (tests put scripted answers in place).
    virtual int RunAddDialog(CDialogAddDevice& dlg);   // IDOK / IDCANCEL
    virtual bool ConfirmDelete(const QString& strText);
    virtual void ShowNotice(const QString& strText);

private:
    void _create_controls();
    void _create_lists();
    // The online list's controls (buttons, filter, list, search count) until the LAN search exists.
    void _enable_lan_controls(bool bEnable);
    void _layout(int cx, int cy);
    int _insert_mgr_row(const SMgrRowData& row);
    // The managed list's row of a camera, -1 when it has none. Remembered row numbers are checked
    // against the row's value; one that no longer fits (rows came, went or moved) makes the whole
    // table be read again in one pass, so a round of updates costs one pass, not one per camera.
    int _mgr_row_of(int iAppCamId);
    void _set_row_status(int iAppCamId, int iStatus, const QString& strText);
    void _sync_shown_rows();
    void _write_counter_file();
    int _rewrite_list_file();
    void _shutdown();

    bool m_bCn = true;
    bool m_bLoaded = false;
    bool m_bShutdown = false;
    int m_iNewCameraIdValue = 0;   // NewCameraId.dat as read; written back unchanged
    int m_iFindCount = 0;          // rows of the online list at its last renumbering

    CManagedCameras m_cameras;
    std::unique_ptr<CCameraListFile> m_pFile;
    CDeviceMonitor::SPeriods m_periods;
    std::unique_ptr<CDeviceMonitor> m_pMonitor;
    std::atomic<CDeviceMonitor*> m_pMonitorForCallbacks{nullptr};
    std::shared_ptr<int> m_pAlive;   // posted work runs only while the page lives
    std::map<int, SMgrRowData> m_mapRowData;   // app camera id → row data (user-interface thread)
    std::unordered_map<int, int> m_mapMgrRow;   // app camera id → managed list row
    uint64_t m_uMgrRowGeneration = ~uint64_t{0};  // the list's RowsGeneration the map was built at

    CSkinListCtrl m_listMgr;
    CSkinListCtrl m_listFind;
    CButtonST m_btnAdd;
    CButtonST m_btnModify;
    CButtonST m_btnDelete;
    CButtonST m_btnRemote;
    CButtonST m_btnFilterMgr;
    CButtonST m_btnAddToSystem;
    CButtonST m_btnModifyNet;
    CButtonST m_btnRefresh;
    CButtonST m_btnSearch;
    CButtonST m_btnUpgrade;
    CButtonST m_btnFilterFind;
    CEditBase m_editFilterMgr;
    CEditBase m_editFilterFind;
    CImageButton m_picTitleMgr;
    CImageButton m_picTitleFind;
    CTransText m_txtCountSearch;
    CTransText m_txtCountMgr;
    CTransText m_txtCountOnline;
};
