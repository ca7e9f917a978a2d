// CSV camera lists: fields by position, bounded copies into the record, ports checked, line ends,
// byte order mark, blank lines, caps.
#include "DmFixture.h"

#include "registry/CsvImport.h"

#include <cstddef>
#include <cstring>
#include <filesystem>

namespace {

// One row of the line table: the text given to ParseCsvCameraLine and the result code it must
// return. For CSV_LINE_OK rows it also holds the four texts, the stored wPort and the port verdict
// written to ePort. Rejected rows carry empty values that are never read.
struct SLineCase {
    const char* pszName;
    std::string strLine;
    int iResult;
    std::string strName, strIp, strUser, strPassword;
    int iPort;
    int ePort;
};

// Reads a fixed-size field through CameraText with its byte count passed in. A field filled to its
// last byte without a NUL, such as a full 40-byte name, is then compared without reading past it.
std::string Field(const char* pField, size_t n) { return CameraText(pField, n); }

}  // namespace

TEST(CsvImport, LinesGiveTheirFieldsByPosition)
{
    // These are the widths the table treats as full. A 41-byte name is cut to these 40 bytes,
    // while a 16-byte user or password still fits and a 17th byte rejects the whole line.
    const std::string str40(40, 'n');
    const std::string str16(16, 'p');
    // Limits differ by field: a long name is cut and the line kept, while a long user, password or
    // address rejects the line. An empty port or 0 gives wPort 0 with CSV_PORT_DEFAULT. A port
    // that is out of range, negative or not a number also gives 0, but with CSV_PORT_INVALID, and
    // the line is still OK. The NUL case passes its length, 12, so the string keeps the byte and
    // the text after it.
    const std::vector<SLineCase> cases = {
        {"full line", "cam,10.0.0.5,80,admin,secret", CSV_LINE_OK, "cam", "10.0.0.5", "admin", "secret", 80, CSV_PORT_OK},
        {"empty user keeps the password in its place", "cam,10.0.0.5,80,,secret", CSV_LINE_OK, "cam", "10.0.0.5", "",
         "secret", 80, CSV_PORT_OK},
        {"name and address only", "cam,10.0.0.5", CSV_LINE_OK, "cam", "10.0.0.5", "", "", 0, CSV_PORT_DEFAULT},
        {"empty port", "cam,10.0.0.5,,u,p", CSV_LINE_OK, "cam", "10.0.0.5", "u", "p", 0, CSV_PORT_DEFAULT},
        {"port 0", "cam,10.0.0.5,0,u,p", CSV_LINE_OK, "cam", "10.0.0.5", "u", "p", 0, CSV_PORT_DEFAULT},
        {"trailing commas", "cam,10.0.0.5,80,u,p,,,", CSV_LINE_OK, "cam", "10.0.0.5", "u", "p", 80, CSV_PORT_OK},
        {"further fields ignored", "cam,10.0.0.5,80,u,p,x,y", CSV_LINE_OK, "cam", "10.0.0.5", "u", "p", 80, CSV_PORT_OK},
        {"empty name", ",10.0.0.5,80,u,p", CSV_LINE_OK, "", "10.0.0.5", "u", "p", 80, CSV_PORT_OK},
        {"spaces around address and port", "cam, 10.0.0.5 , 554 ,u,p", CSV_LINE_OK, "cam", "10.0.0.5", "u", "p", 554,
         CSV_PORT_OK},
        {"port 65535", "c,1.2.3.4,65535", CSV_LINE_OK, "c", "1.2.3.4", "", "", 65535, CSV_PORT_OK},
        {"port 65536", "c,1.2.3.4,65536", CSV_LINE_OK, "c", "1.2.3.4", "", "", 0, CSV_PORT_INVALID},
        {"port 70000", "c,1.2.3.4,70000", CSV_LINE_OK, "c", "1.2.3.4", "", "", 0, CSV_PORT_INVALID},
        {"port -1", "c,1.2.3.4,-1", CSV_LINE_OK, "c", "1.2.3.4", "", "", 0, CSV_PORT_INVALID},
        {"huge port", "c,1.2.3.4,99999999999", CSV_LINE_OK, "c", "1.2.3.4", "", "", 0, CSV_PORT_INVALID},
        {"port not a number", "c,1.2.3.4,80a", CSV_LINE_OK, "c", "1.2.3.4", "", "", 0, CSV_PORT_INVALID},
        {"41-byte name cut to 40", str40 + "x,1.2.3.4", CSV_LINE_OK, str40, "1.2.3.4", "", "", 0, CSV_PORT_DEFAULT},
        {"16-byte user and password fill their fields", "c,1.2.3.4,1," + str16 + "," + str16, CSV_LINE_OK, "c",
         "1.2.3.4", str16, str16, 1, CSV_PORT_OK},
        {"17-byte password", "c,1.2.3.4,1,u," + str16 + "x", CSV_LINE_PASSWORD_TOO_LONG, "", "", "", "", 0,
         CSV_PORT_DEFAULT},
        {"17-byte user", "c,1.2.3.4,1," + str16 + "x,p", CSV_LINE_USER_TOO_LONG, "", "", "", "", 0, CSV_PORT_DEFAULT},
        {"16-byte address", "c,1234567890.12345,1", CSV_LINE_IP_TOO_LONG, "", "", "", "", 0, CSV_PORT_DEFAULT},
        {"200-byte address", "c," + std::string(200, '1'), CSV_LINE_IP_TOO_LONG, "", "", "", "", 0, CSV_PORT_DEFAULT},
        {"line over the cap", "c,1.2.3.4,1,u,p," + std::string(kMaxCsvLineBytes, 'x'), CSV_LINE_TOO_LONG, "", "", "",
         "", 0, CSV_PORT_DEFAULT},
        {"NUL byte", std::string("c,1.2.3.4\0,1", 12), CSV_LINE_BINARY, "", "", "", "", 0, CSV_PORT_DEFAULT},
        {"separators only", " , ,,,", CSV_LINE_NO_FIELDS, "", "", "", "", 0, CSV_PORT_DEFAULT},
        {"blank", " \t ", CSV_LINE_BLANK, "", "", "", "", 0, CSV_PORT_DEFAULT},
    };
    for (const SLineCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CameraInfo camera;
        // The record is filled with 0xAB, so the zero checks below pass only if the parser clears
        // the whole record and not just the fields it writes.
        std::memset(&camera, 0xAB, sizeof(camera));
        // It starts at -1, a value no case expects, so a parse that leaves ePort alone fails its
        // check.
        int ePort = -1;
        // ASSERT rather than EXPECT: a wrong code ends the test here instead of going on to read
        // fields that are only defined for the expected outcome.
        ASSERT_EQ(ParseCsvCameraLine(c.strLine, camera, ePort), c.iResult);
        // For rejected lines the record's contents are not specified, so only the code is checked.
        if (c.iResult != CSV_LINE_OK)
            continue;
        EXPECT_EQ(Field(camera.szName, sizeof(camera.szName)), c.strName);
        EXPECT_EQ(Field(camera.szIp, sizeof(camera.szIp)), c.strIp);
        EXPECT_EQ(Field(camera.szUser, sizeof(camera.szUser)), c.strUser);
        EXPECT_EQ(Field(camera.szPassword, sizeof(camera.szPassword)), c.strPassword);
        EXPECT_EQ(camera.wPort, c.iPort);
        EXPECT_EQ(ePort, c.ePort);
        // Everything else is zero: a fresh record filled by field.
        EXPECT_EQ(camera.lAppCamID, 0);
        EXPECT_EQ(camera.lCameraID, 0);
        EXPECT_EQ(camera.szModel[0], 0);
        EXPECT_EQ(camera.szSerial[0], 0);
    }
}

