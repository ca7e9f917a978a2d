// Logging in and out: the accepted login and its identity reads (with the login or asked for), every
// way a login fails, time-outs, full-width passwords, and login ids.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"
#include "wire/ResultCodes.h"
#include "wire/Text.h"

using namespace camtest;

// One login against the default fake camera. Every identity read must return the fake's fixed
// constants, and the SD flags and network record must match the fake's default answers; logout
// then releases the id and the connection.
TEST(CameraLogin, AcceptedLoginReadsIdentityAndLogsOut)
{
    CFakeCamera camera;
    const int iLogin = LoginTo(camera);
    ASSERT_GT(iLogin, 0);
    EXPECT_EQ(SDK_IsCameraLogined(iLogin), 1);
    EXPECT_EQ(camera.Logins(), 1);

    int iId = 0;
    int iType = 0;
    EXPECT_GT(SDK_GetCameraID(iLogin, &iId), 0);
    EXPECT_EQ(iId, CFakeCamera::kCameraId);
    EXPECT_GT(SDK_GetCameraType(iLogin, &iType), 0);
    EXPECT_EQ(iType, CFakeCamera::kCameraType);

    char szName[SDK_CAMERA_NAME_SIZE];
    char szSerial[SDK_CAMERA_SN_SIZE];
    char szModel[SDK_CAMERA_MODEL_SIZE];
    char szVersion[SDK_IMAGE_VERSION_SIZE];
    char szIsp[SDK_ISP_VERSION_SIZE];
    EXPECT_GT(SDK_GetCameraName(iLogin, szName), 0);
    EXPECT_STREQ(szName, CFakeCamera::kName);
    EXPECT_GT(SDK_GetCameraSN(iLogin, szSerial), 0);
    EXPECT_STREQ(szSerial, CFakeCamera::kSerial);
    EXPECT_GT(SDK_GetCameraType_Ex(iLogin, szModel), 0);
    EXPECT_STREQ(szModel, CFakeCamera::kModel);
    EXPECT_GT(SDK_GetDeviceCurrentImageVersion(iLogin, szVersion), 0);
    EXPECT_STREQ(szVersion, CFakeCamera::kVersion);
    EXPECT_GT(SDK_GetCameraISPVersionInfo(iLogin, szIsp), 0);
    EXPECT_STREQ(szIsp, CFakeCamera::kIspVersion);

    unsigned char abyFlags[2] = {0, 0};
    EXPECT_GT(SDK_GetCamera_SDCardInfo(iLogin, abyFlags), 0);
    EXPECT_EQ(abyFlags[0], 1);
    EXPECT_EQ(abyFlags[1], 1);
    NetworkSettings stNet{};
    // The network read is checked for exactly 1, not just a positive value, and it has its own
    // 3000 ms time-out.
    EXPECT_EQ(SDK_GetNetwork(iLogin, &stNet, 3000), 1);
    EXPECT_EQ(stNet.iKind, WIRE_NET_KIND_STATIC);
    EXPECT_STREQ(stNet.stAddress.szIp, "127.0.0.1");

    // After the logout the id no longer counts as logged in. WaitFor is needed because the fake's
    // connection threads see the logout and the close on their own, a little later.
    EXPECT_GT(Logout(iLogin), 0);
    EXPECT_EQ(SDK_IsCameraLogined(iLogin), 0);
    EXPECT_TRUE(CFakeCamera::WaitFor([&] { return camera.Logouts() == 1 && camera.OpenConnections() == 0; }));
    EXPECT_LE(SDK_LogoutCamera(iLogin), 0) << "a second logout of the same id";
}

namespace {

// One failing login: an optional setup that makes the fake misbehave before the login, the login
// arguments, and the exact code the login must return.
struct CLoginFailure {
    const char* pszName;
    std::function<void(CFakeCamera&)> setup;
    const char* pszIp;
    const char* pszUser;
    const char* pszPassword;  // null: the camera's password
    int nChannel;
    int nPort;                // 0: the camera's port
    int iExpected;
};

// A reply that carries only a result code and no payload, used to make the fake refuse one login
// step.
CReply _result(int32_t iResult)
{
    CReply r;
    r.iResult = iResult;
    return r;
}

}  // namespace

