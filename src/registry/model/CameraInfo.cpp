/*
 * Helpers for the fixed 464-byte camera record: zero-initialising it, reading and writing its
 * fixed-width text fields without running past a field, filling the 32-byte login serial area,
 * applying the port rule and copying a record under the single process-wide record mutex. Every
 * text write zero-fills its whole area first, so a shorter new text never leaves old bytes behind
 * it.
 */
#include "registry/model/CameraInfo.h"

#include "ZOVezovAza.h"

#include <cstring>

void InitCameraInfo(CameraInfo& camera)
{
    std::memset(&camera, 0, sizeof(camera));
    camera.wPort = kDefaultCameraPort;
}

std::string CameraText(const char* pField, size_t nField)
{
    if (!pField || nField == 0)
        return {};
    const void* pNul = std::memchr(pField, '\0', nField);
    // Without a NUL the whole field is the text, so a name using all 40 bytes of szName comes back
    // as 40 bytes.
    const size_t nLen = pNul ? static_cast<size_t>(static_cast<const char*>(pNul) - pField) : nField;
    return std::string(pField, nLen);
}

size_t SetCameraText(char* pField, size_t nField, const std::string& strText)
{
    if (!pField || nField == 0)
        return 0;
    std::memset(pField, 0, nField);
    // Up to the first NUL of the text, at most the whole field.
    size_t nLen = strText.size();
    // Stopping at an embedded NUL makes CameraText read back exactly the stored bytes.
    const size_t nNul = strText.find('\0');
    if (nNul != std::string::npos)
        nLen = nNul;
    if (nLen > nField)
        nLen = nField;
    std::memcpy(pField, strText.data(), nLen);
    return nLen;
}

void SetLoginSerial(CameraInfo& camera, const char* pSerial, size_t nSerial)
{
    // The 20-byte field and the 12 reserved bytes after it form one 32-byte area.
    unsigned char* pArea = reinterpret_cast<unsigned char*>(&camera) + offsetof(CameraInfo, szSerial);
    // Cleared even when pSerial is null, so the 12 reserved bytes after szSerial also end up zero.
    std::memset(pArea, 0, kLoginSerialBytes);
    if (!pSerial)
        return;
    size_t nLen = nSerial < kLoginSerialBytes ? nSerial : kLoginSerialBytes;
    const void* pNul = std::memchr(pSerial, '\0', nLen);
    if (pNul)
        nLen = static_cast<size_t>(static_cast<const char*>(pNul) - pSerial);
    std::memcpy(pArea, pSerial, nLen);
}

int SetPort(CameraInfo& camera, int iPort)
{
    // Only the low 16 bits count: 73536 becomes 8000 and is kept, while 3478 itself and 58000 fall
    // back to the default.
    const unsigned uPort = static_cast<unsigned>(iPort) & 0xFFFFu;
    if (uPort > kDefaultCameraPort && uPort < 58000u) {
        camera.wPort = static_cast<uint16_t>(uPort);
        return 0;
    }
    camera.wPort = kDefaultCameraPort;
    PrintLog(1, "[[warning]]Camera SetPort[default 3478] ");
    return 1;
}

std::mutex& CameraRecordMutex()
{
    static std::mutex s_mtx;
    return s_mtx;
}

CameraInfo CopyCameraInfo(const CameraInfo& camera)
{
    std::lock_guard<std::mutex> lock(CameraRecordMutex());
    CameraInfo copy;
    std::memcpy(&copy, &camera, sizeof(copy));
    return copy;
}

int ParsePortDigits(std::string_view text)
{
    if (text.empty())
        return -1;
    int iValue = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        iValue = iValue * 10 + (c - '0');
        // Checked after each digit, so the value stays at most 655359 and the int cannot overflow
        // on long digit strings.
        if (iValue > 65535)
            return -1;
    }
    return iValue;
}
