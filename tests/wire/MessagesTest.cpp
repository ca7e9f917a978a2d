/*
 * Checks the message table against the rules the wire code keeps. Types must be sorted strictly
 * ascending with unique names, and each entry must be reachable through FindMessage. Every entry
 * needs a request check, and an answer check exactly when it is not a push. A login is needed on
 * all entries except the UDP ones and the four login steps. A list of library calls must cover the
 * table one to one. MayChangeWatchedValues, CheckFramePayload and IsCameraResult are each pinned
 * on chosen types, frame kinds and result codes.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "wire/Messages.h"
#include "wire/Payloads.h"
#include "wire/ResultCodes.h"

namespace {

using namespace wire;

TEST(MessageTable, SortedUniqueAndFoundByType)
{
    size_t n = 0;
    // MessageTable returns the table's first entry and writes the entry count into n.
    const MessageInfo* pTable = MessageTable(&n);
    ASSERT_GT(n, 0u);
    std::set<std::string> setNames;
    for (size_t i = 0; i < n; ++i) {
        const MessageInfo& m = pTable[i];
        // Comparing each type with the one before it proves strictly ascending order, which also
        // means no type appears twice.
        if (i > 0) {
            EXPECT_LT(pTable[i - 1].uType, m.uType) << m.pszName;
        }
        EXPECT_TRUE(setNames.insert(m.pszName).second) << m.pszName;
        // FindMessage must return the address of the table entry itself, so pointer equality holds
        // for each type.
        EXPECT_EQ(FindMessage(m.uType), &m);
        ASSERT_NE(m.pfnCheckRequest, nullptr) << m.pszName;
        // Pushes are never answered; everything else is.
        EXPECT_EQ(m.pfnCheckAnswer == nullptr, m.eDirection == Direction::kPush) << m.pszName;
        // Only the LAN requests and the login steps go without a login.
        const bool bLoginLess = m.eTransport == Transport::kUdp || m.uType == MSG_LOGIN_HELLO ||
                                m.uType == MSG_LOGIN_PROOF || m.uType == MSG_LOGIN_PROOF_ID ||
                                m.uType == MSG_LOGIN_PROOF_WATCH;
        // bNeedsLogin must be the exact inverse of the login-less set above. A new UDP message or
        // login step whose flag disagrees with this set fails here.
        EXPECT_EQ(m.bNeedsLogin, !bLoginLess) << m.pszName;
    }
    // Types 0 and 0xFFFF must not be in the table.
    EXPECT_EQ(FindMessage(0), nullptr);
    EXPECT_EQ(FindMessage(0xFFFF), nullptr);
}

// Every camera call that needs the camera maps onto a message (calls that the library answers from its
// own state, like the logged-in check or the window placement, have none).
TEST(MessageTable, EveryCameraCallHasItsMessage)
{
    // Each pair names a library call or event and the message it uses; a single call may list more
    // than one message, as the login and the upgrade do.
    const std::vector<std::pair<const char*, uint16_t>> calls = {
        {"SDK_LoginCamera (hello)", MSG_LOGIN_HELLO}, {"SDK_LoginCamera (proof)", MSG_LOGIN_PROOF},
        {"SDK_LoginCamera (proof, identity answered)", MSG_LOGIN_PROOF_ID},
        {"SDK_LoginCamera (proof, identity and watched values answered)", MSG_LOGIN_PROOF_WATCH},
        {"a watched value changed", MSG_VALUES_CHANGED},
        {"keep-alive", MSG_KEEPALIVE}, {"SDK_LogoutCamera", MSG_LOGOUT},
        {"SDK_GetCameraID", MSG_GET_CAMERA_ID}, {"SDK_GetCameraType", MSG_GET_CAMERA_TYPE},
        {"SDK_GetCameraName", MSG_GET_CAMERA_NAME}, {"SDK_GetCameraSN", MSG_GET_CAMERA_SN},
        {"SDK_GetCameraType_Ex", MSG_GET_CAMERA_MODEL}, {"SDK_GetDeviceCurrentImageVersion", MSG_GET_FIRMWARE_VERSION},
        {"SDK_GetCameraISPVersionInfo", MSG_GET_ISP_VERSION}, {"SDK_GetCamera_SDCardInfo", MSG_GET_SD_FLAGS},
        {"SDK_GetDeviceCapability", MSG_GET_CAPABILITY}, {"SDK_GetNetwork", MSG_GET_NETWORK},
        {"SDK_GetIPInfo", MSG_GET_IP_INFO}, {"SDK_ConfigSteaming", MSG_CONFIG_STREAM},
        {"SDK_ConfigAudio", MSG_CONFIG_AUDIO}, {"SDK_ConfigPort", MSG_CONFIG_PORT}, {"SDK_ConfigTime", MSG_CONFIG_TIME},
        {"SDK_SetNetwork", MSG_SET_NETWORK}, {"SDK_SetCameraName", MSG_SET_CAMERA_NAME},
        {"SDK_SetCameraPassword", MSG_SET_PASSWORD}, {"SDK_RtmpSettingsGet", MSG_RTMP_GET},
        {"SDK_RtmpSettingsSet", MSG_RTMP_SET}, {"SDK_RtmpSettingsGet_Ex", MSG_RTMP_GET_EX},
        {"SDK_RtmpSettingsSet_Ex", MSG_RTMP_SET_EX}, {"SDK_CtrlRtmpEx", MSG_RTMP_CTRL_EX},
        {"SDK_ConfigPtzNetTransSettings", MSG_CONFIG_PTZ_TRANS}, {"SDK_RebootCamera", MSG_REBOOT},
        {"SDK_CameraLoadFactorySetting", MSG_FACTORY_RESET}, {"SDK_GetSDCardRecordStatus", MSG_SD_RECORD_STATUS},
        {"SDK_SetSDCardRecordFlag", MSG_SD_SET_RECORD_FLAG}, {"SDK_SetSDCard_ClearData", MSG_SD_CLEAR},
        {"SDK_GetCameraSDCardInfo", MSG_SD_CARD_INFO}, {"SDK_GetRecordDays", MSG_RECORD_DAYS},
        {"SDK_GetRecordHours", MSG_RECORD_HOURS}, {"SDK_GetRecordMinutes", MSG_RECORD_MINUTES},
        {"SDK_GetRecordTime", MSG_RECORD_TIME}, {"SDK_StartPlayback", MSG_PLAYBACK_START},
        {"SDK_PausePlayback", MSG_PLAYBACK_PAUSE}, {"SDK_SetPlaybackSpeed", MSG_PLAYBACK_SPEED},
        {"SDK_SeekPlayback", MSG_PLAYBACK_SEEK}, {"SDK_StopPlayback", MSG_PLAYBACK_STOP},
        {"playback callback", MSG_PLAYBACK_FRAME}, {"playback end", MSG_PLAYBACK_END},
        {"SDK_RealPlay", MSG_LIVE_START}, {"SDK_StopRealPlay", MSG_LIVE_STOP},
        {"SDK_SetForceIFrame", MSG_FORCE_KEY_FRAME}, {"SDK_OpenSound", MSG_AUDIO_START},
        {"SDK_CloseSound", MSG_AUDIO_STOP}, {"live video callback", MSG_LIVE_VIDEO_FRAME},
        {"live audio callback", MSG_LIVE_AUDIO_FRAME}, {"SDK_PTZControlEx", MSG_PTZ_CONTROL},
        {"SDK_PTZPresetEx", MSG_PTZ_PRESET}, {"SDK_EtcParamControl", MSG_ETC_CONTROL},
        {"SDK_SetEtcOsdInfo", MSG_OSD_SET}, {"SDK_UpgradeImage (start)", MSG_UPGRADE_START},
        {"SDK_UpgradeImage (data)", MSG_UPGRADE_DATA}, {"upgrade callback", MSG_UPGRADE_PROGRESS},
        {"SDK_SendSearch", MSG_LAN_SEARCH}, {"SDK_GetNetWorkInfo_UnBlock", MSG_LAN_NET_GET},
        {"SDK_SetNetWorkInfo_UnBlock", MSG_LAN_NET_SET}, {"SDK_GetWifi_UnBlock", MSG_LAN_WIFI_GET},
        {"SDK_SetWifi_UnBlock", MSG_LAN_WIFI_SET},
    };
    size_t nTable = 0;
    MessageTable(&nTable);
    std::set<uint16_t> setUsed;
    // Every listed type must be found in the table; the set collects the distinct types for the
    // size check below.
    for (const auto& [pszCall, uType] : calls) {
        EXPECT_NE(FindMessage(uType), nullptr) << pszCall;
        setUsed.insert(uType);
    }
    // Every listed type is already known to be in the table, so a set size equal to the table size
    // means every entry is used by some call. A message added to the table needs a line in the
    // list above, or this fails.
    EXPECT_EQ(setUsed.size(), nTable) << "a message no call uses, or a call without a message";
}

// The requests that can change a watched value, and any type this side does not know, say so; reads,
// steering and the settings of other things (read often) do not.
TEST(MessageTable, OnlyReadsLeaveTheWatchedValuesAlone)
{
    // Reads, the keep-alive, live and playback control, steering, and the stream, time and other
    // settings must not report a possible change to watched values.
    for (const uint16_t uType : std::initializer_list<uint16_t>{MSG_GET_CAMERA_NAME, MSG_GET_NETWORK, MSG_GET_SD_FLAGS, MSG_KEEPALIVE,
                                 MSG_RECORD_DAYS, MSG_LIVE_START, MSG_PLAYBACK_SEEK, MSG_PTZ_CONTROL,
                                 MSG_CONFIG_STREAM, MSG_CONFIG_TIME, MSG_ETC_CONTROL}) {
        // MessageName serves only to label a failing type in the test output.
        EXPECT_FALSE(MayChangeWatchedValues(uType)) << MessageName(uType);
    }
    // Writes that touch a name, network, port or SD state must report a possible change. So must
    // 0x7777, a type not in the table, so an unknown type is treated as changing.
    for (const uint16_t uType : std::initializer_list<uint16_t>{MSG_SET_CAMERA_NAME, MSG_SET_NETWORK, MSG_CONFIG_PORT, MSG_SD_SET_RECORD_FLAG,
                                 MSG_SD_CLEAR, MSG_FACTORY_RESET, MSG_LAN_NET_SET, 0x7777}) {
        EXPECT_TRUE(MayChangeWatchedValues(uType)) << MessageName(uType);
    }
}

TEST(MessageTable, FramePayloadCheckFollowsKindAndResult)
{
    CFrame frame;
    // A MSG_RECORD_HOURS request whose payload is one 4-byte integer passes, so request headers
    // are checked against the request payload.
    frame.stHeader = MakeRequestHeader(MSG_RECORD_HOURS, 3);
    EncodeI32(20210315, frame.vecPayload);
    EXPECT_EQ(CheckFramePayload(frame), WIRE_OK);

    // The answer of the same type is checked against the answer payload.
    frame.stHeader = MakeAnswerHeader(frame.stHeader, RESULT_OK);
    // The same four bytes under an answer header fail with WIRE_ERR_COUNT. Read as the hour
    // answer, the first word is a flag count that is not 24; a default RecordHours encoding then
    // passes.
    EXPECT_EQ(CheckFramePayload(frame), WIRE_ERR_COUNT);
    frame.vecPayload.clear();
    EncodePayload(RecordHours{}, frame.vecPayload);
    EXPECT_EQ(CheckFramePayload(frame), WIRE_OK);

    // A refusal carries nothing that is read.
    frame.stHeader.iResult = RESULT_NO_SD_CARD;
    frame.vecPayload = {1, 2, 3};
    EXPECT_EQ(CheckFramePayload(frame), WIRE_OK);

    // Kinds must match the table: a request type sent as push, a push type sent as answer.
    frame.stHeader = MakePushHeader(MSG_RECORD_HOURS);
    EXPECT_EQ(CheckFramePayload(frame), WIRE_ERR_VALUE);
    frame.stHeader = MakeAnswerHeader(MakeRequestHeader(MSG_LIVE_VIDEO_FRAME, 1), RESULT_OK);
    EXPECT_EQ(CheckFramePayload(frame), WIRE_ERR_VALUE);
    // A keep-alive request carries no payload, so a single byte is refused as too long.
    frame.stHeader = MakeRequestHeader(MSG_KEEPALIVE, 4);
    frame.vecPayload = {0};
    EXPECT_EQ(CheckFramePayload(frame), WIRE_ERR_LONG);
}

TEST(ResultCodes, LibraryOnlyCodesNeverComeFromTheCamera)
{
    // -24 is a camera result and -25 is not, so the camera range ends at -24. Positive codes, and
    // the connection, timeout and broken-connection codes, are never camera results.
    EXPECT_TRUE(IsCameraResult(RESULT_OK));
    EXPECT_TRUE(IsCameraResult(RESULT_WRONG_ACCOUNT));
    EXPECT_TRUE(IsCameraResult(-24));
    EXPECT_FALSE(IsCameraResult(-25));
    EXPECT_FALSE(IsCameraResult(RESULT_CONNECT_FAILED));
    EXPECT_FALSE(IsCameraResult(RESULT_TIMEOUT));
    EXPECT_FALSE(IsCameraResult(RESULT_CONN_BROKEN));
    EXPECT_FALSE(IsCameraResult(1));
    // ResultText maps a code to fixed text; -20 must read "refused".
    EXPECT_STREQ(ResultText(-20), "refused");
}

}  // namespace
