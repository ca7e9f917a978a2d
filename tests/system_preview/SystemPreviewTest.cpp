// Live preview end to end: the device management tab and the preview tab as the main window wires them,
// the real camera library, and four virtual cameras on loopback listed in CameraList.dat. The cameras
// come online in the preview device list; a double-click on each row opens its main stream, and every
// one of the four grid cells shows decoded pictures on its surface. A reset of one camera's
// connections closes its cell; the camera comes back, is announced again, and keeps a single row.
#include "SimProcess.h"

#include "bus/INotifySink.h"
#include "bus/NotifyIds.h"
#include "camera/CameraLibReal.h"
#include "camera/session/CameraSession.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/app/PlatformInit.h"
#include "platform/window/controls/RenderSurface.h"
#include "preview/DialogMainPreview.h"
#include "preview/VideoWnds.h"
#include "registry/DialogDeviceManager.h"
#include "registry/model/CameraInfo.h"
#include "registry/model/CameraListFile.h"
#include "skin/SkinPaths.h"

#include "ZOVezovAza.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using systest::CSimProcess;

constexpr int kCameras = 4;
constexpr int kHangGuardMs = 20000;
constexpr int kFramesPerCell = 10;

// The library's disconnect reports go to the device management tab, as the main window forwards them.
std::mutex g_mtxTarget;
CDialogDeviceManager* g_pTarget = nullptr;

void _on_disconnect(int lLoginID, const char* pszIp, int nPort, void*)
{
    std::lock_guard<std::mutex> lock(g_mtxTarget);
    if (g_pTarget)
        g_pTarget->DisConnect(lLoginID, pszIp, nPort);
}

// Counts N__CAMERA_NEW_ONLINE per app camera id (the bus calls it on the sender's thread).
class COnlineCounter : public INotifySink {
public:
    COnlineCounter() { GetNotifyManager()->AddNotify(N__CAMERA_NEW_ONLINE, this); }
    ~COnlineCounter() override { GetNotifyManager()->RemoveNotify(N__CAMERA_NEW_ONLINE, this); }
    void NotifySink(int, NotifyParam param) override
    {
        const auto* pCamera = reinterpret_cast<const CameraInfo*>(param);
        if (!pCamera)
            return;
        std::lock_guard<std::mutex> lock(m_mtx);
        m_vecIds.push_back(pCamera->lAppCamID);
    }
    int Of(int iAppCamId)
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        int n = 0;
        for (int id : m_vecIds)
            n += id == iAppCamId ? 1 : 0;
        return n;
    }

private:
    std::mutex m_mtx;
    std::vector<int> m_vecIds;
};