TEST(CsvImport, FullFieldsStayInsideTheirBytes)
{
    // A 40-byte name and a 16-byte password have no NUL; the bytes after them are untouched.
    CameraInfo camera;
    int ePort = 0;
    // The 45-character name is cut to 40, so bytes 54 to 93 hold 'N' and the address follows at
    // once, with no NUL between them.
    ASSERT_EQ(ParseCsvCameraLine(std::string(45, 'N') + ",1.2.3.4,1,u," + std::string(16, 'P'), camera, ePort),
              CSV_LINE_OK);
    // The offsets below follow the byte layout of CameraInfo: the name at 54 for 40 bytes, the
    // address at 94, the password at 382 for 16 bytes, and nothing written from 398 on. A change
    // to the record's layout moves them.
    const auto* p = reinterpret_cast<const unsigned char*>(&camera);
    for (size_t i = 54; i < 94; ++i)
        EXPECT_EQ(p[i], 'N') << i;
    // Eight bytes, so the address's terminating NUL is compared too.
    EXPECT_EQ(std::memcmp(p + 94, "1.2.3.4", 8), 0);
    for (size_t i = 382; i < 398; ++i)
        EXPECT_EQ(p[i], 'P') << i;
    // Zero from the password's end to the record's end, so the full password wrote no terminator
    // past its 16 bytes.
    for (size_t i = 398; i < sizeof(CameraInfo); ++i)
        EXPECT_EQ(p[i], 0) << i;
}