// Each failing login must return its listed code, must never return 0, and must leave no
// connection open on the fake.
TEST(CameraLogin, FailedLoginsGiveTheirCodeAndNeverZero)
{
    // Each case runs against a fresh camera and covers account mistakes, refusals at each login
    // step, answers that are broken, of the wrong type or of the wrong size, connection faults,
    // bad addresses or port, a bad channel and a null user.
    const std::vector<CLoginFailure> vecCases = {
        {"wrong password", nullptr, "127.0.0.1", "admin", "wrong", 0, 0, SDK_ERR_WRONG_ACCOUNT},
        {"wrong user", nullptr, "127.0.0.1", "guest", nullptr, 0, 0, SDK_ERR_WRONG_ACCOUNT},
        {"camera refuses: too many logins",
         [](CFakeCamera& c) { c.SetHandler(wire::MSG_LOGIN_HELLO, [](const wire::CFrame&) { return _result(-8); }); },
         "127.0.0.1", "admin", nullptr, 0, 0, -8},
        {"camera refuses with a code below -24",
         [](CFakeCamera& c) {
             // A refusal code below -24 must come back to the caller unchanged, just as -8 from
             // the HELLO step does.
             c.SetHandler(wire::MSG_LOGIN_PROOF_ID, [](const wire::CFrame&) { return _result(-30); });
         },
         "127.0.0.1", "admin", nullptr, 0, 0, -30},
        {"camera without the identity answer refuses the proof",
         [](CFakeCamera& c) {
             // With the identity answer refused, the login goes on with LOGIN_PROOF, and that
             // step's -30 must reach the caller.
             AnswerLoginWithoutIdentity(c, wire::RESULT_UNKNOWN_TYPE);
             c.SetHandler(wire::MSG_LOGIN_PROOF, [](const wire::CFrame&) { return _result(-30); });
         },
         "127.0.0.1", "admin", nullptr, 0, 0, -30},
        {"camera without the identity answer, wrong password",
         [](CFakeCamera& c) { AnswerLoginWithoutIdentity(c, wire::RESULT_NOT_SUPPORTED); }, "127.0.0.1", "admin",
         "wrong", 0, 0, SDK_ERR_WRONG_ACCOUNT},
        {"identity answer that does not decode",
         [](CFakeCamera& c) {
             c.SetHandler(wire::MSG_LOGIN_PROOF_ID, [](const wire::CFrame&) {
                 CReply r;
                 // A success result whose payload does not decode counts as a broken connection,
                 // not as an accepted login.
                 wire::EncodePayload(wire::LoginAccepted{}, r.vecPayload);  // the identity is missing
                 return r;
             });
         },
         "127.0.0.1", "admin", nullptr, 0, 0, SDK_ERR_CONN_BROKEN},
        {"camera answers with a positive result",
         [](CFakeCamera& c) { c.SetHandler(wire::MSG_LOGIN_HELLO, [](const wire::CFrame&) { return _result(5); }); },
         "127.0.0.1", "admin", nullptr, 0, 0, SDK_ERR_CONN_BROKEN},
        {"challenge of the wrong size",
         [](CFakeCamera& c) {
             c.SetHandler(wire::MSG_LOGIN_HELLO, [](const wire::CFrame&) {
                 CReply r;
                 // Three bytes cannot be the challenge the login expects, so the reply counts as
                 // broken.
                 r.vecPayload = {1, 2, 3};
                 return r;
             });
         },
         "127.0.0.1", "admin", nullptr, 0, 0, SDK_ERR_CONN_BROKEN},
        {"answer of another type",
         [](CFakeCamera& c) {
             c.SetHandler(wire::MSG_LOGIN_HELLO, [](const wire::CFrame&) {
                 CReply r;
                 // A well-formed frame that answers with another message type must not be taken as
                 // the HELLO answer.
                 r.uAnswerType = wire::MSG_GET_CAMERA_ID;
                 return r;
             });
         },
         "127.0.0.1", "admin", nullptr, 0, 0, SDK_ERR_CONN_BROKEN},
        {"camera closes the connection",
         [](CFakeCamera& c) {
             // The handler closes every connection and sends nothing, so the library sees the peer
             // close in the middle of the login; c is this loop turn's camera and outlives the
             // login.
             c.SetHandler(wire::MSG_LOGIN_HELLO, [&c](const wire::CFrame&) {
                 c.CloseConnections();
                 CReply r;
                 r.bNoAnswer = true;
                 return r;
             });
         },
         "127.0.0.1", "admin", nullptr, 0, 0, SDK_ERR_CONN_BROKEN},
        {"camera sends garbage",
         [](CFakeCamera& c) {
             c.SetHandler(wire::MSG_LOGIN_HELLO, [](const wire::CFrame&) {
                 CReply r;
                 // 64 bytes of 'x' go out instead of a frame, so no header can be decoded from
                 // them.
                 r.vecRaw.assign(64, 'x');
                 return r;
             });
         },
         "127.0.0.1", "admin", nullptr, 0, 0, SDK_ERR_CONN_BROKEN},
        {"nothing listens", [](CFakeCamera& c) { c.StopListening(); }, "127.0.0.1", "admin", nullptr, 0, 0,
         SDK_ERR_CONNECT},
        {"address is no IPv4 text", nullptr, "300.1.2.3", "admin", nullptr, 0, 0, SDK_ERR_CONNECT},
        {"address is empty", nullptr, "", "admin", nullptr, 0, 0, SDK_ERR_CONNECT},
        {"address is null", nullptr, nullptr, "admin", nullptr, 0, 0, SDK_ERR_CONNECT},
        {"port 0", nullptr, "127.0.0.1", "admin", nullptr, 0, -1, SDK_ERR_CONNECT},
        {"channel 6", nullptr, "127.0.0.1", "admin", nullptr, 6, 0, wire::RESULT_BAD_CHANNEL},
        {"null user", nullptr, "127.0.0.1", nullptr, nullptr, 0, 0, SDK_ERR_ARGUMENT},
    };
    CDisconnectRecorder::Get();
    for (const auto& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        CFakeCamera camera;
        if (c.setup) {
            c.setup(camera);
        }
        // A null pszPassword takes the camera's current password, so only the field the case names
        // is wrong.
        const std::string strPassword = c.pszPassword != nullptr ? c.pszPassword : camera.Password();
        // nPort 0 means the camera's own port, and a negative value means port 0 itself; for the
        // "port 0" case, -1 gives 0.
        const int nPort = c.nPort == 0 ? camera.Port() : (c.nPort < 0 ? 0 : c.nPort);
        // Every case uses a 2000 ms time-out, and the channel comes from the case, where 6 must
        // give RESULT_BAD_CHANNEL.
        const int iResult = SDK_LoginCamera(c.pszIp, nPort, c.pszUser, strPassword.c_str(), c.nChannel, 2000, 0);
        EXPECT_EQ(iResult, c.iExpected);
        EXPECT_NE(iResult, 0);
        // Every failure path must close its connection; WaitFor gives the fake's threads time to
        // notice the close.
        EXPECT_TRUE(CFakeCamera::WaitFor([&] { return camera.OpenConnections() == 0; }))
            << "the library keeps the failed login's connection";
    }
}

