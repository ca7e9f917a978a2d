// The camera record: byte layout, bounded text fields, the port rule and the status texts.
#include "RegistryTestSupport.h"

#include "registry/model/CameraListFile.h"
#include "registry/model/ConnectStatus.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Overwrites bytes from nOffset onward without inserting, as long as the text fits. The expected
// record is built field by field this way.
void _put(std::string& bytes, size_t nOffset, const std::string& strText)
{
    bytes.replace(nOffset, strText.size(), strText);
}

// Stores the low nBytes bytes of uValue least significant first, the order the expected record
// uses for its integer fields.
void _put_le(std::string& bytes, size_t nOffset, uint32_t uValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        bytes[nOffset + static_cast<size_t>(i)] = static_cast<char>((uValue >> (8 * i)) & 0xFF);
}

TEST(CameraRecord, KnownRecordHasTheFileLayoutByteForByte)
{
    CameraInfo camera;
    InitCameraInfo(camera);
    camera.dwDeviceLink = 0xDEADBEEF;   // never reaches the file
    camera.lCameraID = 0x11223344;
    camera.lAppCamID = 1002;
    camera.bySearchByte = 0x5A;
    camera.byHasSDCard = 1;
    camera.bySDRecording = 1;
    camera.iNameEncoding = 2;
    camera.wPort = 8080;
    SetCameraText(camera.szSerial, std::string("SN-1"));
    SetCameraText(camera.szName, std::string("Room"));
    SetCameraText(camera.szIp, std::string("127.0.0.1"));
    SetCameraText(camera.szUser, std::string("admin"));
    SetCameraText(camera.szPassword, std::string("pw"));
    SetCameraText(camera.szModel, std::string("M1"));
    SetCameraText(camera.szVersion, std::string("V2"));

    // Bytes 0 to 3 stay zero. lCameraID is at 4, lAppCamID at 8, three single bytes at 12 to 14,
    // iNameEncoding at 16 and a 2-byte port at 20, followed by the text fields at fixed offsets.
    // Every byte not set is zero, 464 bytes in all.
    std::string expected(464, '\0');
    _put_le(expected, 4, 0x11223344, 4);
    _put_le(expected, 8, 1002, 4);
    expected[12] = 0x5A;
    expected[13] = 1;
    expected[14] = 1;
    _put_le(expected, 16, 2, 4);
    _put_le(expected, 20, 8080, 2);
    _put(expected, 22, "SN-1");
    _put(expected, 54, "Room");
    _put(expected, 94, "127.0.0.1");
    _put(expected, 366, "admin");
    _put(expected, 382, "pw");
    _put(expected, 398, "M1");
    _put(expected, 430, "V2");

    CTempFolder dir;
    CCameraListFile file(dir.Path());
    ASSERT_EQ(file.Rewrite({camera}), 0);
    EXPECT_EQ(CTempFolder::Read(file.ListPath()), expected);

    // A new record: all bytes 0 but the default port.
    CameraInfo fresh;
    // Filling with 0xAB first shows that InitCameraInfo clears every byte of the record, leaving
    // only the port 3478.
    std::memset(&fresh, 0xAB, sizeof(fresh));
    InitCameraInfo(fresh);
    std::string freshBytes(464, '\0');
    _put_le(freshBytes, 20, 3478, 2);
    EXPECT_EQ(RecordBytes(fresh), freshBytes);
}

TEST(CameraRecord, TextFieldsAreReadAndWrittenWithinTheirWidth)
{
    CameraInfo camera;
    InitCameraInfo(camera);
    // A full name has no NUL and must not run on into the IP address.
    SetCameraText(camera.szIp, std::string("127.0.0.1"));
    // SetCameraText returns how many characters it stored. Of the 45 asked for, 40 are kept, the
    // width of szName, with no NUL after them.
    EXPECT_EQ(SetCameraText(camera.szName, std::string(45, 'N')), 40u);
    EXPECT_EQ(CameraText(camera.szName), std::string(40, 'N'));
    EXPECT_EQ(CameraText(camera.szIp), "127.0.0.1");
    // A 16-character password fills its field; the model after it is untouched.
    SetCameraText(camera.szModel, std::string("MODEL"));
    SetCameraText(camera.szPassword, std::string("0123456789abcdef"));
    EXPECT_EQ(CameraText(camera.szPassword), "0123456789abcdef");
    EXPECT_EQ(CameraText(camera.szModel), "MODEL");
    // Writing a shorter text clears the rest of the field.
    SetCameraText(camera.szName, std::string("ab"));
    EXPECT_EQ(std::string(camera.szName, 40), std::string("ab") + std::string(38, '\0'));
    // A null pointer gives an empty string.
    EXPECT_EQ(CameraText(nullptr, 5), "");
}

TEST(CameraRecord, PortRule)
{
    // Each case gives the port passed, the expected result and the stored wPort. Ports 3479 to
    // 57999 are kept with result 0. 3478 itself, 58000, 554, 0 and -1 give 1 and store 3478. 73536
    // (65536 + 8000) is stored as 8000, its low 16 bits, with result 0.
    const struct {
        int iPort;
        int iResult;
        int iStored;
    } cases[] = {{3478, 1, 3478}, {3479, 0, 3479}, {57999, 0, 57999}, {58000, 1, 3478}, {554, 1, 3478},
                 {0, 1, 3478},    {-1, 1, 3478},   {65536 + 8000, 0, 8000}};
    for (const auto& c : cases) {
        CameraInfo camera;
        InitCameraInfo(camera);
        // wPort starts at 1234, a value found in no case, so each check shows that SetPort wrote
        // the field.
        camera.wPort = 1234;
        EXPECT_EQ(SetPort(camera, c.iPort), c.iResult) << c.iPort;
        EXPECT_EQ(camera.wPort, c.iStored) << c.iPort;
    }
}

TEST(CameraRecord, StatusTexts)
{
    // Status 0 reads as connected. 77, a value in no list, and ERR_UNKNOWN both fall back to the
    // NOT_CONNECTED text. The second argument of ConnectStatusText picks the Chinese text.
    const struct {
        int iStatus;
        const char* pszEn;
        const char* pszCn;
    } cases[] = {{0, "connected", "已连接"},
                 {CONNECTED, "connected", "已连接"},
                 {NOT_CONNECTED, "disconnect", "未连接"},
                 {ERR_CONNECT_FAILED, "Connection failed", "连接失败"},
                 {ERR_ACCOUNT_FAILED, "Authentication failure", "密码错误"},
                 {ERR_DEVICE_REFUSE, "Device refusal", "设备拒绝"},
                 {KVSDK_ERROR_CONN_BROKEN, "Connection broken", "发生断线"},
                 {ERR_UNKNOWN, "disconnect", "未连接"},
                 {77, "disconnect", "未连接"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(ConnectStatusText(c.iStatus, false), c.pszEn) << c.iStatus;
        EXPECT_STREQ(ConnectStatusText(c.iStatus, true), c.pszCn) << c.iStatus;
    }
}

}  // namespace