TEST(CsvImport, LongNamesAreCutBetweenCharacters)
{
    // 14 three-byte characters are 42 bytes: 13 of them (39 bytes) fit.
    std::string strName;
    for (int i = 0; i < 14; ++i)
        strName += "教";
    CameraInfo camera;
    int ePort = 0;
    ASSERT_EQ(ParseCsvCameraLine(strName + ",1.2.3.4", camera, ePort), CSV_LINE_OK);
    const std::string strStored = CameraText(camera.szName);
    // 39 bytes, not 40: the 14th character would need bytes 40 to 42, so it is dropped whole.
    EXPECT_EQ(strStored.size(), 39u);
    // Decoding gives 13 UTF-16 units, one per kept character, so no part of the 14th character
    // remains.
    EXPECT_EQ(QString::fromUtf8(strStored.c_str()).size(), 13);
    // "ab教" is 5 bytes. A limit of 4 cannot hold the 3-byte character after "ab", so only "ab" is
    // kept, while a limit of 5 keeps all of it.
    EXPECT_EQ(CutUtf8("ab教", 4), "ab");
    EXPECT_EQ(CutUtf8("ab教", 5), "ab教");
}

TEST(CsvImport, FilesWithMarkLineEndsAndBlankLines)
{
    // One text given to ImportCameraCsvText, with the addresses of the records it must yield in
    // order, the count of skipped lines and the count of kept lines whose port was invalid.
    struct SFileCase {
        const char* pszName;
        std::string strText;
        std::vector<std::string> vecIps;
        int iSkipped;
        int iBadPorts;
    };
    // Blank lines, a missing last line end and a leading byte order mark are not counted as
    // skipped. In the mixed case, the 99999 port keeps its line and counts one bad port. The three
    // skipped lines are ",,," with no fields, the over-long address and the 20-byte password. In
    // the last case the embedded NULs make its single line binary, so it counts one skip and
    // yields no record.
    const std::vector<SFileCase> cases = {
        {"plain", "a,10.0.0.1,80,u,p\nb,10.0.0.2,81,u,p\n", {"10.0.0.1", "10.0.0.2"}, 0, 0},
        {"byte order mark", "\xEF\xBB\xBF" "a,10.0.0.1,80,u,p\nb,10.0.0.2", {"10.0.0.1", "10.0.0.2"}, 0, 0},
        {"CR LF", "a,10.0.0.1,80,u,p\r\nb,10.0.0.2,81,u,p\r\n", {"10.0.0.1", "10.0.0.2"}, 0, 0},
        {"CR only", "a,10.0.0.1\rb,10.0.0.2\r", {"10.0.0.1", "10.0.0.2"}, 0, 0},
        {"blank lines and a trailing one", "\n\na,10.0.0.1\n   \n\r\nb,10.0.0.2\n\n", {"10.0.0.1", "10.0.0.2"}, 0, 0},
        {"bad lines skipped, bad port kept", "a,10.0.0.1,99999\n,,,\nc,1.2.3.4.5.6.7.8.9\nd,10.0.0.4,1,u," +
             std::string(20, 'p') + "\n", {"10.0.0.1"}, 3, 1},
        {"empty file", "", {}, 0, 0},
        {"mark only", "\xEF\xBB\xBF", {}, 0, 0},
        {"two-byte text is not read as cameras", std::string("\xFF\xFE" "a\0,\0" "1\0", 8), {}, 1, 0},
    };
    for (const SFileCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        SCsvImportResult result;
        // The call returns 0 for every text here, the empty and binary ones included: bad lines
        // are counted in the result, not reported as a failure.
        ASSERT_EQ(ImportCameraCsvText(c.strText, result), 0);
        std::vector<std::string> vecIps;
        for (const CameraInfo& camera : result.m_vecRecords)
            vecIps.push_back(CameraText(camera.szIp));
        EXPECT_EQ(vecIps, c.vecIps);
        EXPECT_EQ(result.m_iSkipped, c.iSkipped);
        EXPECT_EQ(result.m_iBadPorts, c.iBadPorts);
    }
    // The first name of the marked file has no mark in it.
    SCsvImportResult result;
    ImportCameraCsvText("\xEF\xBB\xBF" "cam,10.0.0.1", result);
    ASSERT_EQ(result.m_vecRecords.size(), 1u);
    EXPECT_EQ(CameraText(result.m_vecRecords[0].szName), "cam");
}

