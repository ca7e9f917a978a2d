// Live preview end to end: the device management tab and the preview tab as the main window wires them,
// the real camera library, and four virtual cameras on loopback listed in CameraList.dat. The cameras
// come online in the preview device list; a double-click on each row opens its main stream, and every
// one of the four grid cells shows decoded pictures on its surface. A reset of one camera's
// connections closes its cell; the camera comes back, is announced again, and keeps a single row.
#include "ClientSuite.h"
#include "QtTestMain.h"

#include "bus/INotifySink.h"
#include "bus/NotifyIds.h"
#include "camera/session/CameraSession.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/controls/RenderSurface.h"
#include "preview/DialogMainPreview.h"
#include "preview/VideoWnds.h"
#include "registry/DialogDeviceManager.h"
#include "registry/model/CameraInfo.h"
#include "skin/SkinPaths.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using systest::CClientSuite;
using systest::CSimProcess;

constexpr int kCameras = 4;
constexpr int kHangGuardMs = 20000;
constexpr int kFramesPerCell = 10;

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
    static void SetUpTestSuite() { s_pSuite = std::make_unique<CClientSuite>("syspreview", 79, kCameras, 1000); }
    static void TearDownTestSuite() { s_pSuite.reset(); }
    static CSimProcess& Sim() { return s_pSuite->Sim(); }

    void SetUp() override
    {
        ASSERT_TRUE(Sim().Started()) << Sim().Error();
        SetLanguage(kLanguageEnglish);
        std::vector<systest::SListedCamera> vecListed;
        for (int i = 1; i <= kCameras; ++i)
            vecListed.push_back({i, 3000 + i, "room " + std::to_string(i)});
        ASSERT_EQ(systest::WriteCameraList(s_pSuite->Dir(), Sim(), vecListed), 0);
    }

    void TearDown() override
    {
        systest::SetDisconnectTarget(nullptr);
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
        m_pDevMgr->SetFileFolder(s_pSuite->Dir());
        CDeviceMonitor::SPeriods periods;
        periods.m_iPutMs = 300;
        periods.m_iIdleMs = 300;
        periods.m_iGetMs = 1000;
        m_pDevMgr->SetMonitorPeriods(periods);
        systest::SetDisconnectTarget(m_pDevMgr.get());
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

    static std::unique_ptr<CClientSuite> s_pSuite;

    std::unique_ptr<CWnd> m_pHost;
    std::unique_ptr<CDialogDeviceManager> m_pDevMgr;
    std::unique_ptr<CDialogMainPreview> m_pPreview;
};

std::unique_ptr<CClientSuite> SystemPreview::s_pSuite;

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
    const std::string strAnswer = Sim().Control("reset " + std::to_string(iCamera));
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
    return testsupport::RunQtTests(argc, argv);
}
