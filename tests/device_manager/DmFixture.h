#pragma once
// What the device management tests share: a temporary folder per case, the scripted camera library
// in place of the real one (logins answered per address), the trace log and the debug output
// captured, a bus sink that records what it gets (with a copy of the record and the thread), and the
// tab with its modal steps scripted.

#include "CapturedOutput.h"
#include "TempFolder.h"

#include "bus/INotifySink.h"
#include "bus/NotifyIds.h"
#include "camera/FakeCameraLib.h"
#include "platform/os/DebugOutput.h"
#include "platform/window/MessageQueue.h"
#include "registry/DialogAddDevice.h"
#include "registry/DialogDeviceManager.h"
#include "registry/model/CameraInfo.h"
#include "skin/SkinPaths.h"

#include "ZOVezovAza.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

inline constexpr const char* kTemplateCsv = "Lecture hall,127.0.0.2,3478,admin,admin\r\n";

// What reached a sink: id, parameter, the record it pointed at (for camera notifications) and
// whether it came on the user-interface thread.
struct SReceived {
    int m_id = 0;
    NotifyParam m_param = 0;
    CameraInfo m_camera{};
    bool m_bUiThread = false;
};

class CRecordingSink : public INotifySink {
public:
    explicit CRecordingSink(std::vector<int> vecIds) : m_vecIds(std::move(vecIds))
    {
        for (int id : m_vecIds)
            GetNotifyManager()->AddNotify(id, this);
    }
    ~CRecordingSink() override
    {
        for (int id : m_vecIds)
            GetNotifyManager()->RemoveNotify(id, this);
    }
    void NotifySink(int id, NotifyParam param) override
    {
        SReceived r;
        r.m_id = id;
        r.m_param = param;
        r.m_bUiThread = IsUiThread();
        const bool bRecord = id == N__CAMERA_NEW_ONLINE || id == N__CAMERA_LOADED || id == N__CAMERA_DELETE ||
                             id == N__PLAYBACK_CAMERA_ADD || id == N__PLAYBACK_CAMERA_DELETE;
        if (bRecord && param != 0)
            r.m_camera = CopyCameraInfo(*reinterpret_cast<const CameraInfo*>(param));
        std::lock_guard<std::mutex> lock(m_mtx);
        m_vecReceived.push_back(r);
    }
    std::vector<SReceived> Received()
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        return m_vecReceived;
    }
    std::vector<SReceived> Of(int id)
    {
        std::vector<SReceived> vec;
        for (const SReceived& r : Received()) {
            if (r.m_id == id)
                vec.push_back(r);
        }
        return vec;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        m_vecReceived.clear();
    }

private:
    std::vector<int> m_vecIds;
    std::mutex m_mtx;
    std::vector<SReceived> m_vecReceived;
};

// The tab with its modal steps answered by the test.
class CTestDeviceManager : public CDialogDeviceManager {
public:
    using CDialogDeviceManager::CDialogDeviceManager;

    std::function<int(CDialogAddDevice&)> m_fnAddDialog;   // empty: the real modal dialog
    bool m_bConfirmDelete = true;
    int m_iConfirmAsked = 0;
    QString m_strConfirmText;
    std::vector<QString> m_vecNotices;

