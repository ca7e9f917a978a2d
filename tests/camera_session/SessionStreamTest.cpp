// Live stream, local recording, snapshot, sound and the frame handler of a CameraSession.
#include "SessionFixture.h"

#include "platform/window/Wnd.h"

#include <QApplication>
#include <QElapsedTimer>

#include <vector>

namespace {

// The stream area handed to every GetRealTimeStream call; its width and height (640, 360) are
// checked below to arrive as the third and fourth arguments of SDK_RealPlay.
const QRect kRect(0, 0, 640, 360);
// A null window handle: these streams are started without a window to draw into.
const HWND kNoWnd = nullptr;

class SessionStreamTest : public SessionFixture {};

TEST_F(SessionStreamTest, GetRealTimeStreamResults)
{
    auto pSession = MakeSession();
    // A login result of -4 for the session's address comes back from GetRealTimeStream as 11.
    m_world.SetLoginResult("127.0.0.10", -4);
    EXPECT_EQ(pSession->GetRealTimeStream(kNoWnd, kRect), 11);

    m_world.SetLoginResult("127.0.0.10", 1);
    // A play handle of 0 counts as a failed play: the call returns 2 and the status stays
    // STATUS_NO_STREAM.
    m_lib.QueueResult("SDK_RealPlay", 0);
    EXPECT_EQ(pSession->GetRealTimeStream(kNoWnd, kRect), 2);
    EXPECT_EQ(pSession->getStreamStatus(), STATUS_NO_STREAM);

    // A nonzero handle (812) is kept as the play handle, and success also registers the frame
    // callback under the login id and forces exactly one I-frame.
    m_lib.QueueResult("SDK_RealPlay", 812);
    EXPECT_EQ(pSession->GetRealTimeStream(kNoWnd, kRect), 0);
    EXPECT_EQ(pSession->getPlayHandle(), 812);
    EXPECT_EQ(pSession->getStreamStatus(), STATUS_PUSH_STREAM);
    EXPECT_TRUE(m_lib.HasRealDataCallback(pSession->getLoginId()));
    const auto play = m_lib.Calls("SDK_RealPlay").back();
    EXPECT_EQ(play.m_vecArgs.at(2), 640);
    EXPECT_EQ(play.m_vecArgs.at(3), 360);
    EXPECT_EQ(m_lib.CountCalls("SDK_SetForceIFrame"), 1);
}

// For every stream type, a stop with flag 1 clears the play handle, but only the third and fourth
// types also log out; a second stop returns 3 because no stream is left.
TEST_F(SessionStreamTest, StopWithFlagLogsOutOnlyTheThirdAndFourthStream)
{
    const struct {
        int iType;
        bool bKeepsLogin;
    } cases[] = {{MAIN_STREAM, true}, {SUB_STREAM, true}, {THIRD_STREAM, false}, {FOURTH_STREAM, false}};
    for (const auto& c : cases) {
        auto pSession = MakeSession(c.iType);
        ASSERT_EQ(pSession->GetRealTimeStream(kNoWnd, kRect), 0);
        EXPECT_EQ(pSession->stopRealTimeStream(1), 0);
        EXPECT_EQ(pSession->getPlayHandle(), 0);
        EXPECT_EQ(pSession->getLoginId() != 0, c.bKeepsLogin) << "type " << c.iType;
        EXPECT_EQ(pSession->stopRealTimeStream(), 3) << "no stream any more";
    }
}

// Each way of closing the session must stop the MP4 recording once and do so before
// SDK_StopRealPlay; FirstSeq gives the position of a call's first occurrence in the recorded
// order.
TEST_F(SessionStreamTest, LocalRecordingEndsBeforeItsStreamOnEveryClosingPath)
{
    enum EPath { kStop, kLogout, kDestroy, kLogoutRequest };
    for (EPath path : {kStop, kLogout, kDestroy, kLogoutRequest}) {
        m_lib.ClearCalls();
        auto pSession = MakeSession();
        ASSERT_EQ(pSession->GetRealTimeStream(kNoWnd, kRect), 0);
        QString strFile = "/tmp/rec.mp4";
        ASSERT_EQ(pSession->SaveRealVideo(true, strFile), 0);
        // Calls are cleared after setup so that the counts below cover only the closing path.
        m_lib.ClearCalls();
        switch (path) {
        case kStop: pSession->stopRealTimeStream(); break;
        case kLogout: pSession->LogoutSdk(); break;
        // Destroying the session leaves no object to ask, which is why the saving-flag check below
        // is guarded.
        case kDestroy: pSession.reset(); break;
        case kLogoutRequest:
            // The requested logout is followed by IsLogined, and by the time that returns both
            // stop calls are expected to have been made.
            pSession->requestLogout();
            pSession->IsLogined();
            break;
        }
        ASSERT_EQ(m_lib.CountCalls("SDK_StopRecordMP4"), 1) << "path " << path;
        ASSERT_GE(m_lib.CountCalls("SDK_StopRealPlay"), 1) << "path " << path;
        EXPECT_LT(FirstSeq("SDK_StopRecordMP4"), FirstSeq("SDK_StopRealPlay")) << "path " << path;
        if (pSession) {
            int iSaving = 1;
            pSession->isSavingVideo(iSaving);
            EXPECT_EQ(iSaving, 0);
        }
    }
}

// Covers a snapshot with no stream (0, no library call), a failing snapshot (1), a second start
// while already recording (0, no second SDK_RecordMP4), and a failed start (1, saving flag
// cleared).
TEST_F(SessionStreamTest, RecordingAndSnapshotRules)
{
    auto pSession = MakeSession();
    // No stream: nothing is taken, and that is not a failure.
    EXPECT_EQ(pSession->SnapShot("/tmp/a.jpg"), 0);
    EXPECT_EQ(m_lib.CountCalls("SDK_GetSnapShot"), 0);

    ASSERT_EQ(pSession->GetRealTimeStream(kNoWnd, kRect), 0);
    EXPECT_EQ(pSession->SnapShot("/tmp/a.jpg"), 0);
    EXPECT_EQ(m_lib.Calls("SDK_GetSnapShot").at(0).m_vecTexts.at(0), "/tmp/a.jpg");
    m_lib.QueueResult("SDK_GetSnapShot", -3);
    EXPECT_EQ(pSession->SnapShot("/tmp/b.jpg"), 1);

    QString strFirst = "/tmp/first.mp4";
    QString strSecond = "/tmp/second.mp4";
    EXPECT_EQ(pSession->SaveRealVideo(true, strFirst), 0);
    EXPECT_EQ(pSession->SaveRealVideo(true, strSecond), 0);
    EXPECT_EQ(m_lib.CountCalls("SDK_RecordMP4"), 1);
    QString strRecorded;
    // Stopping hands back the path of the recording that actually ran, which is the first one and
    // not the ignored second.
    EXPECT_EQ(pSession->SaveRealVideo(false, strRecorded), 0);
    EXPECT_EQ(strRecorded, strFirst);

    m_lib.QueueResult("SDK_RecordMP4", 0);
    EXPECT_EQ(pSession->SaveRealVideo(true, strSecond), 1);
    int iSaving = 1;
    pSession->isSavingVideo(iSaving);
    EXPECT_EQ(iSaving, 0);
}

// Path limits: 259 bytes fit with the terminating NUL and 260 do not; an unpaired surrogate with
// no narrow form and an empty path are refused; a refused path never reaches the library.
TEST_F(SessionStreamTest, PathsThatDoNotFitAreRefusedWithoutCallingTheLibrary)
{
    auto pSession = MakeSession();
    ASSERT_EQ(pSession->GetRealTimeStream(kNoWnd, kRect), 0);
    const struct {
        QString strPath;
        int iResult;
    } cases[] = {
        {"/" + QString(199, 'a'), 0},
        {"/" + QString(258, 'b'), 0},             // 259 bytes: fits with its NUL
        {"/" + QString(259, 'c'), 1},             // 260 bytes
        {"/" + QString(399, 'd'), 1},
        {QString("/tmp/x") + QChar(0xD800) + ".jpg", 1},   // no narrow form
        {QString(), 1},
    };
    for (const auto& c : cases) {
        m_lib.ClearCalls();
        EXPECT_EQ(pSession->SnapShot(c.strPath), c.iResult) << c.strPath.size();
        EXPECT_EQ(m_lib.CountCalls("SDK_GetSnapShot"), c.iResult == 0 ? 1 : 0);
        QString strPath = c.strPath;
        EXPECT_EQ(pSession->SaveRealVideo(true, strPath), c.iResult);
        EXPECT_EQ(m_lib.CountCalls("SDK_RecordMP4"), c.iResult == 0 ? 1 : 0);
        QString strDone;
        // Each recording is stopped so that the next case starts with no recording under way.
        pSession->SaveRealVideo(false, strDone);
    }
    const auto calls = m_lib.Calls("SDK_GetSnapShot");
    (void)calls;
}

// Without a login CtrlSound returns 1; when SDK_CloseSound returns 0, closing gives 2, the
// client-speaker call is still made, and the audio status stays 1.
TEST_F(SessionStreamTest, SoundCallsBothPartsAndKeepsTheAudioState)
{
    auto pSession = MakeSession();
    EXPECT_EQ(pSession->CtrlSound(1), 1) << "not logged in";
    ASSERT_EQ(pSession->LoginSdk(500), 0);
    EXPECT_EQ(pSession->CtrlSound(1), 0);
    int iAudio = 0;
    pSession->getAudioStatus(iAudio);
    EXPECT_EQ(iAudio, 1);
    m_lib.QueueResult("SDK_CloseSound", 0);
    EXPECT_EQ(pSession->CtrlSound(0), 2);
    EXPECT_EQ(m_lib.CountCalls("SDK_CloseClientSpeaker"), 1) << "both calls are always made";
    pSession->getAudioStatus(iAudio);
    EXPECT_EQ(iAudio, 1);
}

// A hidden window that records the picture sizes the session posts.
class CSizeWnd : public CWnd {
public:
    // Each entry is a (width, height) pair, stored in the order the messages arrive.
    std::vector<std::pair<int, int>> m_vecSizes;

protected:
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override
    {
        // The session posts the width in wParam and the height in lParam.
        if (msg == WM_SESSION_VIDEO_SIZE)
            m_vecSizes.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
};

// In these tests a frame with type 0 and bySub 0 is a key frame; bySub 1 makes the same frame a
// non-key frame.
SDK_FrameInfo _frame(int iWidth, int iHeight, bool bKey)
{
    SDK_FrameInfo info{};
    info.stFrame.iFrameType = 0;
    info.stFrame.bySub = bKey ? 0 : 1;
    info.stFrame.iWidth = iWidth;
    info.stFrame.iHeight = iHeight;
    return info;
}

// Size messages are posted to the window, so they arrive only while Qt events are processed; this
// pumps in 20 ms slices and gives up after 5 s.
void _pump_until(const std::function<bool()>& fnDone)
{
    QElapsedTimer timer;
    timer.start();
    while (!fnDone() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A 1920x1080 key frame is stored; a 4096x2160 key frame is out of range and resets the stored
// size to 0, yet both sizes are posted to the window; the non-key frame posts nothing.
TEST_F(SessionStreamTest, KeyFrameSizeIsStoredOnlyInRangeAndAlwaysToldToTheWindow)
{
    CSizeWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, 0, QRect(0, 0, 320, 180), WS_POPUP));
    auto pSession = MakeSession();
    ASSERT_EQ(pSession->GetRealTimeStream(wnd.GetSafeHwnd(), kRect), 0);
    const int lId = pSession->getLoginId();
    const unsigned char data[100] = {};

    SDK_FrameInfo info = _frame(1920, 1080, true);
    EXPECT_EQ(m_lib.FireRealData(lId, data, 100, &info), 0);
    int iWidth = 0, iHeight = 0;
    pSession->getStreamImageSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 1920);
    EXPECT_EQ(iHeight, 1080);

