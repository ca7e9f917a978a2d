// Broken connections: each kind of break reports the disconnect callback exactly once, a logout never
// does, keep-alives hold an idle login, and a callback may detach and log out from inside.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "TestSupport.h"
#include "wire/Frame.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"

using namespace camtest;

namespace {

void _settle()
{
    // Time for a wrong second report to show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

}  // namespace

// Each case runs on a fresh camera with a 100 ms keep-alive period and 400 ms loss time, breaks
// the link after login, and expects one report carrying the loopback address, the camera's port
// and the recorder as user pointer. Afterwards the login reads as broken, a logout still succeeds,
// and no second report follows it.
TEST(CameraDisconnect, EveryKindOfBreakIsReportedExactlyOnce)
{
    // breakIt runs after login and beforeLogin before it; either may be null, and the login-answer
    // case uses only beforeLogin.
    struct CCase {
        const char* pszName;
        std::function<void(CFakeCamera&)> breakIt;
        std::function<void(CFakeCamera&)> beforeLogin = nullptr;
    };
    std::vector<uint8_t> vecOversize;
    wire::CFrameHeader header = wire::MakePushHeader(wire::MSG_LIVE_VIDEO_FRAME);
    // Only the encoded header is sent; it announces 0xFFFFFFF0 payload bytes that never follow.
    header.uPayloadSize = 0xFFFFFFF0u;
    uint8_t abyHeader[wire::kFrameHeaderSize];
    wire::EncodeFrameHeader(header, abyHeader);
    vecOversize.assign(abyHeader, abyHeader + sizeof(abyHeader));

    // The recorder is a shared singleton, so reports are always looked up by login id rather than
    // counted globally.
    const std::vector<CCase> vecCases = {
        {"peer resets", [](CFakeCamera& c) { c.ResetConnections(); }},
        {"peer closes", [](CFakeCamera& c) { c.CloseConnections(); }},
        {"peer sends garbage", [](CFakeCamera& c) { c.SendToAll(std::vector<uint8_t>(100, 0xEE)); }},
        {"peer announces an oversize frame", [&vecOversize](CFakeCamera& c) { c.SendToAll(vecOversize); }},
        {"peer falls silent", [](CFakeCamera& c) { c.SetFrozen(true); }},
        // Bytes that came with the login answer belong to the logged-in connection.
        {"peer sends garbage right behind the login answer", nullptr,
         [](CFakeCamera& c) {
             // The replacement proof answer is sent as raw bytes, so the valid answer frame and
             // the 100 garbage bytes are queued as one chunk and reach the socket together.
             c.SetHandler(wire::MSG_LOGIN_PROOF_ID, [](const wire::CFrame& request) {
                 wire::LoginAcceptedIdentity answer;
                 answer.accepted = wire::LoginAccepted{100, 400};
                 std::vector<uint8_t> vecPayload;
                 wire::EncodePayload(answer, vecPayload);
                 CReply r;
                 wire::EncodeFrame(wire::MakeAnswerHeader(request.stHeader, 0), vecPayload.data(), vecPayload.size(),
                                   r.vecRaw);
                 r.vecRaw.insert(r.vecRaw.end(), 100, 0xEE);
                 return r;
             });
         }},
    };
    CDisconnectRecorder& recorder = CDisconnectRecorder::Get();
    for (const auto& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        CFakeCamera camera;
        camera.SetKeepAlive(100, 400);
        if (c.beforeLogin) {
            c.beforeLogin(camera);
        }
        const int iLogin = LoginTo(camera, 3000, 1);
        ASSERT_GT(iLogin, 0);
        if (c.breakIt) {
            c.breakIt(camera);
        }
        // WaitForReport lets the asynchronous report arrive; _settle then leaves room for a
        // duplicate before the count is checked.
        ASSERT_TRUE(recorder.WaitForReport(iLogin));
        _settle();
        const auto vecReports = recorder.For(iLogin);
        ASSERT_EQ(vecReports.size(), 1u);
        EXPECT_EQ(vecReports[0].strIp, "127.0.0.1");
        EXPECT_EQ(vecReports[0].iPort, camera.Port());
        EXPECT_EQ(vecReports[0].pUser, &recorder);
        EXPECT_EQ(SDK_IsCameraLogined(iLogin), 0);
        int iId = 0;
        EXPECT_EQ(SDK_GetCameraID(iLogin, &iId), SDK_ERR_CONN_BROKEN);
        // Logging out of a broken login is expected to succeed and must not itself produce a
        // report.
        EXPECT_GT(Logout(iLogin), 0);
        _settle();
        EXPECT_EQ(recorder.For(iLogin).size(), 1u);
    }
}

TEST(CameraDisconnect, WaitingCallFailsAtOnceWhenTheConnectionBreaks)
{
    CFakeCamera camera;
    const int iLogin = LoginTo(camera);
    ASSERT_GT(iLogin, 0);
    // The handler breaks the connection and deliberately sends no answer, so the client's pending
    // name request can only end through the break.
    camera.SetHandler(wire::MSG_GET_CAMERA_NAME, [&camera](const wire::CFrame&) {
        camera.ResetConnections();
        CReply r;
        r.bNoAnswer = true;
        return r;
    });
    char szName[SDK_CAMERA_NAME_SIZE] = {};
    EXPECT_EQ(SDK_GetCameraName(iLogin, szName), SDK_ERR_CONN_BROKEN) << "not a time-out: the break ends the wait";
    EXPECT_TRUE(CDisconnectRecorder::Get().WaitForReport(iLogin));
    Logout(iLogin);
}

// First a clean logout followed by a reset must leave no report at all; then twenty rounds race a
// reset against the logout.
TEST(CameraDisconnect, LogoutIsNeverReported)
{
    CDisconnectRecorder& recorder = CDisconnectRecorder::Get();
    CFakeCamera camera;
    const int iQuiet = LoginTo(camera);
    ASSERT_GT(iQuiet, 0);
    EXPECT_GT(Logout(iQuiet), 0);
    camera.ResetConnections();
    _settle();
    EXPECT_TRUE(recorder.For(iQuiet).empty());

    // A logout that races the camera's reset: a report may come before the logout returns, never after,
    // and never twice.
    for (int i = 0; i < 20; ++i) {
        const int iLogin = LoginTo(camera);
        ASSERT_GT(iLogin, 0);
        // The reset runs on another thread so it may land before, during or after the logout.
        std::thread resetter([&camera] { camera.ResetConnections(); });
        Logout(iLogin);
        resetter.join();
        _settle();
        const auto vecReports = recorder.For(iLogin);
        EXPECT_LE(vecReports.size(), 1u);
        for (const auto& r : vecReports) {
            EXPECT_FALSE(r.bAfterLogout) << "login " << iLogin << " reported after its logout";
        }
    }
}

// 1200 ms is three 400 ms loss periods; with a 100 ms period far more than five keep-alives should
// reach the fake, so five is a loose lower bound.
TEST(CameraDisconnect, KeepAlivesHoldAnIdleLogin)
{
    CFakeCamera camera;
    camera.SetKeepAlive(100, 400);
    const int iLogin = LoginTo(camera);
    ASSERT_GT(iLogin, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(SDK_IsCameraLogined(iLogin), 1) << "idle past three loss periods";
    EXPECT_GE(camera.KeepAlives(), 5);
    EXPECT_TRUE(CDisconnectRecorder::Get().For(iLogin).empty());
    Logout(iLogin);
}

namespace {

// Counts entries into the detaching callback; the test polls it through WaitFor.
std::atomic<int> g_nInsideCalls{0};

// Matches the callback signature SDK_Init takes; only the login id is used.
void _detaching_callback(int lLoginID, const char* /*pszIp*/, int /*nPort*/, void* /*pUser*/)
{
    // What the client does in its handler, plus a logout of the same login from inside.
    SDK_SetRealDataCallback(lLoginID, nullptr, nullptr);
    SDK_LogoutCamera(lLoginID);
    g_nInsideCalls.fetch_add(1);
}

}  // namespace

// The detaching callback is installed globally for this test only and the recorder callback is
// restored before any ASSERT, so an early return cannot leave it in place for later tests.
TEST(CameraDisconnect, CallbackMayDetachAndLogOutFromInside)
{
    CDisconnectRecorder& recorder = CDisconnectRecorder::Get();
    CFakeCamera camera;
    const int iLogin = LoginTo(camera);
    ASSERT_GT(iLogin, 0);
    SDK_Init(&_detaching_callback, nullptr);
    camera.ResetConnections();
    const bool bCalled = CFakeCamera::WaitFor([] { return g_nInsideCalls.load() == 1; });
    SDK_Init(&CDisconnectRecorder::Callback, &recorder);
    ASSERT_TRUE(bCalled);
    // A second logout of the same login must now fail.
    EXPECT_LE(SDK_LogoutCamera(iLogin), 0) << "the callback logged it out already";
}