// The values that stay fixed while a connection lasts come with the login when the camera sends them,
// and are asked for when it does not; the name and the SD flags, which change under a login, are
// asked for each time from a camera that does not watch them for the login.
TEST(CameraLogin, FixedIdentityComesWithTheLoginAndTheRestIsAskedFor)
{
    // One run per way the camera answers LOGIN_PROOF_ID. A non-zero iProofIdResult makes the
    // camera refuse that message, so the login must succeed without the identity.
    struct CCase {
        const char* pszName;
        int32_t iProofIdResult;  // 0: the camera answers LOGIN_PROOF_ID
    };
    const CCase cases[] = {
        {"identity with the login", 0},
        {"camera that does not know the message", wire::RESULT_UNKNOWN_TYPE},
        {"camera that does not support it", wire::RESULT_NOT_SUPPORTED},
    };
    // An identity unlike the defaults, so every value read below can only have come from this
    // camera.
    const wire::LoginIdentity identity{90001, 47, "SN-FIXED-7", "QRD-300", "4.5.6", "ISP 9"};
    const uint16_t auFixed[] = {wire::MSG_GET_CAMERA_ID,        wire::MSG_GET_CAMERA_TYPE,
                                wire::MSG_GET_CAMERA_SN,        wire::MSG_GET_CAMERA_MODEL,
                                wire::MSG_GET_FIRMWARE_VERSION, wire::MSG_GET_ISP_VERSION};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CFakeCamera camera;
        camera.SetIdentity(identity);
        // AnswerLoginWithoutIdentity takes the refusal code to use.
        if (c.iProofIdResult != 0) {
            AnswerLoginWithoutIdentity(camera, c.iProofIdResult);
        }
        std::atomic<int> nNameReads{0};
        camera.SetHandler(wire::MSG_GET_CAMERA_NAME, [&nNameReads](const wire::CFrame&) {
            CReply r;
            // fetch_add returns the old count, so the first name read gets "Room 101" and every
            // later one "Room 102"; a cached name would show up as a repeat.
            wire::EncodeText(nNameReads.fetch_add(1) == 0 ? "Room 101" : "Room 102", 64, r.vecPayload);
            return r;
        });
        std::atomic<int> nSdReads{0};
        camera.SetHandler(wire::MSG_GET_SD_FLAGS, [&nSdReads](const wire::CFrame&) {
            CReply r;
            // The first SD read reports the first flag as 1, and every later read reports it as 0.
            const uint8_t by = nSdReads.fetch_add(1) == 0 ? 1 : 0;
            wire::EncodePayload(SdCardFlags{by, 1}, r.vecPayload);
            return r;
        });
        const int iLogin = LoginTo(camera);
        ASSERT_GT(iLogin, 0);

        // Over two rounds of the fixed reads, the camera must answer each fixed message 0 times
        // when the identity came with the login, and 2 times when it did not.
        for (int iRound = 0; iRound < 2; ++iRound) {
            int iId = 0;
            int iType = 0;
            char szSerial[SDK_CAMERA_SN_SIZE] = {};
            char szModel[SDK_CAMERA_MODEL_SIZE] = {};
            char szVersion[SDK_IMAGE_VERSION_SIZE] = {};
            char szIsp[SDK_ISP_VERSION_SIZE] = {};
            EXPECT_GT(SDK_GetCameraID(iLogin, &iId), 0);
            EXPECT_EQ(iId, 90001);
            EXPECT_GT(SDK_GetCameraType(iLogin, &iType), 0);
            EXPECT_EQ(iType, 47);
            EXPECT_GT(SDK_GetCameraSN(iLogin, szSerial), 0);
            EXPECT_STREQ(szSerial, "SN-FIXED-7");
            EXPECT_GT(SDK_GetCameraType_Ex(iLogin, szModel), 0);
            EXPECT_STREQ(szModel, "QRD-300");
            EXPECT_GT(SDK_GetDeviceCurrentImageVersion(iLogin, szVersion), 0);
            EXPECT_STREQ(szVersion, "4.5.6");
            EXPECT_GT(SDK_GetCameraISPVersionInfo(iLogin, szIsp), 0);
            EXPECT_STREQ(szIsp, "ISP 9");
        }
        for (const uint16_t uType : auFixed) {
            EXPECT_EQ(camera.Answered(uType), c.iProofIdResult == 0 ? 0 : 2) << wire::MessageName(uType);
        }

        // What changes under the login is read anew each time.
        char szName[SDK_CAMERA_NAME_SIZE] = {};
        unsigned char abySd[2] = {};
        // Two name reads return the handler's two answers in turn, and the SD flags likewise, so
        // each read reached the camera.
        EXPECT_GT(SDK_GetCameraName(iLogin, szName), 0);
        EXPECT_STREQ(szName, "Room 101");
        EXPECT_GT(SDK_GetCameraName(iLogin, szName), 0);
        EXPECT_STREQ(szName, "Room 102");
        EXPECT_GT(SDK_GetCamera_SDCardInfo(iLogin, abySd), 0);
        EXPECT_EQ(abySd[0], 1);
        EXPECT_GT(SDK_GetCamera_SDCardInfo(iLogin, abySd), 0);
        EXPECT_EQ(abySd[0], 0);
        Logout(iLogin);
    }
}

