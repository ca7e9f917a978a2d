/*
 * Describes every message type the protocol knows: its transport, whether it is a request with an
 * answer or a push, whether a login must come first, and the functions that check its request and
 * answer payloads. FindMessage looks a type up in the sorted table, and MessageName gives its name
 * for logs. MayChangeWatchedValues tells which requests can alter values a client watches, and
 * MessageTable hands out the whole table for walking.
 */
#include "wire/Messages.h"

#include <algorithm>
#include <iterator>

#include "PayloadChecks.h"

namespace wire {

namespace {

// Short aliases keep each table row on one line.
constexpr Transport T = Transport::kTcp;
constexpr Transport U = Transport::kUdp;
constexpr Direction REQ = Direction::kRequest;
constexpr Direction PUSH = Direction::kPush;

// A row's values in order: type number, name, transport, direction, login needed, request check,
// answer check. #type turns the bare name into the text MessageName returns, so MSG_LOGIN_HELLO is
// named "LOGIN_HELLO". Pushes have no answer, so their answer check is nullptr. In the table, only
// the login steps and the UDP LAN_* messages need no login.
#define WIRE_MSG(type, tr, dir, login, req, ans) {MSG_##type, #type, tr, dir, login, req, ans}

// In type order (FindMessage searches it by halves).
const MessageInfo kTable[] = {
    WIRE_MSG(LOGIN_HELLO, T, REQ, false, CheckLoginHello, CheckLoginChallenge),
    WIRE_MSG(LOGIN_PROOF, T, REQ, false, CheckLoginProof, CheckLoginAccepted),
    WIRE_MSG(KEEPALIVE, T, REQ, true, CheckEmpty, CheckEmpty),
    WIRE_MSG(LOGOUT, T, REQ, true, CheckEmpty, CheckEmpty),
    WIRE_MSG(LOGIN_PROOF_ID, T, REQ, false, CheckLoginProof, CheckLoginAcceptedIdentity),
    WIRE_MSG(LOGIN_PROOF_WATCH, T, REQ, false, CheckLoginProof, CheckLoginAcceptedWatch),

    WIRE_MSG(GET_CAMERA_ID, T, REQ, true, CheckEmpty, CheckI32),
    WIRE_MSG(GET_CAMERA_TYPE, T, REQ, true, CheckEmpty, CheckI32),
    WIRE_MSG(GET_CAMERA_NAME, T, REQ, true, CheckEmpty, CheckNameText),
    WIRE_MSG(GET_CAMERA_SN, T, REQ, true, CheckEmpty, CheckIdentityText),
    WIRE_MSG(GET_CAMERA_MODEL, T, REQ, true, CheckEmpty, CheckIdentityText),
    WIRE_MSG(GET_FIRMWARE_VERSION, T, REQ, true, CheckEmpty, CheckIdentityText),
    WIRE_MSG(GET_ISP_VERSION, T, REQ, true, CheckEmpty, CheckIdentityText),
    WIRE_MSG(GET_SD_FLAGS, T, REQ, true, CheckEmpty, CheckRecord<SdCardFlags>),
    WIRE_MSG(GET_CAPABILITY, T, REQ, true, CheckRecord<CapabilityRequest>, CheckCapabilityText),
    WIRE_MSG(GET_NETWORK, T, REQ, true, CheckEmpty, CheckRecord<NetworkSettings>),
    WIRE_MSG(GET_IP_INFO, T, REQ, true, CheckI32, CheckRecord<IpInfo>),
    WIRE_MSG(VALUES_CHANGED, T, PUSH, true, CheckValuesChanged, nullptr),

    WIRE_MSG(CONFIG_STREAM, T, REQ, true, CheckRecord<StreamConfigRequest>, CheckRecord<StreamSettings>),
    WIRE_MSG(CONFIG_AUDIO, T, REQ, true, CheckRecord<AudioSettings>, CheckRecord<AudioSettings>),
    WIRE_MSG(CONFIG_PORT, T, REQ, true, CheckRecord<PortSettings>, CheckRecord<PortSettings>),
    WIRE_MSG(CONFIG_TIME, T, REQ, true, CheckRecord<TimeSettings>, CheckRecord<TimeSettings>),
    WIRE_MSG(SET_NETWORK, T, REQ, true, CheckRecord<NetworkSettings>, CheckEmpty),
    WIRE_MSG(SET_CAMERA_NAME, T, REQ, true, CheckRecord<DeviceName>, CheckEmpty),
    WIRE_MSG(SET_PASSWORD, T, REQ, true, CheckPasswordChange, CheckEmpty),
    WIRE_MSG(RTMP_GET, T, REQ, true, CheckEmpty, CheckRecord<RtmpSettings>),
    WIRE_MSG(RTMP_SET, T, REQ, true, CheckRecord<RtmpSettings>, CheckEmpty),
    WIRE_MSG(RTMP_GET_EX, T, REQ, true, CheckEmpty, CheckRecord<RtmpSettings>),
    WIRE_MSG(RTMP_SET_EX, T, REQ, true, CheckRecord<RtmpSettings>, CheckEmpty),
    WIRE_MSG(RTMP_CTRL_EX, T, REQ, true, CheckRecord<RtmpExSettings>, CheckRecord<RtmpExSettings>),
    WIRE_MSG(CONFIG_PTZ_TRANS, T, REQ, true, CheckRecord<PtzTransSettings>, CheckRecord<PtzTransSettings>),
    WIRE_MSG(REBOOT, T, REQ, true, CheckEmpty, CheckEmpty),
    WIRE_MSG(FACTORY_RESET, T, REQ, true, CheckEmpty, CheckEmpty),

    WIRE_MSG(SD_RECORD_STATUS, T, REQ, true, CheckEmpty, CheckRecord<SdRecordStatus>),
    WIRE_MSG(SD_SET_RECORD_FLAG, T, REQ, true, CheckU8, CheckEmpty),
    WIRE_MSG(SD_CLEAR, T, REQ, true, CheckEmpty, CheckEmpty),
    WIRE_MSG(SD_CARD_INFO, T, REQ, true, CheckEmpty, CheckRecord<SdCardInfo>),
    WIRE_MSG(RECORD_DAYS, T, REQ, true, CheckRecordDaysRequest, CheckRecordDays),
    WIRE_MSG(RECORD_HOURS, T, REQ, true, CheckI32, CheckRecordHours),
    WIRE_MSG(RECORD_MINUTES, T, REQ, true, CheckRecordMinutesRequest, CheckRecordMinutes),
    WIRE_MSG(RECORD_TIME, T, REQ, true, CheckEmpty, CheckRecordTime),

    WIRE_MSG(PLAYBACK_START, T, REQ, true, CheckRecord<PlaybackRange>, CheckStreamStarted),
    WIRE_MSG(PLAYBACK_PAUSE, T, REQ, true, CheckU8, CheckEmpty),
    WIRE_MSG(PLAYBACK_SPEED, T, REQ, true, CheckI32, CheckEmpty),
    WIRE_MSG(PLAYBACK_SEEK, T, REQ, true, CheckRecord<PlaybackTime>, CheckEmpty),
    WIRE_MSG(PLAYBACK_STOP, T, REQ, true, CheckEmpty, CheckEmpty),
    WIRE_MSG(PLAYBACK_FRAME, T, PUSH, true, CheckMediaFrame, nullptr),
    WIRE_MSG(PLAYBACK_END, T, PUSH, true, CheckPlaybackEnd, nullptr),

    WIRE_MSG(LIVE_START, T, REQ, true, CheckI32, CheckStreamStarted),
    WIRE_MSG(LIVE_STOP, T, REQ, true, CheckEmpty, CheckEmpty),
    WIRE_MSG(FORCE_KEY_FRAME, T, REQ, true, CheckEmpty, CheckEmpty),
    WIRE_MSG(AUDIO_START, T, REQ, true, CheckEmpty, CheckEmpty),
    WIRE_MSG(AUDIO_STOP, T, REQ, true, CheckEmpty, CheckEmpty),
    WIRE_MSG(LIVE_VIDEO_FRAME, T, PUSH, true, CheckMediaFrame, nullptr),
    WIRE_MSG(LIVE_AUDIO_FRAME, T, PUSH, true, CheckMediaFrame, nullptr),

    WIRE_MSG(PTZ_CONTROL, T, REQ, true, CheckRecord<PtzControlRequest>, CheckEmpty),
    WIRE_MSG(PTZ_PRESET, T, REQ, true, CheckRecord<PtzPresetRequest>, CheckEmpty),

    WIRE_MSG(ETC_CONTROL, T, REQ, true, CheckEtcControl, CheckEtcResponse),
    WIRE_MSG(OSD_SET, T, REQ, true, CheckOsdSet, CheckEmpty),

    WIRE_MSG(UPGRADE_START, T, REQ, true, CheckRecord<FirmwareImageHeader>, CheckUpgradeAccepted),
    WIRE_MSG(UPGRADE_DATA, T, REQ, true, CheckUpgradeData, CheckEmpty),
    WIRE_MSG(UPGRADE_PROGRESS, T, PUSH, true, CheckRecord<UpgradeProgress>, nullptr),

    WIRE_MSG(LAN_SEARCH, U, REQ, false, CheckEmpty, CheckRecord<LanSearchResult>),
    WIRE_MSG(LAN_NET_GET, U, REQ, false, CheckRecord<LanNetworkInfo>, CheckRecord<LanNetworkInfo>),
    WIRE_MSG(LAN_NET_SET, U, REQ, false, CheckRecord<LanNetworkInfo>, CheckEmpty),
    WIRE_MSG(LAN_WIFI_GET, U, REQ, false, CheckRecord<LanKey>, CheckWifiReply),
    WIRE_MSG(LAN_WIFI_SET, U, REQ, false, CheckRecord<WifiSettingsRequest>, CheckEmpty),
};

#undef WIRE_MSG

}  // namespace

const MessageInfo* FindMessage(uint16_t uType)
{
    const auto* pEnd = std::end(kTable);
    // std::lower_bound needs kTable in ascending type order. A row placed out of order makes
    // lookups near it miss silently, with no error at build or run time.
    const auto* p = std::lower_bound(std::begin(kTable), pEnd, uType,
                                     [](const MessageInfo& m, uint16_t u) { return m.uType < u; });
    // lower_bound stops at the first row not below uType, so the equality test tells a hit from
    // the next type up. If types 5 and 7 exist, 6 lands on row 7 and gives nullptr, as does any
    // type above the last row.
    return (p != pEnd && p->uType == uType) ? p : nullptr;
}

const char* MessageName(uint16_t uType)
{
    const MessageInfo* p = FindMessage(uType);
    // Unknown types get a fixed name, never null, so the result can go straight into a log line.
    return p ? p->pszName : "UNKNOWN";
}

// True for requests that can change the camera's name, network or LAN settings, ports, SD
// recording or card contents, firmware or Wi-Fi, or that restart or reset it. Anything that alters
// identity, reachability or storage is in the list.
bool MayChangeWatchedValues(uint16_t uType)
{
    switch (uType) {
    case MSG_SET_CAMERA_NAME:
    case MSG_SET_NETWORK:
    case MSG_CONFIG_PORT:
    case MSG_REBOOT:
    case MSG_FACTORY_RESET:
    case MSG_SD_SET_RECORD_FLAG:
    case MSG_SD_CLEAR:
    case MSG_UPGRADE_START:
    case MSG_UPGRADE_DATA:
    case MSG_LAN_NET_SET:
    case MSG_LAN_WIFI_SET:
        // Both upgrade steps count, since either may end in new firmware and a reboot.
        return true;
    default:
        // The settings that read or write other things (streams, audio, clock, RTMP, PTZ transport,
        // tracking, overlays) leave them alone; a type this side does not know may do anything.
        return FindMessage(uType) == nullptr;
    }
}

const MessageInfo* MessageTable(size_t* pnCount)
{
    // The count is optional; a null pnCount only skips it, and the table is still returned.
    if (pnCount) {
        *pnCount = std::size(kTable);
    }
    // The table is static and lives as long as the program, so the returned pointer never dangles.
    return kTable;
}

}  // namespace wire
