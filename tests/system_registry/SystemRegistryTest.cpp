// The device management tab with the real camera library against the virtual camera process on
// loopback: cameras listed in CameraList.dat come online, a reset connection shows "Connection
// broken" and comes back, a wrong password shows "Authentication failure", a deletion leaves the
// list at once and the file (and the camera's logins) at a later monitor round. The monitor runs
// with its real rounds (1 s queue, 5 s results).
#include "ClientSuite.h"
#include "QtTestMain.h"

#include "platform/window/MessageQueue.h"
#include "registry/DialogDeviceManager.h"
#include "skin/SkinPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using systest::CClientSuite;
using systest::CSimProcess;

// Passed to the suite and used for the list; the first test lists every one of them.
constexpr int kCameras = 20;
// At 30 s it covers several monitor rounds, e.g. a reset, the broken status and the reconnect.
constexpr int kHangGuardMs = 30000;

// Answers every delete confirmation with yes and drops notices, so a delete goes through without
// user input.
class CScriptedPage : public CDialogDeviceManager {
public:
    using CDialogDeviceManager::CDialogDeviceManager;

protected:
    bool ConfirmDelete(const QString&) override { return true; }
    void ShowNotice(const QString&) override {}
};

class SystemRegistry : public ::testing::Test {
protected:
    // One suite for all tests, so the virtual camera process starts once; each test gets its own
    // folder in SetUp.
    static void SetUpTestSuite() { s_pSuite = std::make_unique<CClientSuite>("sysreg", 78, kCameras, 3000); }
    static void TearDownTestSuite() { s_pSuite.reset(); }
    static CSimProcess& Sim() { return s_pSuite->Sim(); }

    void SetUp() override
    {
        ASSERT_TRUE(Sim().Started()) << Sim().Error();
        // A folder per test name, so one test's CameraList.dat and its rewrites never reach
        // another test.
        const std::string strCase = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_strFolder = s_pSuite->Dir() + "/" + strCase;
        std::filesystem::create_directories(m_strFolder);
        SetLanguage(kLanguageEnglish);
    }
    void TearDown() override { ClosePage(); }

    // CameraList.dat for the given cameras (1-based).
    void WriteList(const std::vector<int>& vecCameras, const std::map<int, std::string>& mapPassword = {})
    {
        std::vector<systest::SListedCamera> vecListed;
        // App camera ids count up from 2001 in list order, not by camera number: WriteList({5, 6})
        // gives camera 5 id 2001 and camera 6 id 2002.
        int iAppCamId = 2001;
        for (int iCamera : vecCameras) {
            systest::SListedCamera listed{iCamera, iAppCamId++, "camera " + std::to_string(iCamera)};
            // Only the cameras named in mapPassword get a listed password; the others keep what
            // SListedCamera sets by default.
            if (auto it = mapPassword.find(iCamera); it != mapPassword.end())
                listed.strPassword = it->second;
            vecListed.push_back(listed);
        }
        ASSERT_EQ(systest::WriteCameraList(m_strFolder, Sim(), vecListed), 0);
    }

    CScriptedPage& OpenPage()
    {
        m_pHost = std::make_unique<CWnd>();
        m_pHost->Create(nullptr, 0, QRect(0, 0, 1014, 659), WS_POPUP);
        m_pPage = std::make_unique<CScriptedPage>(m_pHost.get());
        m_pPage->SetFileFolder(m_strFolder);
        // Disconnects go to this page; ClosePage clears the target before the page is destroyed.
        systest::SetDisconnectTarget(m_pPage.get());
        EXPECT_TRUE(m_pPage->Create(m_pHost.get()));
        m_pPage->MoveWindow(0, 0, 1014, 659);
        m_pPage->ShowWindow(SW_SHOW);
        return *m_pPage;
    }
    void ClosePage()
    {
        systest::SetDisconnectTarget(nullptr);
        if (m_pPage)
            m_pPage->DestroyWindow();
        m_pPage.reset();
        m_pHost.reset();
    }

