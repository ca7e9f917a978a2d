// A session used at once by the user-interface thread (streams), the monitor's check thread
// (liveness) and the library's frame thread. Run under ThreadSanitizer as well.
#include "SessionFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class SessionThreadTest : public SessionFixture {};

TEST_F(SessionThreadTest, StreamsChecksAndFramesTogether)
{
    auto pSession = MakeSession();
    m_lib.SetDelay("SDK_LoginCamera", 20);
    std::atomic<bool> bStop{false};
    std::atomic<int> iChecks{0};

    std::thread check([&] {
        while (!bStop) {
            bool bLogined = false;
            if (pSession->TryIsLogined(bLogined))
                ++iChecks;
            (void)pSession->getLastLoginError();
            std::this_thread::yield();
        }
    });
    std::thread frames([&] {
        const unsigned char data[64] = {};
        SDK_FrameInfo info{};
        info.stFrame.iWidth = 1280;
        info.stFrame.iHeight = 720;
        while (!bStop) {
            m_lib.FireRealData(pSession->getLoginId(), data, 64, &info);
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(pSession->GetRealTimeStream(nullptr, QRect(0, 0, 100, 100)), 0);
        QString strText;
        pSession->getVideoStatusText(strText);
        pSession->refreshStatus();
        pSession->stopRealTimeStream();
        std::this_thread::yield();
    }
    // With the session idle the check gets its turn.
    for (int i = 0; i < 5000 && iChecks.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bStop = true;
    check.join();
    frames.join();
    // One login for the whole run: the check never logged in beside the stream requests.
    EXPECT_EQ(m_world.LoginCalls(), 1);
    EXPECT_GT(iChecks.load(), 0);
    pSession.reset();
    EXPECT_EQ(m_world.OpenLogins(), 0);
}

TEST_F(SessionThreadTest, RecordTextsAreNeverSeenTorn)
{
    auto pSession = MakeSession();
    std::atomic<bool> bStop{false};
    m_lib.SetHandler("SDK_GetCameraName", [n = 0](const SCameraCall&) mutable { return ++n > 0 ? 1 : 0; });
    std::thread reader([&] {
        while (!bStop) {
            const CameraInfo copy = CopyCameraInfo(m_camera);
            const std::string strName = CameraText(copy.szName);
            EXPECT_TRUE(strName.empty() || strName == "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" ||
                        strName == "BBBB")
                << strName;
        }
    });
    for (int i = 0; i < 300; ++i) {
        m_lib.SetOutputText("SDK_GetCameraName", i % 2 ? std::string(40, 'A') : std::string("BBBB"));
        pSession->LogoutSdk();
        ASSERT_EQ(pSession->LoginSdk(500), 0);
    }
    bStop = true;
    reader.join();
}

}  // namespace
