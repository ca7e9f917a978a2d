// The device management tab with the real camera library against the virtual camera process on
// loopback: cameras listed in CameraList.dat come online, a reset connection shows "Connection
// broken" and comes back, a wrong password shows "Authentication failure", a deletion leaves the
// list at once and the file (and the camera's logins) at a later monitor round. The monitor runs
// with its real rounds (1 s queue, 5 s results).
#include "SimProcess.h"

#include "camera/CameraLibReal.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/app/PlatformInit.h"
#include "registry/DialogDeviceManager.h"
#include "registry/model/CameraListFile.h"
#include "skin/SkinPaths.h"

#include "ZOVezovAza.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using systest::CSimProcess;

constexpr int kCameras = 20;
constexpr int kHangGuardMs = 30000;

// The library's disconnect reports reach the tab under test, as the main window forwards them.
std::mutex g_mtxTarget;
CDialogDeviceManager* g_pTarget = nullptr;

void _on_disconnect(int lLoginID, const char* pszIp, int nPort, void*)
{
    std::lock_guard<std::mutex> lock(g_mtxTarget);
    if (g_pTarget)
        g_pTarget->DisConnect(lLoginID, pszIp, nPort);
}

class CScriptedPage : public CDialogDeviceManager {
public:
    using CDialogDeviceManager::CDialogDeviceManager;

protected:
    bool ConfirmDelete(const QString&) override { return true; }
    void ShowNotice(const QString&) override {}
};

class SystemRegistry : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char szDir[] = "/tmp/vantrel-sysreg-XXXXXX";
        if (mkdtemp(szDir))
            s_strDir = szDir;
        PrintLogSetFile((s_strDir + "/test.log").c_str());
        s_pLib = std::make_unique<CCameraLibReal>();
        SetCameraLib(s_pLib.get());
        GetCameraLib()->SDK_SetLogParam(4, 1048576, 0);
        GetCameraLib()->SDK_Init(&_on_disconnect, nullptr);
        // A third octet of our own, so that the system tests of other processes keep to theirs.
        s_strBaseIp = "127.78." + std::to_string(getpid() % 200 + 20) + ".2";
        s_pSim = std::make_unique<CSimProcess>(kCameras, s_strBaseIp, 3000);
    }
    static void TearDownTestSuite()
    {
        s_pSim.reset();
        SetCameraLib(nullptr);
        s_pLib.reset();
        PrintLogSetFile(nullptr);
        std::error_code ec;
        if (!s_strDir.empty() && std::getenv("VANTREL_KEEP_SYSREG_DIR") == nullptr)
            std::filesystem::remove_all(s_strDir, ec);
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_pSim->Started()) << s_pSim->Error();
        const std::string strCase = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_strFolder = s_strDir + "/" + strCase;
        std::filesystem::create_directories(m_strFolder);
        SetLanguage(kLanguageEnglish);
    }
    void TearDown() override { ClosePage(); }

    // CameraList.dat for the given cameras (1-based), written with the list file writer.
    void WriteList(const std::vector<int>& vecCameras, const std::map<int, std::string>& mapPassword = {})
    {
        std::vector<CameraInfo> vecRecords;
        int iAppCamId = 2001;
        for (int iCamera : vecCameras) {
            CameraInfo camera;
            InitCameraInfo(camera);
            camera.lAppCamID = iAppCamId++;
            SetCameraText(camera.szName, "camera " + std::to_string(iCamera));
            SetCameraText(camera.szIp, s_pSim->CameraIp(iCamera));
            SetCameraText(camera.szUser, "admin");
            auto it = mapPassword.find(iCamera);
            SetCameraText(camera.szPassword, it == mapPassword.end() ? std::string("admin") : it->second);
            vecRecords.push_back(camera);
        }
        CCameraListFile file(m_strFolder);
        ASSERT_EQ(file.Rewrite(vecRecords), 0);
    }

    CScriptedPage& OpenPage()
    {
        m_pHost = std::make_unique<CWnd>();
        m_pHost->Create(nullptr, 0, QRect(0, 0, 1014, 659), WS_POPUP);
        m_pPage = std::make_unique<CScriptedPage>(m_pHost.get());
        m_pPage->SetFileFolder(m_strFolder);
        {
            std::lock_guard<std::mutex> lock(g_mtxTarget);
            g_pTarget = m_pPage.get();
        }
        EXPECT_TRUE(m_pPage->Create(m_pHost.get()));
        m_pPage->MoveWindow(0, 0, 1014, 659);
        m_pPage->ShowWindow(SW_SHOW);
        return *m_pPage;
    }
    void ClosePage()
    {
        {
            std::lock_guard<std::mutex> lock(g_mtxTarget);
            g_pTarget = nullptr;
        }
        if (m_pPage)
            m_pPage->DestroyWindow();
        m_pPage.reset();
        m_pHost.reset();
    }

    // The status text of the row showing a camera's address ("" when there is no such row).
    QString StatusOf(int iCamera)
    {
        CSkinListCtrl& list = m_pPage->GetManagedList();
        const QString strIp = QString::fromStdString(s_pSim->CameraIp(iCamera));
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (list.GetItemText(i, MGR_COL_IP) == strIp)
                return list.GetItemText(i, MGR_COL_STATUS);
        }
        return QString();
    }
    int RowOf(int iCamera)
    {
        CSkinListCtrl& list = m_pPage->GetManagedList();
        const QString strIp = QString::fromStdString(s_pSim->CameraIp(iCamera));
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (list.GetItemText(i, MGR_COL_IP) == strIp)
                return i;
        }
        return -1;
    }
    bool WaitFor(const std::function<bool()>& fnDone, int iGuardMs = kHangGuardMs)
    {
        return WaitPumping(fnDone, 10, iGuardMs);
    }
    size_t FileRecordCount() const
    {
        std::error_code ec;
        const auto n = std::filesystem::file_size(m_strFolder + "/CameraList.dat", ec);
        return ec ? 0 : static_cast<size_t>(n) / sizeof(CameraInfo);
    }

    static std::unique_ptr<CCameraLibReal> s_pLib;
    static std::unique_ptr<CSimProcess> s_pSim;
    static std::string s_strBaseIp;
    static std::string s_strDir;

    std::string m_strFolder;
    std::unique_ptr<CWnd> m_pHost;
    std::unique_ptr<CScriptedPage> m_pPage;
};

