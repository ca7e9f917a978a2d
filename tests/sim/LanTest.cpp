// LAN search answers and the login-less network and Wi-Fi settings keyed by serial number.
#include <cstring>

#include "SimFixture.h"
#include "model/CameraState.h"
#include "wire/Messages.h"
#include "wire/RecordCodec.h"
#include "wire/ResultCodes.h"
#include "wire/Text.h"

namespace simtest {
namespace {

using namespace camsim;

// Encodes a record as it is sent on the wire, so ToAll calls stay short.
template <class R>
std::vector<uint8_t> Bytes(const R& rec)
{
    return wire::EncodeRecord(rec);
}

class LanTest : public CSimTest {
protected:
    std::vector<LanSearchResult> Search(int i, int iWaitMs = 300)
    {
        // One LAN search is sent to the camera's LAN port, and every datagram received within
        // iWaitMs is decoded.
        const CCameraStatus st = Status(i);
        std::vector<LanSearchResult> vec;
        for (const wire::CFrame& f : LanExchange(st.strIp, st.uLanPort, wire::MSG_LAN_SEARCH, {}, iWaitMs)) {
            LanSearchResult r{};
            // Each answer must be an answer frame carrying request id 77. A failed decode is
            // reported, but the zeroed record is still added.
            EXPECT_TRUE(f.stHeader.IsAnswer());
            EXPECT_EQ(f.stHeader.uRequestId, 77u);
            EXPECT_EQ(wire::DecodeRecord(f.vecPayload, r), wire::WIRE_OK);
            vec.push_back(r);
        }
        return vec;
    }
    // Sends a keyed request to every camera; returns the answers with the index of the camera.
    std::vector<std::pair<int, wire::CFrame>> ToAll(uint16_t uType, const std::vector<uint8_t>& vecPayload)
    {
        // Keyed requests go to every camera in turn, indexes 1 to CameraCount, with 200 ms per
        // camera. Only the camera whose serial matches should answer, so tests expect a single
        // pair and check its index.
        std::vector<std::pair<int, wire::CFrame>> vec;
        for (int i = 1; i <= static_cast<int>(Host().CameraCount()); ++i) {
            const CCameraStatus st = Status(i);
            for (wire::CFrame& f : LanExchange(st.strIp, st.uLanPort, uType, vecPayload, 200)) {
                vec.emplace_back(i, std::move(f));
            }
        }
        return vec;
    }
};

TEST_F(LanTest, EveryCameraAnswersTheSearchWithItsIdentity)
{
    StartHost(Options(3, {"QRA", "QRP", "QRZ"}));
    for (int i = 1; i <= 3; ++i) {
        const CCameraStatus st = Status(i);
        const std::vector<LanSearchResult> vec = Search(i);
        // Exactly one answer per camera when no duplicate fault is set.
        ASSERT_EQ(vec.size(), 1u) << i;
        const LanSearchResult& r = vec.front();
        EXPECT_EQ(static_cast<uint32_t>(r.iCameraId), st.uCameraId);
        EXPECT_EQ(wire::ReadText(r.szSerial), st.strSerial);
        EXPECT_EQ(wire::ReadText(r.szName), st.strName);
        EXPECT_EQ(r.iNameEncoding, WIRE_NAME_ENCODING_UTF8);
        EXPECT_EQ(wire::ReadText(r.szIp), st.strIp);
        EXPECT_EQ(r.wPort, st.uPort);
        EXPECT_EQ(wire::ReadText(r.szModel), st.strModel);
        EXPECT_EQ(wire::ReadText(r.szVersion), st.strFirmware);
        EXPECT_EQ(r.byHasSdCard, 1);
        // Camera 2 is expected to report no Wi-Fi, and the others to report Wi-Fi.
        EXPECT_EQ(r.byHasWifi, i != 2 ? 1 : 0);
        char szMac[24];
        // Formats the six MAC bytes as upper-case colon-separated hex, 17 characters, to compare
        // with the status text.
        std::snprintf(szMac, sizeof(szMac), "%02X:%02X:%02X:%02X:%02X:%02X", r.abyMac[0], r.abyMac[1], r.abyMac[2],
                      r.abyMac[3], r.abyMac[4], r.abyMac[5]);
        EXPECT_EQ(szMac, st.strMac);
    }
    EXPECT_NE(Status(1).strMac, Status(2).strMac);
    EXPECT_NE(Status(1).uCameraId, Status(2).uCameraId);
}

TEST_F(LanTest, DuplicateAnswersAndZeroMacFaults)
{
    StartHost(Options(2));
    // "lan-duplicate" makes camera 1 answer twice, and "zero-mac all" clears the MAC of every
    // camera.
    EXPECT_EQ(Host().Execute("lan-duplicate 1 on"), "OK");
    EXPECT_EQ(Host().Execute("zero-mac all on"), "OK");
    const std::vector<LanSearchResult> vec = Search(1);
    ASSERT_EQ(vec.size(), 2u);
    // The two answers are identical byte for byte, not just in their fields.
    EXPECT_EQ(std::memcmp(&vec[0], &vec[1], sizeof(LanSearchResult)), 0);
    const uint8_t abyZero[6] = {};
    EXPECT_EQ(std::memcmp(vec[0].abyMac, abyZero, 6), 0);
    const std::vector<LanSearchResult> vec2 = Search(2);
    ASSERT_EQ(vec2.size(), 1u);
    EXPECT_EQ(std::memcmp(vec2[0].abyMac, abyZero, 6), 0);
    // With both MACs zero, the camera identifier still tells the cameras apart.
    EXPECT_NE(vec2[0].iCameraId, vec[0].iCameraId);  // told apart by their identifiers
    EXPECT_EQ(Host().Execute("lan-duplicate 1 off"), "OK");
    EXPECT_EQ(Search(1).size(), 1u);
}

TEST_F(LanTest, BadDatagramsAreIgnoredOrAnsweredWithAnError)
{
    StartHost(Options(1));
    const CCameraStatus st = Status(1);
    // A datagram that is not a frame gets no answer at all.
    EXPECT_TRUE(LanExchangeRaw(st.strIp, st.uLanPort, {'h', 'e', 'l', 'l', 'o'}, 200).empty());
    std::vector<uint8_t> vecTwo;
    wire::EncodeFrame(wire::MakeRequestHeader(wire::MSG_LAN_SEARCH, 1), nullptr, 0, vecTwo);
    vecTwo.insert(vecTwo.end(), vecTwo.begin(), vecTwo.end());  // two frames in one datagram
    EXPECT_TRUE(LanExchangeRaw(st.strIp, st.uLanPort, vecTwo, 200).empty());
    // An unknown type gets RESULT_UNKNOWN_TYPE, and a known type that is not served over LAN gets
    // RESULT_BAD_REQUEST.
    auto answers = LanExchange(st.strIp, st.uLanPort, 0x0999, {});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].stHeader.iResult, wire::RESULT_UNKNOWN_TYPE);
    answers = LanExchange(st.strIp, st.uLanPort, wire::MSG_GET_CAMERA_ID, {});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].stHeader.iResult, wire::RESULT_BAD_REQUEST);
    // A net-settings request made of 100 zero bytes is answered with RESULT_BAD_REQUEST, not
    // ignored.
    answers = LanExchange(st.strIp, st.uLanPort, wire::MSG_LAN_NET_GET, std::vector<uint8_t>(100));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].stHeader.iResult, wire::RESULT_BAD_REQUEST);
    // After all the bad input, the search still works.
    EXPECT_EQ(Search(1).size(), 1u);
}

