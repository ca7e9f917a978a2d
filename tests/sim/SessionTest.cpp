// Logins, keep-alives and what a camera does with broken or hostile input on a connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SimFixture.h"
#include "wire/Messages.h"
#include "wire/ResultCodes.h"

namespace simtest {
namespace {

using namespace camsim;

// No shared setup: each test starts its own host with the options it needs.
class SessionTest : public CSimTest {};

TEST_F(SessionTest, LoginNeedsTheRightUserAndPassword)
{
    StartHost(Options(1));
    const CCameraStatus st = Status(1);
    struct Case {
        const char* pszUser;
        const char* pszPassword;
        int32_t iChannel;
        int32_t iExpected;
    };
    // Channel 5 logs in like channel 0; the password is case-sensitive and empty or unknown
    // accounts fail.
    const Case cases[] = {
        {"admin", "admin", 0, wire::RESULT_OK},
        {"admin", "admin", 5, wire::RESULT_OK},
        {"admin", "Admin", 0, wire::RESULT_WRONG_ACCOUNT},
        {"admin", "", 1, wire::RESULT_WRONG_ACCOUNT},
        {"root", "admin", 0, wire::RESULT_WRONG_ACCOUNT},
        {"", "", 0, wire::RESULT_WRONG_ACCOUNT},
    };
    for (const Case& c : cases) {
        CWireClient client;
        // A fresh connection per case, because a failed login closes the one it used.
        ASSERT_TRUE(client.Connect(st.strIp, st.uPort));
        EXPECT_EQ(client.Login(c.pszUser, c.pszPassword, c.iChannel), c.iExpected) << c.pszUser << "/" << c.pszPassword;
        if (c.iExpected == wire::RESULT_WRONG_ACCOUNT) {
            EXPECT_TRUE(client.WaitClosed()) << "a failed login ends the connection";
        } else {
            // A keep-alive answered OK shows the successful login is usable.
            EXPECT_EQ(client.Request(wire::MSG_KEEPALIVE, {}), wire::RESULT_OK);
        }
    }
}

TEST_F(SessionTest, RequestsBeforeTheLoginAndUnknownTypesGetErrorAnswers)
{
    StartHost(Options(1));
    const CCameraStatus st = Status(1);
    CWireClient client;
    ASSERT_TRUE(client.Connect(st.strIp, st.uPort));
    // A known type before login is answered NOT_LOGGED_IN, while an unknown type is still reported
    // as unknown.
    EXPECT_EQ(client.Request(wire::MSG_GET_CAMERA_ID, {}), wire::RESULT_NOT_LOGGED_IN);
    EXPECT_EQ(client.Request(0x7777, {1, 2, 3}), wire::RESULT_UNKNOWN_TYPE);
    // A login proof without a preceding hello is a bad request.
    EXPECT_EQ(client.Request(wire::MSG_LOGIN_PROOF, std::vector<uint8_t>(32)), wire::RESULT_BAD_REQUEST);
    ASSERT_EQ(client.Login("admin", "admin"), 0);
    // A login is one connection.
    wire::LoginHello hello{"admin", 0};
    wire::LoginChallenge challenge;
    EXPECT_EQ(client.Call(wire::MSG_LOGIN_HELLO, hello, challenge), wire::RESULT_REFUSED);
    // Unknown types, pushes sent as requests, LAN types on TCP and bad payloads leave the login up.
    EXPECT_EQ(client.Request(0x7777, {}), wire::RESULT_UNKNOWN_TYPE);
    // A push type sent as a request is refused as bad request, not as unknown.
    EXPECT_EQ(client.Request(wire::MSG_UPGRADE_PROGRESS, std::vector<uint8_t>(64)), wire::RESULT_BAD_REQUEST);
    EXPECT_EQ(client.Request(wire::MSG_LAN_SEARCH, {}), wire::RESULT_BAD_REQUEST);
    EXPECT_EQ(client.Request(wire::MSG_CONFIG_STREAM, std::vector<uint8_t>(39)), wire::RESULT_BAD_REQUEST);
    // Even one stray payload byte on a request that takes none is refused.
    EXPECT_EQ(client.Request(wire::MSG_GET_CAMERA_ID, {0}), wire::RESULT_BAD_REQUEST);
    std::vector<uint8_t> vecId;
    EXPECT_EQ(client.Request(wire::MSG_GET_CAMERA_ID, {}, &vecId), wire::RESULT_OK);
    int32_t iId = 0;
    ASSERT_EQ(wire::DecodeI32(vecId.data(), vecId.size(), iId), wire::WIRE_OK);
    // The decoded id matches the one the host reports for camera 1.
    EXPECT_EQ(static_cast<uint32_t>(iId), st.uCameraId);
    EXPECT_NE(iId, 0);

    EXPECT_EQ(client.Request(wire::MSG_LOGOUT, {}), wire::RESULT_OK);
    // Logout is answered first, then the camera closes the connection.
    EXPECT_TRUE(client.WaitClosed());
}

TEST_F(SessionTest, PasswordChangeNeedsTheOldPasswordAndOldOneFailsAfterwards)
{
    StartHost(Options(1));
    CWireClient client;
    ConnectLogin(client, 1);
    wire::PasswordChange change;
    // The change is sealed with this session's nonce, so it is bound to this login.
    ASSERT_EQ(wire::SealPasswordChange("wrong", "n3w-pass", client.Nonce(), change), wire::WIRE_OK);
    // A wrong old password is refused but, unlike a failed login, leaves the connection up: the
    // same client succeeds next.
    EXPECT_EQ(client.Send(wire::MSG_SET_PASSWORD, change), wire::RESULT_WRONG_ACCOUNT);
    ASSERT_EQ(wire::SealPasswordChange("admin", "n3w-pass", client.Nonce(), change), wire::WIRE_OK);
    EXPECT_EQ(client.Send(wire::MSG_SET_PASSWORD, change), wire::RESULT_OK);
    // The login that changed it stays.
    EXPECT_EQ(client.Request(wire::MSG_KEEPALIVE, {}), wire::RESULT_OK);

    const CCameraStatus st = Status(1);
    CWireClient old, fresh;
    ASSERT_TRUE(old.Connect(st.strIp, st.uPort));
    // The old password no longer works on a new connection.
    EXPECT_EQ(old.Login("admin", "admin"), wire::RESULT_WRONG_ACCOUNT);
    ASSERT_TRUE(fresh.Connect(st.strIp, st.uPort));
    EXPECT_EQ(fresh.Login("admin", "n3w-pass"), wire::RESULT_OK);
}

TEST_F(SessionTest, AnIdlePeerIsDroppedAndKeepAlivesKeepItUp)
{
    CHostOptions opt = Options(1);
    // Eight keep-alives 150 ms apart cover about 1200 ms, twice the 600 ms idle limit, so the
    // silent peer must be dropped meanwhile.
    opt.uIdleMs = 600;
    StartHost(opt);
    CWireClient idle, busy;
    ConnectLogin(idle, 1);
    ConnectLogin(busy, 1);
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(busy.Request(wire::MSG_KEEPALIVE, {}), wire::RESULT_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    EXPECT_TRUE(idle.WaitClosed());
    EXPECT_EQ(busy.Request(wire::MSG_KEEPALIVE, {}), wire::RESULT_OK);
}

// Each hostile input drops its own connection with a log line; a second login stays up.
TEST_F(SessionTest, GarbageOversizeAndTruncatedFramesDropOnlyThatConnection)
{
    StartHost(Options(1));
    const CCameraStatus st = Status(1);
    CWireClient bystander;
    ConnectLogin(bystander, 1);

    // Builds only the header bytes of a keep-alive request with id 9, overriding version and
    // payload size; no payload follows.
    auto header = [](uint16_t uVersion, uint32_t uLength) {
        wire::CFrameHeader h = wire::MakeRequestHeader(wire::MSG_KEEPALIVE, 9);
        h.uVersion = uVersion;
        h.uPayloadSize = uLength;
        uint8_t aby[wire::kFrameHeaderSize];
        wire::EncodeFrameHeader(h, aby);
        return std::vector<uint8_t>(aby, aby + sizeof(aby));
    };
    struct Case {
        const char* pszWhat;
        std::vector<uint8_t> vecBytes;
        bool bCloseAfter;      // the client closes after sending (mid-frame)
        const char* pszLog;
    };
    // The header announces 100 payload bytes but only 10 follow before the client closes.
    std::vector<uint8_t> vecTruncated = header(1, 100);
    vecTruncated.resize(vecTruncated.size() + 10, 0xAB);
    const Case cases[] = {
        {"garbage", {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P'}, false, "bad frame"},
        {"oversize", header(1, wire::kMaxPayload + 1), false, "bad frame"},
        {"huge length", header(1, 0xFFFFFFFFu), false, "bad frame"},
        {"wrong version", header(7, 0), false, "bad frame"},
        {"truncated then closed", vecTruncated, true, "middle of a frame"},
        {"half a header then closed", {'V', 'T', 'R', 'L', 1}, true, "middle of a frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const size_t nLogBefore = LogCount(c.pszLog);
        CWireClient bad;
        ASSERT_TRUE(bad.Connect(st.strIp, st.uPort));
        // Cases whose name contains "closed" skip the login, so renaming a case changes its path.
        if (std::string(c.pszWhat).find("closed") == std::string::npos) {
            ASSERT_EQ(bad.Login("admin", "admin"), 0);
        }
        ASSERT_TRUE(bad.SendRaw(c.vecBytes.data(), c.vecBytes.size()));
        if (c.bCloseAfter) {
            bad.Close();
        } else {
            EXPECT_TRUE(bad.WaitClosed());
        }
        // Exactly one new matching log line per case, not zero and not two.
        EXPECT_TRUE(WaitFor([&] { return LogCount(c.pszLog) == nLogBefore + 1; }));
        EXPECT_EQ(bystander.Request(wire::MSG_KEEPALIVE, {}), wire::RESULT_OK);
    }
    // Only the bystander session remains after all hostile connections are gone.
    EXPECT_EQ(Status(1).nSessions, 1u);
}

// Random payloads of many sizes for every request type: each gets an answer, nothing breaks the login.
TEST_F(SessionTest, RandomPayloadsForEveryTypeAreAnsweredAndTheLoginStays)
{
    StartHost(Options(1, {"QRM"}));
    CWireClient c;
    ConnectLogin(c, 1);
    // A fixed-seed linear congruential generator gives the same payloads on every run; each byte
    // is bits 16 to 23 of the state.
    uint32_t uSeed = 12345;
    auto next = [&] {
        uSeed = uSeed * 1103515245u + 12345u;
        return static_cast<uint8_t>(uSeed >> 16);
    };
    size_t nCount = 0;
    const wire::MessageInfo* pTable = wire::MessageTable(&nCount);
    for (size_t i = 0; i < nCount; ++i) {
        const wire::MessageInfo& m = pTable[i];
        // Only TCP request types are sent; login hello is skipped.
        if (m.eTransport != wire::Transport::kTcp || m.eDirection != wire::Direction::kRequest ||
            m.uType == wire::MSG_LOGIN_HELLO) {
            continue;
        }
        for (size_t nSize : {1, 3, 12, 16, 28, 40, 96, 128, 184, 256, 1044, 1316, 4000}) {
            std::vector<uint8_t> vec(nSize);
            for (uint8_t& b : vec) {
                b = next();
            }
            const int32_t r = c.Request(m.uType, vec);
            // Any answer code passes; only a missing answer or a closed connection fails.
            ASSERT_NE(r, kNoAnswer) << m.pszName << " " << nSize;
            ASSERT_NE(r, kClosed) << m.pszName << " " << nSize;
        }
    }
    EXPECT_EQ(c.Request(wire::MSG_KEEPALIVE, {}), 0);
    EXPECT_EQ(Status(1).strLife, "online");
}

TEST_F(SessionTest, ConnectionsBeyondTheCapAreRefused)
{
    CHostOptions opt = Options(1);
    // Caps the camera at four sessions; the four logins below fill it.
    opt.nMaxSessions = 4;
    StartHost(opt);
    std::vector<std::unique_ptr<CWireClient>> vecClients;
    for (int i = 0; i < 4; ++i) {
        vecClients.push_back(std::make_unique<CWireClient>());
        ConnectLogin(*vecClients.back(), 1);
    }
    const CCameraStatus st = Status(1);
    CWireClient extra;
    ASSERT_TRUE(extra.Connect(st.strIp, st.uPort));  // the kernel accepts; the camera closes it
    EXPECT_TRUE(extra.WaitClosed());
    EXPECT_TRUE(LogContains("refused a connection"));
    for (auto& p : vecClients) {
        EXPECT_EQ(p->Request(wire::MSG_KEEPALIVE, {}), wire::RESULT_OK);
    }
    // A freed place can be taken again.
    vecClients.front()->Close();
    // The freed place shows up asynchronously, so the test waits for three sessions before logging
    // in again.
    ASSERT_TRUE(WaitFor([&] { return Status(1).nSessions == 3; }));
    CWireClient again;
    ConnectLogin(again, 1);
}

}  // namespace
}  // namespace simtest
