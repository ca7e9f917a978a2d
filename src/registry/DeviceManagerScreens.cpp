// Screens of the device management tab for the screenshot tool: the tab with cameras in several
// connection states, and the add-device dialog in its three layouts. The tab keeps its files in a
// temporary folder, its monitor does not run a round while the picture is taken, and the camera
// library stand-in answers every call with success, so no camera is ever reached.
#include "camera/FakeCameraLib.h"
#include "platform/window/Dialog.h"
#include "platform/window/app/ScreenRegistry.h"
#include "registry/DialogAddDevice.h"
#include "registry/DialogDeviceManager.h"
#include "skin/SkinPaths.h"

#include <QTemporaryDir>

#include <memory>

namespace {

// One camera shown on the tab: its name in both languages, address, serial, model, version and the
// status it is given. Empty serial, model and version texts leave those columns blank.
struct SShotCamera {
    const char* pszNameCn;
    const char* pszNameEn;
    const char* pszIp;
    const char* pszSerial;
    const char* pszModel;
    const char* pszVersion;
    int iStatus;
};

// Seven cameras: two connected and the other five each with a different status, so the status
// column shows several texts at once.
const SShotCamera g_aCameras[] = {
    {"一号阶梯教室", "Lecture hall A", "127.0.0.2", "VT20240301A001", "VT-TR20X", "V2.3.1 build 0611", CONNECTED},
    {"二号阶梯教室", "Lecture hall B", "127.0.0.3", "VT20240301A002", "VT-TR20X", "V2.3.1 build 0611", CONNECTED},
    {"物理实验室", "Physics lab", "127.0.0.4", "", "", "", ERR_ACCOUNT_FAILED},
    {"图书馆讲座厅", "Library talks", "127.0.0.5", "VT20231118B117", "VT-ST12X", "V2.1.9", KVSDK_ERROR_CONN_BROKEN},
    {"体育馆", "Gymnasium", "127.0.0.6", "", "", "", NOT_CONNECTED},
    {"教室 101", "Room 101", "127.0.0.7", "", "", "", ERR_DEVICE_REFUSE},
    {"教室 102", "Room 102", "127.0.0.8", "", "", "", ERR_CONNECT_FAILED},
};

// A top-level window of the tab's size holding the tab.
class CDeviceManagerShot : public CDialog {
public:
    CDeviceManagerShot() : CDialog(0, nullptr, QSize(1014, 659)) {}

protected:
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        MoveWindow(0, 0, 1014, 659);
        // SetFileFolder is ignored once the page's monitor exists, so the folder and the periods
        // must be set before Create, which runs the page's OnInitDialog and starts the monitor
        // with them.
        m_page.SetFileFolder(m_dir.path().toStdString());
        m_page.SetMonitorPeriods({600000, 600000, 600000});
        // If the page cannot be created, the shot window still opens, only empty.
        if (!m_page.Create(this))
            return true;
        m_page.MoveWindow(0, 0, 1014, 659);
        m_page.ShowWindow(SW_SHOW);
        // Loaded directly rather than through the page's 100 ms load timer, so the list exists
        // before the cameras below are added.
        m_page.LoadCameraList();
        const bool bCn = GetLanguage() == kLanguageChinese;
        for (const SShotCamera& cam : g_aCameras) {
            CameraInfo record;
            InitCameraInfo(record);
            SetCameraText(record.szName, bCn ? cam.pszNameCn : cam.pszNameEn);
            SetCameraText(record.szIp, cam.pszIp);
            SetCameraText(record.szUser, "admin");
            // The camera is added with only name, address and user. Serial, model and version are
            // written into the stored record afterwards, under the record mutex shared with other
            // users of that record.
            const int iAppCamId = m_page.add_camera_to_system(record);
            if (CameraInfo* pCamera = m_page.GetCameras().FindCamera(iAppCamId)) {
                std::lock_guard<std::mutex> lock(CameraRecordMutex());
                SetCameraText(pCamera->szSerial, cam.pszSerial);
                SetCameraText(pCamera->szModel, cam.pszModel);
                SetCameraText(pCamera->szVersion, cam.pszVersion);
            }
            // Both the stored status and the row's status text are set, the row through the same
            // host method the monitor calls.
            m_page.GetCameras().SetStatus(iAppCamId, cam.iStatus);
            m_page.OnRowStatusChanged(iAppCamId, cam.iStatus);
            // Only connected cameras and those with a serial get their online device info shown.
            // The broken-connection camera, which has a serial, therefore shows it too, while the
            // others keep blank columns.
            if (cam.iStatus == CONNECTED || cam.pszSerial[0] != '\0')
                m_page._update_online_device_info(iAppCamId);
        }
        // Selects the second row so that _update_mgr_buttons, called next, enables the
        // selection-dependent buttons.
        m_page.GetManagedList().SetItemSelected(1, true);
        m_page._update_mgr_buttons();
        m_page.UpdateCounts();
        return true;
    }

private:
    QTemporaryDir m_dir;
    CDialogDeviceManager m_page;
};

std::unique_ptr<CWnd> _device_manager(int iLang)
{
    // The language is set before the window is made because the page's OnInitDialog reads it to
    // choose its pictures and texts; null is returned if creation fails.
    SetLanguage(iLang);
    UseStandInCameraLib();
    auto pWnd = std::make_unique<CDeviceManagerShot>();
    if (!pWnd->Create(nullptr))
        return nullptr;
    return pWnd;
}

std::unique_ptr<CWnd> _add_device(int iLang, int iMode, int iOption)
{
    SetLanguage(iLang);
    auto pDlg = std::make_unique<CDialogAddDevice>();
    pDlg->SetMode(iMode);
    // Only the found layout needs a prefilled camera; its port 3478 shows in the read-only port
    // box.
    if (iMode == CDialogAddDevice::kModeFound)
        pDlg->SetFoundCamera(iLang == kLanguageChinese ? "一号阶梯教室" : "Lecture hall A", true, "127.0.0.2", 3478);
    if (!pDlg->Create(nullptr))
        return nullptr;
    // The import option is chosen after Create because the path box that SetImportPath writes to
    // exists only then.
    if (iOption == CDialogAddDevice::kOptionByImport) {
        pDlg->SelectOption(iOption);
        pDlg->SetImportPath(QStringLiteral("/home/operator/cameras.csv"));
    }
    return pDlg;
}

}  // namespace

bool RegisterDeviceManagerScreens()
{
    // The static's initialiser runs the four registrations once, however often this is called;
    // later calls just return the stored true.
    static const bool s_bDone = [] {
        RegisterScreen("device-manager", _device_manager);
        RegisterScreen("add-device", [](int iLang) {
            return _add_device(iLang, CDialogAddDevice::kModeAdd, CDialogAddDevice::kOptionByIp);
        });
        RegisterScreen("add-device-import", [](int iLang) {
            return _add_device(iLang, CDialogAddDevice::kModeAdd, CDialogAddDevice::kOptionByImport);
        });
        RegisterScreen("add-device-found", [](int iLang) {
            return _add_device(iLang, CDialogAddDevice::kModeFound, CDialogAddDevice::kOptionByIp);
        });
        return true;
    }();
    return s_bDone;
}