std::unique_ptr<CCameraLibReal> SystemRegistry::s_pLib;
std::unique_ptr<CSimProcess> SystemRegistry::s_pSim;
std::string SystemRegistry::s_strBaseIp;
std::string SystemRegistry::s_strDir;

}  // namespace

TEST_F(SystemRegistry, TwentyListedCamerasComeOnline)
{
    std::vector<int> vecAll;
    for (int i = 1; i <= kCameras; ++i)
        vecAll.push_back(i);
    WriteList(vecAll);
    const auto start = std::chrono::steady_clock::now();
    CScriptedPage& page = OpenPage();
    const bool bAll = WaitFor([&] {
        for (int i = 1; i <= kCameras; ++i) {
            if (StatusOf(i) != QStringLiteral("connected"))
                return false;
        }
        return true;
    });
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ measured ] %d cameras connected after %lld ms (asked: within 7000 ms)\n", kCameras,
                static_cast<long long>(ms));
    ASSERT_TRUE(bAll);
    EXPECT_EQ(page.GetManagedList().GetItemCount(), kCameras);
    // The rows carry what the cameras reported about themselves.
    const int iRow = RowOf(1);
    EXPECT_FALSE(page.GetManagedList().GetItemText(iRow, MGR_COL_SERIAL).isEmpty());
    EXPECT_FALSE(page.GetManagedList().GetItemText(iRow, MGR_COL_MODEL).isEmpty());
    page.UpdateCounts();
    EXPECT_EQ(page.GetCountText(CDialogDeviceManager::kIdCountOnline), QStringLiteral("Online:%1").arg(kCameras));
}

TEST_F(SystemRegistry, ResetConnectionShowsBrokenAndComesBack)
{
    WriteList({1, 2});
    OpenPage();
    ASSERT_TRUE(WaitFor([&] { return StatusOf(1) == "connected" && StatusOf(2) == "connected"; }));

    const std::string strAnswer = s_pSim->Control("reset 1");
    ASSERT_EQ(strAnswer.rfind("OK", 0), 0u) << strAnswer;
    ASSERT_TRUE(WaitFor([&] { return StatusOf(1) == "Connection broken"; }));
    EXPECT_EQ(StatusOf(2), QStringLiteral("connected"));
    ASSERT_TRUE(WaitFor([&] { return StatusOf(1) == "connected"; }));
}

TEST_F(SystemRegistry, WrongPasswordShowsAuthenticationFailure)
{
    WriteList({3, 4}, {{3, "not-the-password"}});
    OpenPage();
    ASSERT_TRUE(WaitFor([&] { return StatusOf(3) == "Authentication failure" && StatusOf(4) == "connected"; }));
}

TEST_F(SystemRegistry, DeleteLeavesTheListAtOnceAndTheFileLater)
{
    WriteList({5, 6});
    CScriptedPage& page = OpenPage();
    ASSERT_TRUE(WaitFor([&] { return StatusOf(5) == "connected" && StatusOf(6) == "connected"; }));
    ASSERT_EQ(FileRecordCount(), 2u);

    page.GetManagedList().SelectNone();
    page.GetManagedList().SetItemSelected(RowOf(5), true);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CDialogDeviceManager::kIdDelete, BN_CLICKED), 0);
    EXPECT_EQ(RowOf(5), -1);
    EXPECT_EQ(page.GetManagedList().GetItemCount(), 1);
    EXPECT_EQ(FileRecordCount(), 2u);

    // A later round removes the device (its sessions log out) and rewrites the file.
    ASSERT_TRUE(WaitFor([&] { return FileRecordCount() == 1u; }));
    EXPECT_EQ(page.GetCameras().Count(), 1);
    ASSERT_TRUE(WaitFor([&] {
        const std::string strLogins = s_pSim->StatusField(5, "logins");
        return strLogins == "0";
    }));
    EXPECT_EQ(StatusOf(6), QStringLiteral("connected"));
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PrepareQtEnvironment();
    QApplication app(argc, argv);
    ApplyApplicationDefaults();
    return RUN_ALL_TESTS();
}
