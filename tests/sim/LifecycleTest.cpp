// What outlives what: state across a restart of the simulator, reboots, factory resets, address and
// port moves, and a firmware upgrade that ends in a reboot into the new version.
#include <openssl/evp.h>

#include <cstring>

#include "SimFixture.h"
#include "model/TextCodec.h"
#include "wire/Messages.h"
#include "wire/RecordCodec.h"
#include "wire/ResultCodes.h"
#include "wire/Text.h"

namespace simtest {
namespace {

using namespace camsim;

template <class R>
std::vector<uint8_t> Bytes(const R& rec)
{
    return wire::EncodeRecord(rec);
}

// Returns the camera's name as text. A failed request is recorded as a test failure, but whatever
// bytes came back are still decoded and returned.
std::string Name(CWireClient& c)
{
    std::vector<uint8_t> vec;
    EXPECT_EQ(c.Request(wire::MSG_GET_CAMERA_NAME, {}, &vec), 0);
    std::string str;
    wire::DecodeText(vec.data(), vec.size(), 64, str);
    return str;
}

// Builds a write record holding the new name and returns the raw result, so each caller decides
// whether a refusal is fatal.
int32_t SetName(CWireClient& c, const std::string& strName)
{
    DeviceName rec{WIRE_OP_WRITE, {}};
    wire::WriteText(rec.szName, strName);
    return c.Request(wire::MSG_SET_CAMERA_NAME, Bytes(rec));
}

// Reads the settings of one stream. Only the stream number is set and every other request field
// stays zero-initialised. A failed call is recorded, and the zero-initialised settings are
// returned in that case.
StreamSettings Stream(CWireClient& c, int32_t iStream)
{
    StreamConfigRequest req{};
    req.stSettings.iStream = iStream;
    StreamSettings out{};
    EXPECT_EQ(c.Call(wire::MSG_CONFIG_STREAM, req, out), 0);
    return out;
}

// Sends one preset command for one preset number and returns the raw result. Callers use this to
// tell a stored preset (0) from a missing one (RESULT_NOT_FOUND).
int32_t Preset(CWireClient& c, int32_t iCommand, int32_t iNumber)
{
    return c.Request(wire::MSG_PTZ_PRESET, Bytes(PtzPresetRequest{iCommand, iNumber, {}, 0}));
}

NetworkSettings StaticNetwork(const std::string& strIp)
{
    NetworkSettings n{};
    n.iKind = WIRE_NET_KIND_STATIC;
    wire::WriteText(n.stAddress.szIp, strIp);
    wire::WriteText(n.stAddress.szMask, "255.0.0.0");
    wire::WriteText(n.stAddress.szGateway, "127.0.0.1");
    return n;
}

class LifecycleTest : public CSimTest {
protected:
    // Polls through WaitFor until camera i reports "online". It returns false if WaitFor gives up
    // first.
    bool WaitOnline(int i)
    {
        return WaitFor([&] { return Status(i).strLife == "online"; });
    }
};

TEST_F(LifecycleTest, StateSurvivesARestartOfTheSimulator)
{
    StartHost(Options(2, {"QRA", "QRC"}));
    // Identity is captured before the restart so the second host can be compared field by field.
    const CCameraStatus before = Status(2);
    {
        CWireClient c;
        ConnectLogin(c, 2);
        ASSERT_EQ(SetName(c, "Back row"), 0);
        // Read-modify-write: the current settings of stream 1 go back out with only the bitrate
        // changed.
        StreamConfigRequest w{WIRE_OP_WRITE, Stream(c, 1)};
        w.stSettings.iMaxBitrate = 1500;
        ASSERT_EQ(c.Request(wire::MSG_CONFIG_STREAM, Bytes(w)), 0);
        // Starts a movement with command 2. The second request, 100 ms later, carries the stop
        // flag, so the pan ends at a nonzero position that the restart must keep.
        ASSERT_EQ(c.Request(wire::MSG_PTZ_CONTROL, Bytes(PtzControlRequest{2, 50, 0, {}, 0})), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(c.Request(wire::MSG_PTZ_CONTROL, Bytes(PtzControlRequest{0, 40, 1, {}, 0})), 0);
        // Preset 7 is stored at the moved position, so calling it after the restart only succeeds
        // if presets persist.
        ASSERT_EQ(Preset(c, WIRE_PRESET_SET, 7), 0);
        wire::PasswordChange change;
        // The change is sealed against this session's nonce. The login with "s3cret" after the
        // restart proves that the new password was saved.
        ASSERT_EQ(wire::SealPasswordChange("admin", "s3cret", c.Nonce(), change), wire::WIRE_OK);
        ASSERT_EQ(c.Send(wire::MSG_SET_PASSWORD, change), 0);
    }
    const double dPan = Status(2).dPan;
    EXPECT_GT(dPan, 0);
    StopHost();

    // The same two cameras come back. Everything set above must reappear: identity, name, pan,
    // bitrate, preset and password.
    StartHost(Options(2, {"QRA", "QRC"}, true));
    const CCameraStatus after = Status(2);
    EXPECT_EQ(after.uCameraId, before.uCameraId);
    EXPECT_EQ(after.strSerial, before.strSerial);
    EXPECT_EQ(after.strMac, before.strMac);
    EXPECT_EQ(after.strModel, "QRC");
    EXPECT_EQ(after.strName, "Back row");
    EXPECT_NEAR(after.dPan, dPan, 0.01);
    CWireClient c;
    // This uses Connect and Login rather than ConnectLogin, because the password is no longer the
    // default one.
    ASSERT_TRUE(c.Connect(after.strIp, after.uPort));
    ASSERT_EQ(c.Login("admin", "s3cret"), 0);
    EXPECT_EQ(Stream(c, 1).iMaxBitrate, 1500);
    EXPECT_EQ(Preset(c, WIRE_PRESET_CALL, 7), 0);
    // The other camera kept its own state.
    EXPECT_EQ(Status(1).strName, "QRA-01");
}

TEST_F(LifecycleTest, RebootDropsEveryConnectionAndTheCameraReturns)
{
    StartHost(Options(1, {"QRD"}));
    CWireClient a, b;
    ConnectLogin(a, 1);
    // A second session, on channel 1, sends the tracking command; the first session sends the
    // reboot.
    ConnectLogin(b, 1, 1);
    // Tracking switched off now comes back as the block's power-on state.
    EtcControlRequest stop{};
    // The four bytes go through as the first command with a length that matches. Its effect is
    // read back from the status as tracking 0.
    stop.iCommand = WIRE_ETC_OTHER_CTRL;
    stop.stRequest.iFirstLength = 4;
    const uint8_t abyStop[] = {4, 0x11, 2, 0};
    std::memcpy(stop.stRequest.abyFirst, abyStop, 4);
    EtcParamResponse resp{};
    ASSERT_EQ(b.Call(wire::MSG_ETC_CONTROL, stop, resp), 0);
    EXPECT_EQ(Status(1).iTracking, 0);

    // The reboot is asked for by one session but closes both of them.
    EXPECT_EQ(a.Request(wire::MSG_REBOOT, {}), 0);
    EXPECT_TRUE(a.WaitClosed());
    EXPECT_TRUE(b.WaitClosed());
    // Reconnecting before the camera is back online would fail, so the test waits for it first.
    ASSERT_TRUE(WaitOnline(1));
    CWireClient again;
    ConnectLogin(again, 1);
    EXPECT_EQ(Status(1).iTracking, 1);
    EXPECT_TRUE(LogContains("camera reboots"));
}

TEST_F(LifecycleTest, OfflineCameraRefusesConnectionsUntilItReturns)
{
    StartHost(Options(1));
    const CCameraStatus st = Status(1);
    CWireClient a;
    ConnectLogin(a, 1);
    // The host command takes camera 1 offline, which closes its open session. The camera comes
    // back later without a further command.
    EXPECT_EQ(Host().Execute("offline 1 2"), "OK");
    EXPECT_TRUE(a.WaitClosed());
    ASSERT_TRUE(WaitFor([&] { return Status(1).strLife == "offline"; }));
    CWireClient b;
    // While the camera is offline, neither the login port nor the LAN search port answers.
    // LanExchange waits 200 and returns nothing.
    EXPECT_FALSE(b.Connect(st.strIp, st.uPort));
    EXPECT_TRUE(LanExchange(st.strIp, st.uLanPort, wire::MSG_LAN_SEARCH, {}, 200).empty());
    ASSERT_TRUE(WaitOnline(1));
    ConnectLogin(b, 1);
}

TEST_F(LifecycleTest, FactoryResetRestoresSettingsAndKeepsIdentity)
{
    StartHost(Options(1, {"QRB"}));
    const CCameraStatus before = Status(1);
    CWireClient c;
    ConnectLogin(c, 1);
    // The main stream as first read. After the reset it must come back identical.
    const StreamSettings main0 = Stream(c, 0);
    ASSERT_EQ(SetName(c, "Renamed"), 0);
    StreamConfigRequest w{WIRE_OP_WRITE, main0};
    w.stSettings.iFrameRate = 16;
    ASSERT_EQ(c.Request(wire::MSG_CONFIG_STREAM, Bytes(w)), 0);
    ASSERT_EQ(Preset(c, WIRE_PRESET_SET, 3), 0);
    wire::PasswordChange change;
    ASSERT_EQ(wire::SealPasswordChange("admin", "other", c.Nonce(), change), wire::WIRE_OK);
    ASSERT_EQ(c.Send(wire::MSG_SET_PASSWORD, change), 0);

    // A factory reset closes the session in the same way as a reboot.
    EXPECT_EQ(c.Request(wire::MSG_FACTORY_RESET, {}), 0);
    EXPECT_TRUE(c.WaitClosed());
    ASSERT_TRUE(WaitOnline(1));
    CWireClient d;
    ConnectLogin(d, 1);  // admin/admin again
    EXPECT_EQ(Name(d), "QRB-01");
    const StreamSettings reset0 = Stream(d, 0);
    // The settings are compared as raw bytes, so every field must return to the value first read,
    // including fields the test never set.
    EXPECT_EQ(std::memcmp(&main0, &reset0, sizeof(main0)), 0);
    // The preset stored before the reset is gone.
    EXPECT_EQ(Preset(d, WIRE_PRESET_CALL, 3), wire::RESULT_NOT_FOUND);
    const CCameraStatus after = Status(1);
    EXPECT_EQ(after.uCameraId, before.uCameraId);
    EXPECT_EQ(after.strSerial, before.strSerial);
    EXPECT_EQ(after.strMac, before.strMac);
    // The address counts as identity here, so the reset keeps it.
    EXPECT_EQ(after.strIp, before.strIp);
}

TEST_F(LifecycleTest, NewAddressMovesTheCameraAndSurvivesARestart)
{
    StartHost(Options(2));
    const CCameraStatus st = Status(1);
    // A fresh address in the fixture's base range.
    const std::string strNew = m_strBase + "60";
    CWireClient c;
    ConnectLogin(c, 1);
    // Another camera's address is refused.
    EXPECT_EQ(c.Request(wire::MSG_SET_NETWORK, Bytes(StaticNetwork(Status(2).strIp))), wire::RESULT_BUSY);
    // The move is accepted, and the session closes because the listener leaves its old address.
    EXPECT_EQ(c.Request(wire::MSG_SET_NETWORK, Bytes(StaticNetwork(strNew))), 0);
    EXPECT_TRUE(c.WaitClosed());
    // The test waits until the status shows both the new address and a listener port.
    ASSERT_TRUE(WaitFor([&] { return Status(1).strIp == strNew && Status(1).uPort != 0; }));
    CWireClient old;
    // Nothing listens on the old address any more, even on the camera's current port.
    EXPECT_FALSE(old.Connect(st.strIp, Status(1).uPort));
    CWireClient moved;
    ConnectLogin(moved, 1);
    NetworkSettings net{};
    std::vector<uint8_t> vec;
    ASSERT_EQ(moved.Request(wire::MSG_GET_NETWORK, {}, &vec), 0);
    ASSERT_EQ(wire::DecodeRecord(vec, net), wire::WIRE_OK);
    EXPECT_EQ(wire::ReadText(net.stAddress.szIp), strNew);
    // The old address is free for others now.
    EXPECT_EQ(moved.Request(wire::MSG_SET_NETWORK, Bytes(StaticNetwork(Status(2).strIp))), wire::RESULT_BUSY);

    StopHost();
    // The moved address is saved and loaded again on restart.
    StartHost(Options(2, {}, true));
    EXPECT_EQ(Status(1).strIp, strNew);
    CWireClient afterRestart;
    ConnectLogin(afterRestart, 1);
}

TEST_F(LifecycleTest, NewLoginPortMovesTheListenerAndKeepsOpenLogins)
{
    StartHost(Options(1));
    const CCameraStatus st = Status(1);
    // FreePort picks a port that nothing uses on the camera's address.
    const uint16_t uNew = FreePort(st.strIp);
    CWireClient c;
    ConnectLogin(c, 1);
    PortSettings answer{};
    // The write answers with a port record. The listener moves asynchronously, so the test polls
    // the status until the new port shows.
    ASSERT_EQ(c.Call(wire::MSG_CONFIG_PORT, PortSettings{WIRE_PORT_KIND_APPLICATION, 0, uNew}, answer), 0);
    ASSERT_TRUE(WaitFor([&] { return Status(1).uPort == uNew; }));
    // A session opened on the old port keeps working after the move.
    EXPECT_EQ(c.Request(wire::MSG_KEEPALIVE, {}), 0);
    CWireClient old;
    EXPECT_FALSE(old.Connect(st.strIp, st.uPort));
    CWireClient fresh;
    ASSERT_TRUE(fresh.Connect(st.strIp, uNew));
    EXPECT_EQ(fresh.Login("admin", "admin"), 0);
    PortSettings read{};
    ASSERT_EQ(fresh.Call(wire::MSG_CONFIG_PORT, PortSettings{WIRE_PORT_KIND_APPLICATION, 1, 0}, read), 0);
    EXPECT_EQ(read.iPort, uNew);
}

// ---- Upgrade

struct CImage {
    // Header and body are kept apart so that a test can damage the body after the header's digest
    // has been computed.
    FirmwareImageHeader stHead{};
    std::vector<uint8_t> vecBody;
};

// The body is a repeating byte pattern: byte i is (i*31+7) mod 256, so byte 0 is 7, byte 1 is 38
// and byte 9 is 30. The header carries the sizes, version, model and the body's SHA-256, which the
// camera checks against the received bytes.
CImage MakeImage(const std::string& strModel, const std::string& strVersion, size_t nSize)
{
    CImage img;
    img.vecBody.resize(nSize);
    for (size_t i = 0; i < nSize; ++i) {
        img.vecBody[i] = static_cast<uint8_t>(i * 31 + 7);
    }
    std::memcpy(img.stHead.szMagic, WIRE_IMAGE_MAGIC, sizeof(img.stHead.szMagic));
    img.stHead.dwHeaderSize = WIRE_IMAGE_HEAD_SIZE;
    img.stHead.dwBodySize = static_cast<uint32_t>(nSize);
    wire::WriteText(img.stHead.szVersion, strVersion);
    wire::WriteText(img.stHead.szModel, strModel);
    unsigned int uLen = 0;
    // EVP_Digest writes the 32-byte SHA-256 into the header; the length it reports is not used.
    EVP_Digest(img.vecBody.data(), nSize, img.stHead.abySha256, &uLen, EVP_sha256(), nullptr);
    return img;
}

// Sends the image; returns the result of the last chunk.
int32_t Upload(CWireClient& c, const CImage& img, uint32_t uSkipAt = UINT32_MAX)
{
    wire::UpgradeAccepted accepted;
    int32_t r = c.Call(wire::MSG_UPGRADE_START, img.stHead, accepted);
    if (r != 0) {
        return r;
    }
    for (uint32_t uOffset = 0; uOffset < img.vecBody.size();) {
        // The last chunk is shorter when the body is not a multiple of the chunk size.
        const uint32_t n = std::min<uint32_t>(accepted.uChunkSize, static_cast<uint32_t>(img.vecBody.size()) - uOffset);
        wire::UpgradeDataView chunk{uOffset == uSkipAt ? uOffset + 1 : uOffset, img.vecBody.data() + uOffset, n};
        r = c.Send(wire::MSG_UPGRADE_DATA, chunk);
        if (r != 0) {
            return r;
        }
        uOffset += n;
    }
    return 0;
}

// Collects the progress pushes as (code, percent) pairs, with -1 for codes that are not percent
// reports. The percent is the first text byte read as a signed number. Collection stops after
// iLastCode, or when WaitPush returns false.
std::vector<std::pair<int32_t, int>> Progress(CWireClient& c, int32_t iLastCode)
{
    std::vector<std::pair<int32_t, int>> vec;
    wire::CFrame frame;
    while (c.WaitPush(wire::MSG_UPGRADE_PROGRESS, frame)) {
        UpgradeProgress p{};
        EXPECT_EQ(wire::DecodeRecord(frame.vecPayload, p), wire::WIRE_OK);
        vec.emplace_back(p.iCode, p.iCode == WIRE_UPGRADE_PERCENT ? static_cast<int8_t>(p.szText[0]) : -1);
        if (p.iCode == iLastCode) {
            break;
        }
    }
    return vec;
}

TEST_F(LifecycleTest, UpgradeReportsProgressAndRebootsIntoTheNewVersion)
{
    StartHost(Options(1, {"QRG"}));
    CWireClient c, other;
    ConnectLogin(c, 1);
    ConnectLogin(other, 1);
    // A 150 KiB image for the model under test.
    const CImage img = MakeImage("QRG", "3.0.1", 150 * 1024);
    // A second upgrade, and new logins, are refused while one runs.
    wire::UpgradeAccepted accepted;
    // The start is accepted but no data follows. This holds the upgrade open so the refusals below
    // can be checked.
    ASSERT_EQ(c.Call(wire::MSG_UPGRADE_START, img.stHead, accepted), 0);
    EXPECT_EQ(other.Call(wire::MSG_UPGRADE_START, img.stHead, accepted), wire::RESULT_BUSY);
    CWireClient late;
    ASSERT_TRUE(late.Connect(Status(1).strIp, Status(1).uPort));
    EXPECT_EQ(late.Login("admin", "admin"), wire::RESULT_UPGRADING);
    // Closing the session mid-transfer ends the upgrade. The log line shows it, and after that a
    // fresh session may start again.
    c.Close();  // a broken transfer ends the upgrade
    ASSERT_TRUE(WaitFor([&] { return LogContains("upgrade abandoned"); }));

    CWireClient u;
    ConnectLogin(u, 1);
    ASSERT_EQ(Upload(u, img), 0);
    // The expected list ends at the done code. Before it come four stage codes, then percent
    // reports from 0 to 100 in steps of 20.
    const auto vec = Progress(u, WIRE_UPGRADE_DONE);
    const std::vector<std::pair<int32_t, int>> expected = {{3, -1}, {5, -1}, {6, -1}, {7, -1}, {8, 0},  {8, 20},
                                                           {8, 40}, {8, 60}, {8, 80}, {8, 100}, {0, -1}};
    EXPECT_EQ(vec, expected);
    EXPECT_TRUE(u.WaitClosed());
    // After the reboot, the camera must both be online and report the new firmware.
    ASSERT_TRUE(WaitFor([&] { return Status(1).strLife == "online" && Status(1).strFirmware == "3.0.1"; }));
    CWireClient v;
    ConnectLogin(v, 1);
    std::vector<uint8_t> vecVersion;
    ASSERT_EQ(v.Request(wire::MSG_GET_FIRMWARE_VERSION, {}, &vecVersion), 0);
    std::string strVersion;
    // The reply is decoded with a limit of 32 characters.
    wire::DecodeText(vecVersion.data(), vecVersion.size(), 32, strVersion);
    EXPECT_EQ(strVersion, "3.0.1");
}

TEST_F(LifecycleTest, ForeignDamagedOrBrokenImagesAreRefused)
{
    StartHost(Options(1, {"QRG"}));
    CWireClient c;
    ConnectLogin(c, 1);
    const std::string strFirmware = Status(1).strFirmware;

    // A foreign model's image uploads without a transfer error. The refusal arrives afterwards as
    // an image error in the progress pushes.
    ASSERT_EQ(Upload(c, MakeImage("QRA", "9.9.9", 5000)), 0);
    EXPECT_EQ(Progress(c, WIRE_UPGRADE_ERR_IMAGE).back().first, WIRE_UPGRADE_ERR_IMAGE);

    CImage damaged = MakeImage("QRG", "9.9.9", 5000);
    // One bit is flipped after the digest was made, so the body no longer matches its SHA-256.
    damaged.vecBody[100] ^= 1;
    ASSERT_EQ(Upload(c, damaged), 0);
    EXPECT_EQ(Progress(c, WIRE_UPGRADE_ERR_IMAGE).back().first, WIRE_UPGRADE_ERR_IMAGE);

    // The body is three chunks long. When the camera's chunk size equals kUpgradeChunk, the second
    // chunk is sent one byte off, and the camera answers it with RESULT_BAD_REQUEST and a transfer
    // error.
    const CImage big = MakeImage("QRG", "9.9.9", 3 * wire::kUpgradeChunk);
    EXPECT_EQ(Upload(c, big, wire::kUpgradeChunk), wire::RESULT_BAD_REQUEST);
    EXPECT_EQ(Progress(c, WIRE_UPGRADE_ERR_TRANSFER).back().first, WIRE_UPGRADE_ERR_TRANSFER);

    // None of the three refusals closed the session, changed the firmware or left the upgrade flag
    // set.
    EXPECT_EQ(c.Request(wire::MSG_KEEPALIVE, {}), 0);
    EXPECT_EQ(Status(1).strFirmware, strFirmware);
    EXPECT_FALSE(Status(1).bUpgrading);
}

}  // namespace
}  // namespace simtest