TEST_F(LanTest, NetworkSettingsAnswerOnlyForTheirSerialAndMoveTheCamera)
{
    StartHost(Options(3));
    const CCameraStatus st = Status(2);
    LanNetworkInfo key{};
    // The serial is written at full field width. Only camera 2 matches it, so only index 2
    // answers.
    wire::WriteText(key.szSerial, sizeof(key.szSerial), st.strSerial, wire::TextFit::kFullWidth);
    auto answers = ToAll(wire::MSG_LAN_NET_GET, Bytes(key));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, 2);
    LanNetworkInfo info{};
    ASSERT_EQ(wire::DecodeRecord(answers[0].second.vecPayload, info), wire::WIRE_OK);
    EXPECT_EQ(info.iConnType, 2);
    EXPECT_EQ(info.byStatic, 1);
    EXPECT_EQ(FormatIpv4(info.dwIp), st.strIp);
    EXPECT_EQ(FormatIpv4(info.dwMask), "255.0.0.0");

    // A static address moves the camera; only the addressed one acts.
    const std::string strNew = m_strBase + "77";
    LanNetworkInfo set = info;
    ParseIpv4(strNew, set.dwIp);
    set.dwDns2 = 0;
    answers = ToAll(wire::MSG_LAN_NET_SET, Bytes(set));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].second.stHeader.iResult, 0);
    // The move happens in the background. The test waits for the new address and a nonzero LAN
    // port before logging in there.
    ASSERT_TRUE(WaitFor([&] { return Status(2).strIp == strNew && Status(2).uLanPort != 0; }));
    CWireClient c;
    ConnectLogin(c, 2);
    EXPECT_EQ(Status(1).strIp, m_strBase + "2");
    EXPECT_EQ(Status(3).strIp, m_strBase + "4");

    // Another camera's address is refused.
    ParseIpv4(Status(1).strIp, set.dwIp);
    answers = ToAll(wire::MSG_LAN_NET_SET, Bytes(set));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].second.stHeader.iResult, wire::RESULT_BUSY);

    // DHCP: the kind changes, the camera stays.
    set.iConnType = 1;
    set.byStatic = 0;
    answers = ToAll(wire::MSG_LAN_NET_SET, Bytes(set));
    ASSERT_EQ(answers.size(), 1u);
    answers = ToAll(wire::MSG_LAN_NET_GET, Bytes(key));
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(wire::DecodeRecord(answers[0].second.vecPayload, info), wire::WIRE_OK);
    EXPECT_EQ(info.iConnType, 1);
    EXPECT_EQ(FormatIpv4(info.dwIp), strNew);
}