    info = _frame(4096, 2160, true);
    m_lib.FireRealData(lId, data, 100, &info);
    pSession->getStreamImageSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 0);
    EXPECT_EQ(iHeight, 0);

    info = _frame(640, 480, false);   // not a key frame: counted, size untouched
    m_lib.FireRealData(lId, data, 100, &info);

    _pump_until([&] { return wnd.m_vecSizes.size() >= 2; });
    ASSERT_EQ(wnd.m_vecSizes.size(), 2u);
    EXPECT_EQ(wnd.m_vecSizes[0], std::make_pair(1920, 1080));
    EXPECT_EQ(wnd.m_vecSizes[1], std::make_pair(4096, 2160));
    // The statistics hold 3840 for the 4096-wide frame, whereas the stored image size was reset to
    // 0.
    EXPECT_EQ(pSession->GetVideoStatusObject()->GetWidth(), 3840) << "statistics clamp the resolution";

    pSession->refreshStatus();
    QString strText;
    EXPECT_EQ(pSession->getVideoStatusText(strText), 0);
    // The status text is built from the three frames fired since the stream started.
    EXPECT_EQ(strText, "3840*2160 3.0fps  2Kbps");

    // Stopping removes the frame callback, and the status text then reports failure (1) and is
    // left empty.
    pSession->stopRealTimeStream();
    EXPECT_FALSE(m_lib.HasRealDataCallback(lId));
    EXPECT_EQ(pSession->getVideoStatusText(strText), 1);
    EXPECT_TRUE(strText.isEmpty());
    wnd.DestroyWindow();
}

}  // namespace