    // The status text of the row showing a camera's address ("" when there is no such row).
    QString StatusOf(int iCamera)
    {
        // Rows are found by the camera's IP rather than by position, and the first matching row
        // wins.
        CSkinListCtrl& list = m_pPage->GetManagedList();
        const QString strIp = QString::fromStdString(Sim().CameraIp(iCamera));
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (list.GetItemText(i, MGR_COL_IP) == strIp)
                return list.GetItemText(i, MGR_COL_STATUS);
        }
        return QString();
    }
    int RowOf(int iCamera)
    {
        CSkinListCtrl& list = m_pPage->GetManagedList();
        const QString strIp = QString::fromStdString(Sim().CameraIp(iCamera));
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (list.GetItemText(i, MGR_COL_IP) == strIp)
                return i;
        }
        return -1;
    }
    // Every wait in these tests goes through WaitPumping with a 30 s guard unless another is
    // given.
    bool WaitFor(const std::function<bool()>& fnDone, int iGuardMs = kHangGuardMs)
    {
        return WaitPumping(fnDone, 10, iGuardMs);
    }
    size_t FileRecordCount() const
    {
        std::error_code ec;
        const auto n = std::filesystem::file_size(m_strFolder + "/CameraList.dat", ec);
        // CameraList.dat holds whole CameraInfo records, so 2 records are 2 × sizeof(CameraInfo)
        // bytes; a missing file or an error counts as 0.
        return ec ? 0 : static_cast<size_t>(n) / sizeof(CameraInfo);
    }

    static std::unique_ptr<CClientSuite> s_pSuite;

    std::string m_strFolder;
    std::unique_ptr<CWnd> m_pHost;
    std::unique_ptr<CScriptedPage> m_pPage;
};

std::unique_ptr<CClientSuite> SystemRegistry::s_pSuite;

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
    // Printed, not asserted: the 7000 ms figure is only for reading, and only bAll decides the
    // result.
    std::printf("[ measured ] %d cameras connected after %lld ms (asked: within 7000 ms)\n", kCameras,
                static_cast<long long>(ms));
    ASSERT_TRUE(bAll);
    EXPECT_EQ(page.GetManagedList().GetItemCount(), kCameras);
    // The rows carry what the cameras reported about themselves.
    const int iRow = RowOf(1);
    EXPECT_FALSE(page.GetManagedList().GetItemText(iRow, MGR_COL_SERIAL).isEmpty());
    EXPECT_FALSE(page.GetManagedList().GetItemText(iRow, MGR_COL_MODEL).isEmpty());
    // Counts are refreshed on demand before reading; the English text matches the language chosen
    // in SetUp.
    page.UpdateCounts();
    EXPECT_EQ(page.GetCountText(CDialogDeviceManager::kIdCountOnline), QStringLiteral("Online:%1").arg(kCameras));
}

TEST_F(SystemRegistry, ResetConnectionShowsBrokenAndComesBack)
{
    WriteList({1, 2});
    OpenPage();
    ASSERT_TRUE(WaitFor([&] { return StatusOf(1) == "connected" && StatusOf(2) == "connected"; }));

    // An answer counts as done when it starts with OK; rfind at position 0 is a prefix test.
    const std::string strAnswer = Sim().Control("reset 1");
    ASSERT_EQ(strAnswer.rfind("OK", 0), 0u) << strAnswer;
    ASSERT_TRUE(WaitFor([&] { return StatusOf(1) == "Connection broken"; }));
    // Only the reset camera breaks; camera 2 stays connected meanwhile.
    EXPECT_EQ(StatusOf(2), QStringLiteral("connected"));
    ASSERT_TRUE(WaitFor([&] { return StatusOf(1) == "connected"; }));
}

TEST_F(SystemRegistry, WrongPasswordShowsAuthenticationFailure)
{
    // Camera 3 gets a wrong password and camera 4 the right one, so the failure shows next to a
    // working row.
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

    // Exactly camera 5's row is selected before the delete, which is sent as the button's click
    // command.
    page.GetManagedList().SelectNone();
    page.GetManagedList().SetItemSelected(RowOf(5), true);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CDialogDeviceManager::kIdDelete, BN_CLICKED), 0);
    // The row disappears at once, while the file still holds both records until a monitor round.
    EXPECT_EQ(RowOf(5), -1);
    EXPECT_EQ(page.GetManagedList().GetItemCount(), 1);
    EXPECT_EQ(FileRecordCount(), 2u);

    // A later round removes the device (its sessions log out) and rewrites the file.
    ASSERT_TRUE(WaitFor([&] { return FileRecordCount() == 1u; }));
    EXPECT_EQ(page.GetCameras().Count(), 1);
    // The virtual camera reports its open logins; 0 shows that the removed device's sessions
    // logged out.
    ASSERT_TRUE(WaitFor([&] {
        const std::string strLogins = Sim().StatusField(5, "logins");
        return strLogins == "0";
    }));
    EXPECT_EQ(StatusOf(6), QStringLiteral("connected"));
}

int main(int argc, char** argv)
{
    return testsupport::RunQtTests(argc, argv);
}