TEST_F(LanTest, WifiSettingsAndTheEnableSwitch)
{
    StartHost(Options(2, {"QRA", "QRB"}));
    // Sets 60 access points, and the reply grows with them: 396 + 60 × 48 = 3276 bytes.
    EXPECT_EQ(Host().Execute("set 1 wifi-aps 60"), "OK");
    const CCameraStatus st = Status(1);
    LanKey key{};
    wire::WriteText(key.szSerial, sizeof(key.szSerial), st.strSerial, wire::TextFit::kFullWidth);
    auto get = [&]() {
        auto answers = ToAll(wire::MSG_LAN_WIFI_GET, Bytes(key));
        EXPECT_EQ(answers.size(), 1u);
        WifiReply reply{};
        if (!answers.empty()) {
            EXPECT_EQ(answers[0].first, 1);
            const auto& p = answers[0].second.vecPayload;
            EXPECT_EQ(wire::DecodePayload(p.data(), p.size(), reply), wire::WIRE_OK);
        }
        return reply;
    };
    WifiReply r = get();
    EXPECT_EQ(r.dwApCount, 60u);
    EXPECT_EQ(r.dwLength, 396u + 60u * 48u);
    EXPECT_EQ(wire::ReadText(r.szSerial), st.strSerial);
    EXPECT_EQ(r.stWifi.byEnable, 0);
    EXPECT_EQ(r.stWifi.wRadio228, 2347);

    // Join network "Room-07" with DHCP.
    WifiSettingsRequest join{};
    // Reuses the 20-byte key serial, so the same camera is addressed.
    std::memcpy(join.szSerial, key.szSerial, 20);
    join.byDhcp = 1;
    join.stAddress = WifiAddressBlock{1, 1, 1, 0, 0, 0, 0, 0, 0};
    join.stWifi = r.stWifi;
    join.stWifi.byOne = 1;
    join.stWifi.byEnable = 1;
    // The SSID is given as a length plus bytes, copied without a terminator.
    join.stWifi.bySsidLength = 7;
    std::memcpy(join.stWifi.szSsid, "Room-07", 7);
    wire::WriteText(join.stWifi.szKey, "classroom-key");
    auto answers = ToAll(wire::MSG_LAN_WIFI_SET, Bytes(join));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].second.stHeader.iResult, 0);
    r = get();
    EXPECT_EQ(r.stWifi.byEnable, 1);
    EXPECT_EQ(std::string(r.szSsid), "Room-07");
    EXPECT_EQ(r.byLinkSpeed, 27);
    EXPECT_EQ(r.stAddress.byDhcp, 1);

    // The enable box alone switches off and keeps the network.
    WifiSettingsRequest off{};
    std::memcpy(off.szSerial, key.szSerial, 20);
    off.stWifi.byOne = 1;
    off.stWifi.byEnable = 0;
    ASSERT_EQ(ToAll(wire::MSG_LAN_WIFI_SET, Bytes(off)).size(), 1u);
    r = get();
    EXPECT_EQ(r.stWifi.byEnable, 0);
    off.stWifi.byEnable = 1;
    ASSERT_EQ(ToAll(wire::MSG_LAN_WIFI_SET, Bytes(off)).size(), 1u);
    r = get();
    EXPECT_EQ(r.stWifi.byEnable, 1);
    // The SSID inside stWifi is read by its length, not as a terminated string.
    EXPECT_EQ(std::string(r.stWifi.szSsid, r.stWifi.bySsidLength), "Room-07");

    // A camera without Wi-Fi refuses the settings.
    std::memset(join.szSerial, 0, 20);
    const std::string strSerial2 = Status(2).strSerial;
    std::memcpy(join.szSerial, strSerial2.data(), strSerial2.size());
    answers = ToAll(wire::MSG_LAN_WIFI_SET, Bytes(join));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, 2);
    // Camera 2 has no Wi-Fi, so it answers, alone, with RESULT_NOT_SUPPORTED.
    EXPECT_EQ(answers[0].second.stHeader.iResult, wire::RESULT_NOT_SUPPORTED);
}

}  // namespace
}  // namespace simtest