    void Click(unsigned nID) { SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

protected:
    int RunAddDialog(CDialogAddDevice& dlg) override
    {
        return m_fnAddDialog ? m_fnAddDialog(dlg) : CDialogDeviceManager::RunAddDialog(dlg);
    }
    bool ConfirmDelete(const QString& strText) override
    {
        ++m_iConfirmAsked;
        m_strConfirmText = strText;
        return m_bConfirmDelete;
    }
    void ShowNotice(const QString& strText) override { m_vecNotices.push_back(strText); }
};

// Waits on the user-interface thread, serving events, until fnDone or the hang guard.
inline bool WaitFor(const std::function<bool()>& fnDone, int iGuardMs = 20000)
{
    return WaitPumping(fnDone, 5, iGuardMs);
}

// Lets queued work and timers run for a while.
inline void Pump(int iMs) { WaitPumping([] { return false; }, 5, iMs); }

class DmFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pPrevLib = SetCameraLib(&m_lib);
        m_iPrevLanguage = GetLanguage();
        // Logins: refused per address, else a fresh login id.
        m_lib.SetHandler("SDK_LoginCamera", [this](const SCameraCall& call) {
            const std::string strIp = call.m_vecTexts.empty() ? std::string() : call.m_vecTexts[0];
            std::lock_guard<std::mutex> lock(m_mtxLogin);
            auto it = m_mapLoginResult.find(strIp);
            if (it != m_mapLoginResult.end())
                return it->second;
            return ++m_iNextLoginId;
        });
        m_output.Begin(m_dir.File("log/test.log"));
    }
    void TearDown() override
    {
        m_pPage.reset();
        m_output.End();
        SetCameraLib(m_pPrevLib);
        SetLanguage(m_iPrevLanguage);
    }

    void SetLoginResult(const std::string& strIp, int iResult)
    {
        std::lock_guard<std::mutex> lock(m_mtxLogin);
        m_mapLoginResult[strIp] = iResult;
    }

    // The tab as the main window makes it, in a host window, its files in the case's folder.
    CTestDeviceManager& MakePage(int iLanguage = kLanguageEnglish,
                                 CDeviceMonitor::SPeriods periods = CDeviceMonitor::SPeriods{50, 50, 200},
                                 bool bWaitLoaded = true)
    {
        SetLanguage(iLanguage);
        m_pHost = std::make_unique<CWnd>();
        m_pHost->Create(nullptr, 0, QRect(0, 0, 1014, 659), WS_POPUP);
        m_pPage = std::make_unique<CTestDeviceManager>(m_pHost.get());
        m_pPage->SetFileFolder(m_dir.Path());
        m_pPage->SetMonitorPeriods(periods);
        EXPECT_TRUE(m_pPage->Create(m_pHost.get()));
        m_pPage->MoveWindow(0, 0, 1014, 659);
        m_pPage->ShowWindow(SW_SHOW);
        m_pHost->ShowWindow(SW_SHOW);
        if (bWaitLoaded) {
            EXPECT_TRUE(WaitFor([this] { return m_pPage->IsLoaded(); }));
        }
        return *m_pPage;
    }
    void ClosePage()
    {
        if (m_pPage)
            m_pPage->DestroyWindow();
        m_pPage.reset();
        m_pHost.reset();
    }

    std::string ListPath() const { return m_dir.File("CameraList.dat"); }
    std::string CounterPath() const { return m_dir.File("NewCameraId.dat"); }
    std::vector<CameraInfo> FileRecords() const
    {
        const std::string strBytes = CTempFolder::Read(ListPath());
        std::vector<CameraInfo> vec(strBytes.size() / sizeof(CameraInfo));
        if (!vec.empty())
            std::memcpy(vec.data(), strBytes.data(), vec.size() * sizeof(CameraInfo));
        return vec;
    }
    std::string DebugText() { return m_output.DebugText(); }
    std::string LogText() const { return m_output.LogText(); }

    // Column texts of the managed list.
    std::vector<QString> Column(int iCol)
    {
        std::vector<QString> vec;
        CSkinListCtrl& list = m_pPage->GetManagedList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            vec.push_back(list.GetItemText(i, iCol));
        return vec;
    }
    QString RowStatus(int iAppCamId)
    {
        CSkinListCtrl& list = m_pPage->GetManagedList();
        const int iRow = list.FindItemByData(static_cast<std::uintptr_t>(iAppCamId));
        return iRow < 0 ? QStringLiteral("<no row>") : list.GetItemText(iRow, MGR_COL_STATUS);
    }
    int AddCsvCamera(const char* pszName, const char* pszIp)
    {
        CameraInfo record;
        InitCameraInfo(record);
        record.wPort = 0;
        SetCameraText(record.szName, pszName);
        SetCameraText(record.szIp, pszIp);
        return m_pPage->add_camera_to_system(record);
    }

    CTempFolder m_dir;
    CFakeCameraLib m_lib;
    ICameraLib* m_pPrevLib = nullptr;
    int m_iPrevLanguage = kLanguageChinese;
    std::mutex m_mtxLogin;
    std::map<std::string, int> m_mapLoginResult;
    int m_iNextLoginId = 100;
    CCapturedOutput m_output;
    std::unique_ptr<CWnd> m_pHost;
    std::unique_ptr<CTestDeviceManager> m_pPage;
};
