#pragma once
#include <cstddef>
#include <cstdint>

// Message types of the camera protocol. Every camera call of the camera library maps onto one request
// type (answered with the same type and FRAME_FLAG_ANSWER) or onto pushes the camera sends by itself.
// docs/protocol.md has the table with the payloads; wire/Payloads.h has their codecs.
// Numbers are fixed once published: new messages get new numbers, old ones are never renumbered.
namespace wire {

enum MessageType : uint16_t {
    // Session (TCP)
    MSG_LOGIN_HELLO = 0x0001,        // user, channel -> server nonce
    MSG_LOGIN_PROOF = 0x0002,        // HMAC proof -> login accepted (keep-alive period)
    MSG_KEEPALIVE = 0x0003,
    MSG_LOGOUT = 0x0004,
    MSG_LOGIN_PROOF_ID = 0x0005,     // HMAC proof -> login accepted and the camera's fixed identity
    MSG_LOGIN_PROOF_WATCH = 0x0006,  // as LOGIN_PROOF_ID, plus the watched values; their changes are pushed

    // Identity and login-time reads
    MSG_GET_CAMERA_ID = 0x0101,
    MSG_GET_CAMERA_TYPE = 0x0102,
    MSG_GET_CAMERA_NAME = 0x0103,
    MSG_GET_CAMERA_SN = 0x0104,
    MSG_GET_CAMERA_MODEL = 0x0105,
    MSG_GET_FIRMWARE_VERSION = 0x0106,
    MSG_GET_ISP_VERSION = 0x0107,
    MSG_GET_SD_FLAGS = 0x0108,
    MSG_GET_CAPABILITY = 0x0109,
    MSG_GET_NETWORK = 0x010A,
    MSG_GET_IP_INFO = 0x010B,
    MSG_VALUES_CHANGED = 0x010C,     // push: watched values changed (LOGIN_PROOF_WATCH logins only)

    // Configuration
    MSG_CONFIG_STREAM = 0x0201,
    MSG_CONFIG_AUDIO = 0x0202,
    MSG_CONFIG_PORT = 0x0203,
    MSG_CONFIG_TIME = 0x0204,
    MSG_SET_NETWORK = 0x0205,
    MSG_SET_CAMERA_NAME = 0x0206,
    MSG_SET_PASSWORD = 0x0207,
    MSG_RTMP_GET = 0x0208,
    MSG_RTMP_SET = 0x0209,
    MSG_RTMP_GET_EX = 0x020A,
    MSG_RTMP_SET_EX = 0x020B,
    MSG_RTMP_CTRL_EX = 0x020C,
    MSG_CONFIG_PTZ_TRANS = 0x020D,
    MSG_REBOOT = 0x020E,
    MSG_FACTORY_RESET = 0x020F,

    // SD card and recording index
    MSG_SD_RECORD_STATUS = 0x0301,
    MSG_SD_SET_RECORD_FLAG = 0x0302,
    MSG_SD_CLEAR = 0x0303,
    MSG_SD_CARD_INFO = 0x0304,
    MSG_RECORD_DAYS = 0x0305,
    MSG_RECORD_HOURS = 0x0306,
    MSG_RECORD_MINUTES = 0x0307,
    MSG_RECORD_TIME = 0x0308,

    // Playback and download (a download is a playback at speed code 2)
    MSG_PLAYBACK_START = 0x0401,
    MSG_PLAYBACK_PAUSE = 0x0402,
    MSG_PLAYBACK_SPEED = 0x0403,
    MSG_PLAYBACK_SEEK = 0x0404,
    MSG_PLAYBACK_STOP = 0x0405,
    MSG_PLAYBACK_FRAME = 0x0406,     // push
    MSG_PLAYBACK_END = 0x0407,       // push, exactly once per playback

    // Live stream
    MSG_LIVE_START = 0x0501,
    MSG_LIVE_STOP = 0x0502,
    MSG_FORCE_KEY_FRAME = 0x0503,
    MSG_AUDIO_START = 0x0504,
    MSG_AUDIO_STOP = 0x0505,
    MSG_LIVE_VIDEO_FRAME = 0x0506,   // push
    MSG_LIVE_AUDIO_FRAME = 0x0507,   // push

    // PTZ
    MSG_PTZ_CONTROL = 0x0601,
    MSG_PTZ_PRESET = 0x0602,

    // Tracking and overlay
    MSG_ETC_CONTROL = 0x0701,
    MSG_OSD_SET = 0x0702,

    // Firmware upgrade
    MSG_UPGRADE_START = 0x0801,
    MSG_UPGRADE_DATA = 0x0802,
    MSG_UPGRADE_PROGRESS = 0x0803,   // push

    // Login-less LAN requests (UDP)
    MSG_LAN_SEARCH = 0x0901,
    MSG_LAN_NET_GET = 0x0902,
    MSG_LAN_NET_SET = 0x0903,
    MSG_LAN_WIFI_GET = 0x0904,
    MSG_LAN_WIFI_SET = 0x0905,
};

enum class Transport : uint8_t { kTcp, kUdp };

enum class Direction : uint8_t {
    kRequest,  // client -> camera, answered by the camera with the same type
    kPush,     // camera -> client, not answered
};

// Payload checks: WIRE_OK when the bytes decode as this message's payload, else the WireResult.
using PayloadCheck = int (*)(const uint8_t* pData, size_t nSize);

struct MessageInfo {
    uint16_t uType;
    const char* pszName;
    Transport eTransport;
    Direction eDirection;
    bool bNeedsLogin;
    PayloadCheck pfnCheckRequest;  // request payload, or the push payload
    PayloadCheck pfnCheckAnswer;   // answer payload; null for pushes
};

// The entry of a type, or null for a type this side does not know (answer it with
// RESULT_UNKNOWN_TYPE, never drop the connection for it).
const MessageInfo* FindMessage(uint16_t uType);
// "LOGIN_HELLO", ... or "UNKNOWN".
const char* MessageName(uint16_t uType);
// True for the requests that can change a watched value (the name, the SD flags, the network record;
// wire/Payloads.h): their writes, the login port, reboot, factory reset, the SD card's record flag and
// clearing, the firmware upgrade, the LAN network and Wi-Fi writes, and any type this side does not
// know. False for every other known request: reads, streams, playback, PTZ, and the settings of other
// things, which a client reads often (a read of those must not make every login ask again).
bool MayChangeWatchedValues(uint16_t uType);
// The whole table, in type order.
const MessageInfo* MessageTable(size_t* pnCount);

}  // namespace wire
