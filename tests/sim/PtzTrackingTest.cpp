// PTZ motion and presets, tracking control and the overlay over the wire.
#include <algorithm>
#include <cstring>

#include "SimFixture.h"
#include "model/ModelCatalog.h"
#include "model/Tracking.h"
#include "wire/Messages.h"
#include "wire/RecordCodec.h"
#include "wire/ResultCodes.h"

namespace simtest {
namespace {

using namespace camsim;

// Serializes any wire record with wire::EncodeRecord, so the helpers below can build request
// payloads inline from aggregate initializers.
template <class R>
std::vector<uint8_t> Bytes(const R& rec)
{
    return wire::EncodeRecord(rec);
}

// Sends one PTZ control request and returns the answer's result code. Defaults are a plain move
// (no stop flag), lens 0 and speed 40; the empty member between the stop byte and the lens is left
// zeroed.
int32_t Ptz(CWireClient& c, int32_t iCommand, uint8_t byStop = 0, int32_t iLens = 0, int32_t iSpeed = 40)
{
    return c.Request(wire::MSG_PTZ_CONTROL, Bytes(PtzControlRequest{iCommand, iSpeed, byStop, {}, iLens}));
}

// Sends a preset command (set, call or clear) for one preset number on one lens and returns the
// answer's result code.
int32_t Preset(CWireClient& c, int32_t iCommand, int32_t iNumber, int32_t iLens = 0)
{
    return c.Request(wire::MSG_PTZ_PRESET, Bytes(PtzPresetRequest{iCommand, iNumber, {}, iLens}));
}

// Wraps a tracking parameter request in an EtcControlRequest with the given command; Call decodes
// the camera's answer into resp, so resp is only meaningful when the result is 0.
int32_t Etc(CWireClient& c, int32_t iCommand, const EtcParamRequest& req, EtcParamResponse& resp)
{
    EtcControlRequest rec{};
    rec.iCommand = iCommand;
    rec.stRequest = req;
    return c.Call(wire::MSG_ETC_CONTROL, rec, resp);
}

// A direct message; returns the result and the answer's bytes.
int32_t Direct(CWireClient& c, std::vector<uint8_t> vecMsg, std::vector<uint8_t>& vecAnswer)
{
    // The raw message goes into the first buffer with its exact length; callers here pass four or
    // five bytes.
    EtcParamRequest req{};
    req.iFirstLength = static_cast<int32_t>(vecMsg.size());
    std::memcpy(req.abyFirst, vecMsg.data(), vecMsg.size());
    EtcParamResponse resp{};
    // Direct messages travel as the WIRE_ETC_OTHER_CTRL command of the tracking parameter request,
    // with the answer bytes in the first buffer of the response.
    const int32_t r = Etc(c, WIRE_ETC_OTHER_CTRL, req, resp);
    // The answer length is clamped to 0..248 before copying, so a negative length yields an empty
    // answer and a larger one is cut to 248 bytes.
    vecAnswer.assign(resp.abyFirst, resp.abyFirst + std::clamp(resp.iFirstLength, 0, 248));
    return r;
}

// No shared setup: each test starts its own host with the camera models it needs.
class PtzTrackingTest : public CSimTest {};

TEST_F(PtzTrackingTest, MovesRunUntilTheStopAndPresetsBringThePositionBack)
{
    StartHost(Options(1));
    CWireClient c;
    ConnectLogin(c, 1);
    EXPECT_EQ(Status(1).dPan, 0);
    ASSERT_EQ(Ptz(c, PTZ_RIGHT), 0);
    // Pan keeps growing past 300 with no further request, so a move runs until something stops it.
    ASSERT_TRUE(WaitFor([&] { return Status(1).dPan > 300; }));  // still moving without more requests
    ASSERT_EQ(Ptz(c, PTZ_LEFT, WIRE_PTZ_FLAG_STOP), 0);          // any command with the stop flag
    // Stop position, kept to compare against drift and against the preset recall below.
    const CCameraStatus stopped = Status(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // An unchanged pan after 100 ms shows the head really stopped rather than slowing down.
    EXPECT_EQ(Status(1).dPan, stopped.dPan);
    // Stores the stopped position as preset 12 on lens 0.
    ASSERT_EQ(Preset(c, WIRE_PRESET_SET, 12), 0);

    ASSERT_EQ(Ptz(c, PTZ_ZOOM_IN), 0);
    ASSERT_EQ(Ptz(c, PTZ_DOWN_LEFT), 0);
    // Zoom-in raises dZoom and down-left drives dTilt negative; both must change before stopping.
    ASSERT_TRUE(WaitFor([&] { return Status(1).dZoom > 100 && Status(1).dTilt < -100; }));
    ASSERT_EQ(Ptz(c, PTZ_LEFT, WIRE_PTZ_FLAG_STOP), 0);
    EXPECT_NE(Status(1).dPan, stopped.dPan);

    // Calling the preset restores pan, tilt and zoom exactly, not approximately.
    ASSERT_EQ(Preset(c, WIRE_PRESET_CALL, 12), 0);
    const CCameraStatus recalled = Status(1);
    EXPECT_EQ(recalled.dPan, stopped.dPan);
    EXPECT_EQ(recalled.dTilt, stopped.dTilt);
    EXPECT_EQ(recalled.dZoom, stopped.dZoom);

    ASSERT_EQ(Preset(c, WIRE_PRESET_CLEAR, 12), 0);
    EXPECT_EQ(Preset(c, WIRE_PRESET_CALL, 12), wire::RESULT_NOT_FOUND);
    // Number 256 is refused as a bad request, not reported as a missing preset.
    EXPECT_EQ(Preset(c, WIRE_PRESET_CALL, 256), wire::RESULT_BAD_REQUEST);
    // Command code 3 is none of set, call or clear.
    EXPECT_EQ(Preset(c, 3, 1), wire::RESULT_BAD_REQUEST);
    EXPECT_EQ(Ptz(c, 15), wire::RESULT_BAD_REQUEST);
    // A stop byte of 2 is refused.
    EXPECT_EQ(Ptz(c, PTZ_UP, 2), wire::RESULT_BAD_REQUEST);
    // Lens 2 is the second head, which only the dual-head model has.
    EXPECT_EQ(Ptz(c, PTZ_UP, 0, 2), wire::RESULT_BAD_REQUEST);
}

TEST_F(PtzTrackingTest, MenuPresetStopsMotionAndDualHeadsMoveApart)
{
    // Model "QRM" has the menu preset and a second head.
    StartHost(Options(1, {"QRM"}));
    CWireClient c;
    ConnectLogin(c, 1);
    ASSERT_EQ(Preset(c, WIRE_PRESET_CALL, 95), 0);  // opens the on-screen menu, no preset needed
    ASSERT_EQ(Ptz(c, PTZ_RIGHT), 0);               // moves the menu cursor, not the head
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Status(1).dPan, 0);
    ASSERT_EQ(Ptz(c, PTZ_ZOOM_OUT), 0);  // leaves the menu
    // Lens 2 is accepted here, unlike on the default model in the previous test.
    ASSERT_EQ(Ptz(c, PTZ_RIGHT, 0, 2), 0);  // second head
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(Ptz(c, PTZ_LEFT, WIRE_PTZ_FLAG_STOP, 2), 0);
    EXPECT_EQ(Status(1).dPan, 0) << "status shows the first head";
    ASSERT_EQ(Preset(c, WIRE_PRESET_SET, 1, 2), 0);
    // Presets are kept per lens: the one stored on lens 2 does not exist on lens 1.
    EXPECT_EQ(Preset(c, WIRE_PRESET_CALL, 1, 1), wire::RESULT_NOT_FOUND);
    EXPECT_EQ(Preset(c, WIRE_PRESET_CALL, 1, 2), 0);
}

TEST_F(PtzTrackingTest, ParameterBlocksRoundTripAndABlockAloneKeepsTheCodes)
{
    StartHost(Options(1, {"QRE"}));
    CWireClient c;
    ConnectLogin(c, 1, 1);  // tracking arrives on the sub-stream login too
    EtcParamResponse got{};
    // The parameter read reports a 248-byte block in the first buffer and 24 bytes of codes in the
    // second.
    ASSERT_EQ(Etc(c, WIRE_ETC_GET_INFO, EtcParamRequest{}, got), 0);
    EXPECT_EQ(got.iStatus, 0);
    EXPECT_EQ(got.iFirstLength, 248);
    EXPECT_EQ(got.iSecondLength, 24);
    EtcParamBlock block{};
    ASSERT_EQ(wire::DecodeRecord(got.abyFirst, sizeof(block), block), wire::WIRE_OK);
    const EtcParamBlock factory = DefaultBlock(ROLE_STUDENT);
    // Byte-for-byte comparison, so padding in the decoded block must match the factory block too.
    EXPECT_EQ(std::memcmp(&block, &factory, sizeof(block)), 0);

    block.astShield[1] = EtcAreaRecord{1, 100, 200, 900, 1000, 7};
    block.stDirector.dwPort = 9005;
    EtcCodeBlock codes{};
    codes.astCode[0] = EtcCodeRecord{1, 3, {0xA1, 0xB2, 0xC3}};
    EtcParamRequest set{};
    set.iFirstLength = 248;
    set.iSecondLength = 24;
    const auto vecBlock = Bytes(block);
    const auto vecCodes = Bytes(codes);
    std::memcpy(set.abyFirst, vecBlock.data(), 248);
    std::memcpy(set.abySecond, vecCodes.data(), 24);
    EtcParamResponse resp{};
    // Start, set, complete is the sequence sent here; the later writes in this test are sent
    // without a start and are still accepted.
    ASSERT_EQ(Etc(c, WIRE_ETC_START, EtcParamRequest{}, resp), 0);
    ASSERT_EQ(Etc(c, WIRE_ETC_SET, set, resp), 0);
    ASSERT_EQ(Etc(c, WIRE_ETC_COMPLETE, EtcParamRequest{}, resp), 0);

    // Batch writes send the block alone: the stored codes stay.
    block.astShield[1].wX2 = 1200;
    std::memcpy(set.abyFirst, Bytes(block).data(), 248);
    // Second length 0 with a zeroed buffer: the read-back below shows the stored codes survive
    // this write.
    set.iSecondLength = 0;
    std::memset(set.abySecond, 0, sizeof(set.abySecond));
    ASSERT_EQ(Etc(c, WIRE_ETC_SET, set, resp), 0);

    ASSERT_EQ(Etc(c, WIRE_ETC_GET_INFO, EtcParamRequest{}, got), 0);
    EXPECT_EQ(std::memcmp(got.abyFirst, Bytes(block).data(), 248), 0);
    EXPECT_EQ(std::memcmp(got.abySecond, vecCodes.data(), 24), 0);

    // Out-of-range zones, wrong lengths and bad commands are refused.
    EtcAreaRecord wide = block.astShield[1];
    // A wX2 of 3841 is refused while 1200 was accepted.
    wide.wX2 = 3841;
    block.astShield[1] = wide;
    std::memcpy(set.abyFirst, Bytes(block).data(), 248);
    EXPECT_EQ(Etc(c, WIRE_ETC_SET, set, resp), wire::RESULT_BAD_REQUEST);
    // A first length of 200 instead of 248 is refused even though the block bytes themselves are
    // valid.
    set.iFirstLength = 200;
    EXPECT_EQ(Etc(c, WIRE_ETC_SET, set, resp), wire::RESULT_BAD_REQUEST);
    EtcControlRequest badCommand{};
    badCommand.iCommand = 5;
    EXPECT_EQ(c.Request(wire::MSG_ETC_CONTROL, Bytes(badCommand)), wire::RESULT_BAD_REQUEST);
    // The refused writes left nothing behind: the stored block still carries the accepted wX2 of
    // 1200.
    ASSERT_EQ(Etc(c, WIRE_ETC_GET_INFO, EtcParamRequest{}, got), 0);
    EtcParamBlock stored{};
    ASSERT_EQ(wire::DecodeRecord(got.abyFirst, sizeof(stored), stored), wire::WIRE_OK);
    EXPECT_EQ(stored.astShield[1].wX2, 1200);
}

TEST_F(PtzTrackingTest, DirectMessagesAndTheirAnswers)
{
    // Camera 1 is model "QRA", camera 2 is model "QRZ".
    StartHost(Options(2, {"QRA", "QRZ"}));
    CWireClient c;
    ConnectLogin(c, 1);
    std::vector<uint8_t> ans;
    // In every message here the first byte equals the message length (4 or 5); answers start with
    // the second byte of the request.
    ASSERT_EQ(Direct(c, {4, 0x11, 3, 0}, ans), 0);
    EXPECT_EQ(ans, (std::vector<uint8_t>{0x11, 3, 1, 0}));  // tracking from power-on
    // This message drops the tracking flag in the camera status to 0.
    ASSERT_EQ(Direct(c, {4, 0x11, 2, 0}, ans), 0);
    EXPECT_EQ(Status(1).iTracking, 0);
    ASSERT_EQ(Direct(c, {4, 0x16, 1, 0}, ans), 0);
    EXPECT_EQ(ans, (std::vector<uint8_t>{0x16, 1, 1, 0}));
    // A value of 120 written by one message is read back by the next.
    ASSERT_EQ(Direct(c, {5, 0x17, 1, 0, 120}, ans), 0);
    ASSERT_EQ(Direct(c, {5, 0x17, 3, 0, 0}, ans), 0);
    EXPECT_EQ(ans, (std::vector<uint8_t>{0x17, 3, 0, 120}));
    ASSERT_EQ(Direct(c, {5, 0x15, 4, 3, 1}, ans), 0);
    EXPECT_EQ(ans.size(), 5u);
    // An unknown second byte is answered as not supported rather than as a bad request.
    EXPECT_EQ(Direct(c, {4, 0x99, 3, 0}, ans), wire::RESULT_NOT_SUPPORTED);

    // The director indicator reacts to the configured peer: a listener on loopback turns it green.
    asio::io_context io;
    // Port 0 lets the OS pick a free port; the acceptor listens, so a connect completes in the
    // kernel backlog without any accept call.
    asio::ip::tcp::acceptor director(io, asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
    EtcParamResponse got{};
    // The current block is read first so that only the director link changes.
    ASSERT_EQ(Etc(c, WIRE_ETC_GET_INFO, EtcParamRequest{}, got), 0);
    EtcParamBlock block{};
    ASSERT_EQ(wire::DecodeRecord(got.abyFirst, sizeof(block), block), wire::WIRE_OK);
    ASSERT_EQ(Direct(c, {4, 0x18, 3, 0}, ans), 0);
    EXPECT_EQ(ans[2], DIRECTOR_PENDING);  // no director configured yet
    block.stDirector = EtcDirectorLink{0, 1, 0, 0, (127u << 24) | 1, director.local_endpoint().port()};
    EtcParamRequest set{};
    set.iFirstLength = 248;
    std::memcpy(set.abyFirst, Bytes(block).data(), 248);
    ASSERT_EQ(Etc(c, WIRE_ETC_SET, set, got), 0);
    // Polled with WaitFor because the camera dials the director on its own, after the set is
    // answered.
    EXPECT_TRUE(WaitFor([&] { return Direct(c, {4, 0x18, 3, 0}, ans) == 0 && ans[2] == DIRECTOR_CONNECTED; }));
    director.close();
    block.stDirector.dwIp = (10u << 24) | 1;  // outside the machine: never dialled, shown as failed
    std::memcpy(set.abyFirst, Bytes(block).data(), 248);
    ASSERT_EQ(Etc(c, WIRE_ETC_SET, set, got), 0);
    EXPECT_TRUE(WaitFor([&] { return Direct(c, {4, 0x18, 3, 0}, ans) == 0 && ans[2] == DIRECTOR_FAILED; }));
    // The host console sets the indicator directly; it then reads connected with no listener at
    // all.
    EXPECT_EQ(Host().Execute("set 1 director 2"), "OK");
    ASSERT_EQ(Direct(c, {4, 0x18, 3, 0}, ans), 0);
    EXPECT_EQ(ans[2], DIRECTOR_CONNECTED);

    // A camera without tracking refuses every tracking command at once.
    CWireClient plain;
    ConnectLogin(plain, 2);
    EXPECT_EQ(Direct(plain, {4, 0x11, 3, 0}, ans), wire::RESULT_NOT_SUPPORTED);
    EtcParamResponse resp{};
    // Parameter reads are refused as well, not only direct messages.
    EXPECT_EQ(Etc(plain, WIRE_ETC_GET_INFO, EtcParamRequest{}, resp), wire::RESULT_NOT_SUPPORTED);
}

TEST_F(PtzTrackingTest, OverlayIsCheckedAndReplacedPerLogin)
{
    StartHost(Options(1));
    CWireClient c;
    ConnectLogin(c, 1, 1);
    wire::OsdSet osd;
    // The all-zero second entry is accepted alongside a real rectangle.
    osd.vecEntries.push_back(EtcOsdEntry{1, WIRE_OSD_SHAPE_RECT, 1, 2, {10, 200, 20, 300}});
    osd.vecEntries.push_back(EtcOsdEntry{0, 0, 0, 0, {0, 0, 0, 0}});
    EXPECT_EQ(c.Send(wire::MSG_OSD_SET, osd), 0);
    EXPECT_EQ(c.Send(wire::MSG_OSD_SET, wire::OsdSet{}), 0);  // clears
    // Shape code 3 is refused.
    osd.vecEntries[0].byShape = 3;
    EXPECT_EQ(c.Send(wire::MSG_OSD_SET, osd), wire::RESULT_BAD_REQUEST);
    std::vector<uint8_t> vecTooMany;
    // Built by hand: a 4-byte count of 21 followed by 21 × 12 = 252 zero bytes, refused as a bad
    // request.
    wire::EncodeI32(21, vecTooMany);
    vecTooMany.resize(4 + 21 * 12);
    EXPECT_EQ(c.Request(wire::MSG_OSD_SET, vecTooMany), wire::RESULT_BAD_REQUEST);
    // The empty record arrives every 20 ms after editing: it must stay cheap and harmless.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(c.Send(wire::MSG_OSD_SET, wire::OsdSet{}), 0);
    }
}

}  // namespace
}  // namespace simtest