class SystemPreview : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char szDir[] = "/tmp/vantrel-syspreview-XXXXXX";
        if (mkdtemp(szDir))
            s_strDir = szDir;
        PrintLogSetFile((s_strDir + "/test.log").c_str());
        s_pLib = std::make_unique<CCameraLibReal>();
        SetCameraLib(s_pLib.get());
        GetCameraLib()->SDK_SetLogParam(4, 1048576, 0);
        GetCameraLib()->SDK_Init(&_on_disconnect, nullptr);
        // A second octet and a third of our own, so that other system tests keep to theirs.
        s_strBaseIp = "127.79." + std::to_string(getpid() % 200 + 20) + ".2";
        s_pSim = std::make_unique<CSimProcess>(kCameras, s_strBaseIp, 1000);
    }
    static void TearDownTestSuite()
    {
        s_pSim.reset();
        SetCameraLib(nullptr);
        s_pLib.reset();
        PrintLogSetFile(nullptr);
        std::error_code ec;
        if (!s_strDir.empty() && std::getenv("VANTREL_KEEP_SYSPREVIEW_DIR") == nullptr)
            std::filesystem::remove_all(s_strDir, ec);
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_pSim->Started()) << s_pSim->Error();
        SetLanguage(kLanguageEnglish);
        std::vector<CameraInfo> vecRecords;
        for (int i = 1; i <= kCameras; ++i) {
            CameraInfo camera;
            InitCameraInfo(camera);
            camera.lAppCamID = 3000 + i;
            SetCameraText(camera.szName, "room " + std::to_string(i));
            SetCameraText(camera.szIp, s_pSim->CameraIp(i));
            SetCameraText(camera.szUser, "admin");
            SetCameraText(camera.szPassword, "admin");
            vecRecords.push_back(camera);
        }
        CCameraListFile file(s_strDir);
        ASSERT_EQ(file.Rewrite(vecRecords), 0);
    }

    void TearDown() override
    {
        {
            std::lock_guard<std::mutex> lock(g_mtxTarget);
            g_pTarget = nullptr;
        }
        // As the main window ends its pages: the device manager first, then the preview tab.
        if (m_pDevMgr)
            m_pDevMgr->DestroyWindow();
        m_pDevMgr.reset();
        if (m_pPreview)
            m_pPreview->DestroyWindow();
        m_pPreview.reset();
        m_pHost.reset();
    }

    // The main window's pages over one host window: the device manager (hidden) and the preview tab.
    void OpenPages()
    {
        m_pHost = std::make_unique<CWnd>();
        ASSERT_TRUE(m_pHost->Create(nullptr, 0, QRect(0, 0, 1014, 659), WS_POPUP));
        m_pDevMgr = std::make_unique<CDialogDeviceManager>(m_pHost.get());
        m_pDevMgr->SetFileFolder(s_strDir);
        CDeviceMonitor::SPeriods periods;
        periods.m_iPutMs = 300;
        periods.m_iIdleMs = 300;
        periods.m_iGetMs = 1000;
        m_pDevMgr->SetMonitorPeriods(periods);
        {
            std::lock_guard<std::mutex> lock(g_mtxTarget);
            g_pTarget = m_pDevMgr.get();
        }
        ASSERT_TRUE(m_pDevMgr->Create(m_pHost.get()));
        m_pPreview = std::make_unique<CDialogMainPreview>(m_pHost.get());
        ASSERT_TRUE(m_pPreview->Create(m_pHost.get()));
        m_pPreview->MoveWindow(0, 0, 1014, 659);
        m_pPreview->ShowWindow(SW_SHOW);
        m_pHost->ShowWindow(SW_SHOW);
        ASSERT_NE(m_pPreview->GetVideoWnds(), nullptr);
    }

    CExListCtrl& Rows() { return m_pPreview->GetDeviceList().GetList(); }
    CVideoWnds& Grid() { return *m_pPreview->GetVideoWnds(); }
    int RowsOf(int iAppCamId)
    {
        int n = 0;
        for (int i = 0; i < Rows().GetItemCount(); ++i)
            n += CDlgDeviceListBase::RowAppCamId(Rows(), i) == iAppCamId ? 1 : 0;
        return n;
    }
    // A double-click on a row, as the mouse gives it.
    void DoubleClickRow(int iRow)
    {
        auto* pView = dynamic_cast<QAbstractScrollArea*>(Rows().GetWidget());
        ASSERT_NE(pView, nullptr);
        const QRect rc = Rows().GetSubItemRect(iRow, 1);
        ASSERT_FALSE(rc.isEmpty()) << "row " << iRow << " not shown";
        QTest::mouseDClick(pView->viewport(), Qt::LeftButton, {}, pView->viewport()->mapFrom(pView, rc.center()));
    }
    int Presented(int iCell)
    {
        CVideoWnd* pCell = Grid().GetCell(iCell);
        return pCell && pCell->GetSurface() ? pCell->GetSurface()->PresentedFrames() : 0;
    }
    static bool WaitFor(const std::function<bool()>& fnDone, int iGuardMs = kHangGuardMs)
    {
        return WaitPumping(fnDone, 10, iGuardMs);
    }
    static long long MsSince(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    }

    static std::unique_ptr<CCameraLibReal> s_pLib;
    static std::unique_ptr<CSimProcess> s_pSim;
    static std::string s_strBaseIp;
    static std::string s_strDir;

    std::unique_ptr<CWnd> m_pHost;
    std::unique_ptr<CDialogDeviceManager> m_pDevMgr;
    std::unique_ptr<CDialogMainPreview> m_pPreview;
};