// A frozen camera accepts the connection but never answers, so the login can end only by its
// time-out. Each run must last at least the time-out minus 5 ms and at most kTimeoutSlackMs more
// than it.
TEST(CameraLogin, SilentCameraFailsWithTimeOutWithinItsTimeOut)
{
    CFakeCamera camera;
    camera.SetFrozen(true);
    for (const int nTimeoutMs : {150, 400}) {
        SCOPED_TRACE(nTimeoutMs);
        const auto t0 = TestClock::now();
        EXPECT_EQ(LoginTo(camera, nTimeoutMs), SDK_ERR_TIMEOUT);
        const long long llMs = MsSince(t0);
        EXPECT_GE(llMs, nTimeoutMs - 5);
        EXPECT_LE(llMs, nTimeoutMs + kTimeoutSlackMs);
    }
}

// User and password fill their 16-byte fields with no terminator. The login must succeed, which it
// can only do if each field is read no further than its 16 bytes; otherwise the password would run
// on into szNext's "garbage".
TEST(CameraLogin, SixteenBytePasswordWithoutTerminatorIsReadToItsFieldEnd)
{
    CFakeCamera camera;
    camera.SetAccount("sixteen-byte-usr", "0123456789abcdef");
    // The fields sit in a record back to back, without a NUL after either of them.
    struct {
        char szUser[16];
        char szPassword[16];
        char szNext[8];
    } stRecord;
    std::memcpy(stRecord.szUser, "sixteen-byte-usr", 16);
    std::memcpy(stRecord.szPassword, "0123456789abcdef", 16);
    std::memcpy(stRecord.szNext, "garbage", 8);
    CDisconnectRecorder::Get();
    const int iLogin = SDK_LoginCamera("127.0.0.1", camera.Port(), stRecord.szUser, stRecord.szPassword, 0, 3000, 0);
    EXPECT_GT(iLogin, 0);
    Logout(iLogin);
}