TEST(CsvImport, TenThousandLinesAndTheCap)
{
    std::string strText;
    for (int i = 0; i < kMaxCsvCameras; ++i)
        strText += "cam" + std::to_string(i) + ",10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) +
                   "." + std::to_string(i % 256) + ",3478,admin,pw" + std::to_string(i) + "\r\n";
    SCsvImportResult result;
    ImportCameraCsvText(strText, result);
    ASSERT_EQ(result.m_vecRecords.size(), static_cast<size_t>(kMaxCsvCameras));
    EXPECT_EQ(result.m_iSkipped, 0);
    EXPECT_FALSE(result.m_bCapped);
    // The last line is i = kMaxCsvCameras - 1, so "pw9999" shows that every line up to the cap was
    // read, in order.
    EXPECT_EQ(CameraText(result.m_vecRecords.back().szPassword), "pw9999");

    // Lines beyond the cap are counted as skipped, not read.
    strText += "over,10.200.0.1\nover,10.200.0.2\n";
    // The same result is passed again, yet the record count stays at the cap instead of doubling
    // and m_iSkipped is 2, not a carried-over total. Each import therefore starts from an empty
    // result. The two new lines end in LF while the others end in CR LF.
    ImportCameraCsvText(strText, result);
    EXPECT_EQ(result.m_vecRecords.size(), static_cast<size_t>(kMaxCsvCameras));
    EXPECT_TRUE(result.m_bCapped);
    EXPECT_EQ(result.m_iSkipped, 2);
}

TEST(CsvImport, FilesThatCannotBeRead)
{
    CTempFolder dir;
    SCsvImportResult result;
    // Code 1 is returned for a path that cannot be read as a file, whether it is missing or is a
    // folder.
    EXPECT_EQ(ImportCameraCsvFile(dir.File("missing.csv"), result), 1);
    EXPECT_EQ(ImportCameraCsvFile(dir.Path(), result), 1);   // a folder
    CTempFolder::Write(dir.File("ok.csv"), "a,10.0.0.1\n");
    // The result already passed to the failed calls is reused, and a successful read leaves it
    // with just the one record.
    EXPECT_EQ(ImportCameraCsvFile(dir.File("ok.csv"), result), 0);
    EXPECT_EQ(result.m_vecRecords.size(), 1u);
    // One byte over the cap: refused unread (a sparse file, nothing is written).
    CTempFolder::Write(dir.File("big.csv"), "a,10.0.0.1\n");
    // The limit is judged on the file's size, so extending it with resize_file is enough to reach
    // it.
    std::filesystem::resize_file(dir.File("big.csv"), kMaxCsvFileBytes + 1);
    // Code 2 is returned for a file over kMaxCsvFileBytes. The result ends with no records,
    // although the previous call had filled one.
    EXPECT_EQ(ImportCameraCsvFile(dir.File("big.csv"), result), 2);
    EXPECT_TRUE(result.m_vecRecords.empty());
}