std::unique_ptr<CCameraLibReal> SystemPreview::s_pLib;
std::unique_ptr<CSimProcess> SystemPreview::s_pSim;
std::string SystemPreview::s_strBaseIp;
std::string SystemPreview::s_strDir;

}  // namespace

TEST_F(SystemPreview, FourCamerasPlayInTheGridAndAResetOneComesBackOnItsRow)
{
    COnlineCounter online;
    const auto start = std::chrono::steady_clock::now();
    OpenPages();
    ASSERT_TRUE(WaitFor([&] { return Rows().GetItemCount() == kCameras; }))
        << Rows().GetItemCount() << " of " << kCameras << " cameras listed";
    std::printf("[ measured ] %d cameras listed after %lld ms\n", kCameras, MsSince(start));

    // Main streams by double-clicks, one cell each.
    for (int iRow = 0; iRow < kCameras; ++iRow)
        DoubleClickRow(iRow);
    ASSERT_TRUE(WaitFor([&] { return m_pPreview->m_map_view_session_wnd.Size() == kCameras; }))
        << m_pPreview->m_map_view_session_wnd.Size() << " streams open";
    const bool bAll = WaitFor([&] {
        for (int i = 0; i < kCameras; ++i) {
            if (Presented(i) < kFramesPerCell)
                return false;
        }
        return true;
    });
    for (int i = 0; i < kCameras; ++i)
        std::printf("[ measured ] cell %d: %d pictures presented\n", i, Presented(i));
    ASSERT_TRUE(bAll);
    std::printf("[ measured ] four cells playing after %lld ms\n", MsSince(start));

    // Reset the connections of the camera in cell 2.
    CameraSession* pSession = Grid().GetCameraSessByWndIndex(2);
    ASSERT_NE(pSession, nullptr);
    const int iAppCamId = pSession->getCamera()->lAppCamID;
    const int iCamera = iAppCamId - 3000;
    const int iAnnounced = online.Of(iAppCamId);
    ASSERT_GE(iAnnounced, 1);
    const std::string strAnswer = s_pSim->Control("reset " + std::to_string(iCamera));
    ASSERT_EQ(strAnswer.rfind("OK", 0), 0u) << strAnswer;

    ASSERT_TRUE(WaitFor([&] { return Grid().GetCell(2)->IsReady(); })) << "cell 2 still busy";
    EXPECT_EQ(Grid().GetCameraSessByWndIndex(2), nullptr);
    EXPECT_EQ(m_pPreview->m_map_view_session_wnd.Size(), kCameras - 1);
    // The other cells go on.
    const int iBefore = Presented(0);
    EXPECT_TRUE(WaitFor([&] { return Presented(0) > iBefore + 5; }));

    // Back: announced again, still one row.
    ASSERT_TRUE(WaitFor([&] { return online.Of(iAppCamId) > iAnnounced; })) << "camera not announced again";
    std::printf("[ measured ] camera %d announced again after %lld ms\n", iCamera, MsSince(start));
    EXPECT_EQ(Rows().GetItemCount(), kCameras);
    EXPECT_EQ(RowsOf(iAppCamId), 1);
    // And its main stream opens again from its row.
    const int iRow = CDlgDeviceListBase::FindAppCamRow(Rows(), iAppCamId);
    ASSERT_GE(iRow, 0);
    const int iShownBefore = Presented(2);
    DoubleClickRow(iRow);
    ASSERT_TRUE(WaitFor([&] { return !Grid().GetCell(2)->IsReady() && Presented(2) >= iShownBefore + kFramesPerCell; }));
    EXPECT_EQ(m_pPreview->m_map_view_session_wnd.Size(), kCameras);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PrepareQtEnvironment();
    QApplication app(argc, argv);
    ApplyApplicationDefaults();
    return RUN_ALL_TESTS();
}