// Six logins alternate between the two cameras with channels 0 to 5. Each id must be positive,
// larger than the one before and never seen before, even after the first and fourth logins are
// freed.
TEST(CameraLogin, LoginIdsAreUniqueAcrossCamerasAndNeverReused)
{
    CFakeCamera cameraA;
    CFakeCamera cameraB;
    std::set<int> setIds;
    int iLast = 0;
    for (int i = 0; i < 6; ++i) {
        const int iLogin = LoginTo(i % 2 == 0 ? cameraA : cameraB, 3000, i % 6);
        ASSERT_GT(iLogin, 0);
        EXPECT_GT(iLogin, iLast);
        iLast = iLogin;
        EXPECT_TRUE(setIds.insert(iLogin).second);
        if (i % 3 == 0) {
            Logout(iLogin);  // a freed id must not come back
        }
    }
    // Logs out every id, including the two freed already; Logout's result is not checked here.
    for (int iLogin : setIds) {
        Logout(iLogin);
    }
}

// Changing the password needs the current one. A wrong old password gives SDK_ERR_WRONG_ACCOUNT
// and leaves "secret" in place; after the change the old password fails on a new login and the new
// one succeeds.
TEST(CameraLogin, PasswordChangeMakesTheOldPasswordFail)
{
    CFakeCamera camera;
    const int iLogin = LoginTo(camera);
    ASSERT_GT(iLogin, 0);
    EXPECT_EQ(SDK_SetCameraPassword(iLogin, "wrong", "newpass", 5000), SDK_ERR_WRONG_ACCOUNT);
    EXPECT_GT(SDK_SetCameraPassword(iLogin, "secret", "newpass", 5000), 0);
    EXPECT_EQ(camera.Password(), "newpass");
    EXPECT_EQ(SDK_LoginCamera("127.0.0.1", camera.Port(), "admin", "secret", 1, 3000, 0), SDK_ERR_WRONG_ACCOUNT);
    const int iSecond = SDK_LoginCamera("127.0.0.1", camera.Port(), "admin", "newpass", 1, 3000, 0);
    EXPECT_GT(iSecond, 0);
    Logout(iSecond);
    Logout(iLogin);
}

