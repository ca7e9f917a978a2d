#pragma once
// CameraInfo: the record of one managed camera, 464 bytes, little-endian, the same bytes in memory
// and in CameraList.dat. Text fields are byte strings in the system multibyte code page (the name
// may be UTF-8, see iNameEncoding) that may fill their whole width without a NUL: read them only
// through CameraText / the Get* helpers below, write them only through SetCameraText.
//
// Threads: the text fields are written by the sessions after a login (monitor or UI thread) and by
// the add paths and the rename / network-change handlers. All of those writes, and every reader
// that needs a consistent copy from another thread, go under CameraRecordMutex().

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

struct CameraInfo {
    uint32_t dwDeviceLink;          // 0: never holds a pointer; ignored when read (link: Device)
    int32_t lCameraID;              // 4: the camera's own id (LAN search), 0 when added by address
    int32_t lAppCamID;              // 8: app camera id, the key of the record
    uint8_t bySearchByte;           // 12: copied from the search result, not interpreted
    uint8_t byHasSDCard;            // 13: 1 when the camera has an SD card
    uint8_t bySDRecording;          // 14: 1 when SD recording is on
    uint8_t byReserved15;           // 15
    int32_t iNameEncoding;          // 16: 2 = the name is UTF-8
    uint16_t wPort;                 // 20: camera port, 3478 when not given
    char szSerial[20];              // 22: serial number
    uint8_t abyReserved42[12];      // 42: 0 (the login's 32-byte serial may spill into it)
    char szName[40];                // 54: device name, no NUL when all 40 bytes are used
    char szIp[16];                  // 94: dotted IPv4 text
    uint8_t abyReserved110[256];    // 110
    char szUser[16];                // 366: login user (may be 16 bytes without NUL)
    char szPassword[16];            // 382: login password (may be 16 bytes without NUL)
    char szModel[32];               // 398: model text
    char szVersion[32];             // 430: firmware version
    uint8_t abyReserved462[2];      // 462
};

static_assert(sizeof(CameraInfo) == 464, "CameraInfo is 464 bytes");
static_assert(offsetof(CameraInfo, dwDeviceLink) == 0);
static_assert(offsetof(CameraInfo, lCameraID) == 4);
static_assert(offsetof(CameraInfo, lAppCamID) == 8);
static_assert(offsetof(CameraInfo, bySearchByte) == 12);
static_assert(offsetof(CameraInfo, byHasSDCard) == 13);
static_assert(offsetof(CameraInfo, bySDRecording) == 14);
static_assert(offsetof(CameraInfo, byReserved15) == 15);
static_assert(offsetof(CameraInfo, iNameEncoding) == 16);
static_assert(offsetof(CameraInfo, wPort) == 20);
static_assert(offsetof(CameraInfo, szSerial) == 22);
static_assert(offsetof(CameraInfo, abyReserved42) == 42);
static_assert(offsetof(CameraInfo, szName) == 54);
static_assert(offsetof(CameraInfo, szIp) == 94);
static_assert(offsetof(CameraInfo, abyReserved110) == 110);
static_assert(offsetof(CameraInfo, szUser) == 366);
static_assert(offsetof(CameraInfo, szPassword) == 382);
static_assert(offsetof(CameraInfo, szModel) == 398);
static_assert(offsetof(CameraInfo, szVersion) == 430);
static_assert(offsetof(CameraInfo, abyReserved462) == 462);

constexpr int kCameraInfoSize = 464;
constexpr uint16_t kDefaultCameraPort = 3478;

// The port rule of the add forms, the CSV import and the camera list tool: the text (already
// trimmed) made only of digits 0-9 with a value up to 65535 gives that value (0 included); anything
// else, also an empty text, gives -1. Leading zeros are allowed.
int ParsePortDigits(std::string_view text);
constexpr int kNameEncodingUtf8 = 2;
// The serial number a login reads covers the 20-byte field and the 12 bytes after it.
constexpr size_t kLoginSerialBytes = 32;

// A new record: all bytes 0, wPort 3478.
void InitCameraInfo(CameraInfo& camera);

// The text of a fixed field: the bytes up to the first NUL, never beyond the field.
std::string CameraText(const char* pField, size_t nField);
template <size_t N>
std::string CameraText(const char (&field)[N])
{
    return CameraText(field, N);
}

// Zero-fills the field and copies at most nField bytes of the text into it; a text of exactly
// nField bytes is stored without NUL (as the layout allows). Returns the number of bytes kept.
size_t SetCameraText(char* pField, size_t nField, const std::string& strText);
template <size_t N>
size_t SetCameraText(char (&field)[N], const std::string& strText)
{
    return SetCameraText(field, N, strText);
}

// The 32 bytes at offset 22 (serial number field and the reserved bytes after it), for the login's
// serial read: copies up to the first NUL, at most 32 bytes, zero-filling the rest.
void SetLoginSerial(CameraInfo& camera, const char* pSerial, size_t nSerial);

// Port rule: stores p when 3478 < p < 58000 and returns 0; otherwise stores 3478, logs
// "[[warning]]Camera SetPort[default 3478] " at level 1 and returns 1.
int SetPort(CameraInfo& camera, int iPort);

// One process-wide mutex for the record texts (see above).
std::mutex& CameraRecordMutex();

// A consistent copy of a record taken under CameraRecordMutex().
CameraInfo CopyCameraInfo(const CameraInfo& camera);

// App camera ids the system accepts: 1 .. 1000000.
constexpr int kAppCamIdMin = 1;
constexpr int kAppCamIdMax = 1000000;
constexpr int kAppCamIdCounterStart = 1001;
inline bool IsValidAppCamId(int iId) { return iId >= kAppCamIdMin && iId <= kAppCamIdMax; }