// A camera that watches the name, the SD flags and the network record sends them with the login; they
// are answered from there until the camera announces a change of one, or a request of this process
// that may change them goes to the camera: from then on that value is asked for.
TEST(CameraLogin, WatchedValuesComeWithTheLoginUntilAChangeIsAnnounced)
{
    // Two logins to one watching camera: the reads below use iLogin, and iOther is used only for
    // writes.
    CFakeCamera camera;
    camera.SetWatching(true);
    const int iLogin = LoginTo(camera);
    const int iOther = LoginTo(camera);
    ASSERT_GT(iLogin, 0);
    ASSERT_GT(iOther, 0);
    char szName[SDK_CAMERA_NAME_SIZE] = {};
    unsigned char abySd[2] = {};
    NetworkSettings stNet{};
    const auto readAll = [&] {
        EXPECT_GT(SDK_GetCameraName(iLogin, szName), 0);
        EXPECT_STREQ(szName, CFakeCamera::kName);
        EXPECT_GT(SDK_GetCamera_SDCardInfo(iLogin, abySd), 0);
        EXPECT_EQ(abySd[1], 1);
        EXPECT_EQ(SDK_GetNetwork(iLogin, &stNet, 3000), SDK_OK);
        EXPECT_STREQ(stNet.stAddress.szIp, "127.0.0.1");
    };
    // Two rounds of reads, and none of the three messages reaches the camera: every value came
    // with the login.
    readAll();
    readAll();
    EXPECT_EQ(camera.Answered(wire::MSG_GET_CAMERA_NAME), 0);
    EXPECT_EQ(camera.Answered(wire::MSG_GET_SD_FLAGS), 0);
    EXPECT_EQ(camera.Answered(wire::MSG_GET_NETWORK), 0);

    // The camera announces a new name: the name is asked for from then on, the rest is not.
    camera.SendToAll(CFakeCamera::ValuesChangedPush(wire::WATCHED_NAME));
    // The push arrives asynchronously, so the name is read repeatedly until one read reaches the
    // camera.
    EXPECT_TRUE(CFakeCamera::WaitFor([&] {
        SDK_GetCameraName(iLogin, szName);
        return camera.Answered(wire::MSG_GET_CAMERA_NAME) > 0;
    }));
    // From then on each name read goes to the camera. One readAll adds exactly one name answer,
    // while the SD flags and the network record still come from the login.
    const int nNameReads = camera.Answered(wire::MSG_GET_CAMERA_NAME);
    readAll();
    EXPECT_EQ(camera.Answered(wire::MSG_GET_CAMERA_NAME), nNameReads + 1);
    EXPECT_EQ(camera.Answered(wire::MSG_GET_SD_FLAGS), 0);
    EXPECT_EQ(camera.Answered(wire::MSG_GET_NETWORK), 0);

    // A write through another login of this process: every value of the first login is asked for at
    // once, without waiting for the camera's announcement.
    DeviceName stName{};
    stName.iOperation = WIRE_OP_WRITE;
    wire::WriteText(stName.szName, "Room 102");
    ASSERT_GT(SDK_SetCameraName(iOther, &stName), 0);
    // The name write through iOther makes all of iLogin's watched values stale at once, so a
    // single readAll asks for the SD flags and the network record once each.
    readAll();
    EXPECT_EQ(camera.Answered(wire::MSG_GET_SD_FLAGS), 1);
    EXPECT_EQ(camera.Answered(wire::MSG_GET_NETWORK), 1);

    // A write through another login while a login is under way: the values that login's answer
    // carries may predate the write, so they are asked for.
    camera.SetHold(wire::MSG_LOGIN_PROOF_WATCH, [&] { EXPECT_GT(SDK_SetCameraName(iOther, &stName), 0); });
    const int iLate = LoginTo(camera);
    ASSERT_GT(iLate, 0);
    // Counted after the login, so the single added answer comes from iLate's own read.
    const int nNamesBefore = camera.Answered(wire::MSG_GET_CAMERA_NAME);
    EXPECT_GT(SDK_GetCameraName(iLate, szName), 0);
    EXPECT_EQ(camera.Answered(wire::MSG_GET_CAMERA_NAME), nNamesBefore + 1);
    Logout(iLate);

    // A push that does not decode is dropped; the login stays.
    std::vector<uint8_t> vecBad;
    // A VALUES_CHANGED push with an empty payload, which carries no mask and does not decode.
    wire::EncodeFrame(wire::MakePushHeader(wire::MSG_VALUES_CHANGED), nullptr, 0, vecBad);
    camera.SendToAll(vecBad);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // 50 ms gives the library time to read and drop the push; the first login must still be logged
    // in.
    EXPECT_EQ(SDK_IsCameraLogined(iLogin), 1);
    Logout(iOther);
    Logout(iLogin);
}
