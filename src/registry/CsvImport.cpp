/*
 * Turns CSV camera lists into CameraInfo records. ImportCameraCsvFile reads the bytes under a size
 * cap and passes them to ImportCameraCsvText. That function drops a UTF-8 byte order mark, splits
 * the lines and numbers them for the log, and hands each to ParseCsvCameraLine until the camera
 * cap is reached. Each line is split into up to five positional fields, and every size check runs
 * before any field is copied into the record. Rejected lines and invalid ports are counted in
 * SCsvImportResult and logged with their line number.
 */
#include "registry/CsvImport.h"

#include "platform/os/FileBytes.h"
#include "registry/AddressCheck.h"

#include "ZOVezovAza.h"

namespace {

constexpr int kFieldName = 0;
constexpr int kFieldIp = 1;
constexpr int kFieldPort = 2;
constexpr int kFieldUser = 3;
constexpr int kFieldPassword = 4;
constexpr int kFieldCount = 5;

bool _is_space(char c) { return c == ' ' || c == '\t'; }

// Trims only spaces and tabs. CR and LF never reach here, because ImportCameraCsvText cuts lines
// at them first.
std::string_view _trim(std::string_view s)
{
    while (!s.empty() && _is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && _is_space(s.back()))
        s.remove_suffix(1);
    return s;
}

// 1..65535 → CSV_PORT_OK; empty or 0 → CSV_PORT_DEFAULT; anything else → CSV_PORT_INVALID.
int _parse_port(std::string_view field, uint16_t& wPort)
{
    wPort = 0;
    field = _trim(field);
    if (field.empty())
        return CSV_PORT_DEFAULT;
    const int iValue = ParsePortDigits(field);
    if (iValue < 0)
        return CSV_PORT_INVALID;
    if (iValue == 0)
        return CSV_PORT_DEFAULT;
    wPort = static_cast<uint16_t>(iValue);
    return CSV_PORT_OK;
}

// Gives the log text for a rejected line. CSV_LINE_BLANK never arrives here, because the caller
// skips lines that trim to nothing before parsing.
const char* _line_reason(int iLine)
{
    switch (iLine) {
    case CSV_LINE_TOO_LONG: return "line too long";
    case CSV_LINE_BINARY: return "NUL byte in line";
    case CSV_LINE_NO_FIELDS: return "no fields";
    case CSV_LINE_IP_TOO_LONG: return "IP address longer than 15 bytes";
    case CSV_LINE_USER_TOO_LONG: return "user name longer than 16 bytes";
    case CSV_LINE_PASSWORD_TOO_LONG: return "password longer than 16 bytes";
    default: return "invalid";
    }
}

}  // namespace

std::string CutUtf8(std::string_view text, size_t nMax)
{
    if (text.size() <= nMax)
        return std::string(text);
    // Example: for bytes 61 C3 A9 and nMax 2, text[2] is the continuation byte A9, so nCut backs
    // off to 1 and only "a" is kept. Indexing text[nCut] is in range because text.size() > nMax.
    size_t nCut = nMax;
    // Back off over continuation bytes so the cut falls before a character's first byte.
    while (nCut > 0 && (static_cast<unsigned char>(text[nCut]) & 0xC0u) == 0x80u)
        --nCut;
    return std::string(text.substr(0, nCut));
}

int ParseCsvCameraLine(std::string_view line, CameraInfo& camera, int& ePort)
{
    InitCameraInfo(camera);
    camera.wPort = 0;
    ePort = CSV_PORT_DEFAULT;
    // Blankness is tested before length, so a line of 2000 spaces counts as blank, not as too
    // long.
    if (_trim(line).empty())
        return CSV_LINE_BLANK;
    if (line.size() > kMaxCsvLineBytes)
        return CSV_LINE_TOO_LONG;
    if (line.find('\0') != std::string_view::npos)
        return CSV_LINE_BINARY;

    std::string_view fields[kFieldCount];
    bool bAnyText = false;
    size_t nStart = 0;
    for (int i = 0; i < kFieldCount && nStart <= line.size(); ++i) {
        const size_t nComma = line.find(',', nStart);
        const size_t nEnd = nComma == std::string_view::npos ? line.size() : nComma;
        fields[i] = line.substr(nStart, nEnd - nStart);
        if (!_trim(fields[i]).empty())
            bAnyText = true;
        if (nComma == std::string_view::npos)
            break;
        nStart = nComma + 1;
    }
    if (!bAnyText)
        return CSV_LINE_NO_FIELDS;

    const std::string_view ip = _trim(fields[kFieldIp]);
    // The IP is trimmed and must leave one byte of its field free. User and password are not
    // trimmed, and may be as long as their whole field.
    if (ip.size() > sizeof(camera.szIp) - 1)
        return CSV_LINE_IP_TOO_LONG;
    if (fields[kFieldUser].size() > sizeof(camera.szUser))
        return CSV_LINE_USER_TOO_LONG;
    if (fields[kFieldPassword].size() > sizeof(camera.szPassword))
        return CSV_LINE_PASSWORD_TOO_LONG;

    // An over-long name is cut at a UTF-8 character boundary rather than rejecting the line.
    SetCameraText(camera.szName, CutUtf8(fields[kFieldName], sizeof(camera.szName)));
    SetCameraText(camera.szIp, std::string(ip));
    SetCameraText(camera.szUser, std::string(fields[kFieldUser]));
    SetCameraText(camera.szPassword, std::string(fields[kFieldPassword]));
    // The port is parsed last. A bad port never rejects the line; it only sets ePort for the
    // caller.
    ePort = _parse_port(fields[kFieldPort], camera.wPort);
    return CSV_LINE_OK;
}

int ImportCameraCsvText(std::string_view text, SCsvImportResult& result)
{
    result = SCsvImportResult{};
    // Drops a UTF-8 byte order mark (EF BB BF) so it does not become part of the first camera's
    // name.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);

    int iLineNo = 0;
    size_t nPos = 0;
    while (nPos < text.size()) {
        size_t nEnd = text.find_first_of("\r\n", nPos);
        if (nEnd == std::string_view::npos)
            nEnd = text.size();
        const std::string_view line = text.substr(nPos, nEnd - nPos);
        // CR LF is one line end.
        nPos = nEnd + ((nEnd + 1 < text.size() && text[nEnd] == '\r' && text[nEnd + 1] == '\n') ? 2 : 1);
        // Counted before blank lines are skipped, so logged line numbers match the lines of the
        // file.
        ++iLineNo;
        if (_trim(line).empty())
            continue;
        // The cap is checked before parsing, so every non-blank line after it counts as skipped
        // whether valid or not. The log entry is written only for the first of them.
        if (static_cast<int>(result.m_vecRecords.size()) >= kMaxCsvCameras) {
            if (!result.m_bCapped)
                PrintLog(2, "CDialogAddDevice::_import more than %d cameras, line %d and after ignored",
                         kMaxCsvCameras, iLineNo);
            result.m_bCapped = true;
            ++result.m_iSkipped;
            continue;
        }
        CameraInfo camera;
        int ePort = CSV_PORT_DEFAULT;
        const int iLine = ParseCsvCameraLine(line, camera, ePort);
        if (iLine != CSV_LINE_OK) {
            PrintLog(2, "CDialogAddDevice::_import line %d skipped: %s", iLineNo, _line_reason(iLine));
            ++result.m_iSkipped;
            continue;
        }
        // The record is still imported with port 0; only the bad-port count and the log note the
        // problem.
        if (ePort == CSV_PORT_INVALID) {
            PrintLog(2, "CDialogAddDevice::_import line %d: port is not 1..65535, default 3478 used", iLineNo);
            ++result.m_iBadPorts;
        }
        result.m_vecRecords.push_back(camera);
    }
    return 0;
}

int ImportCameraCsvFile(const std::string& strPath, SCsvImportResult& result)
{
    // Reset before reading, so a failed or oversized read leaves an empty result.
    result = SCsvImportResult{};
    std::string strBytes;
    const int iRead = ReadFileBytes(strPath, kMaxCsvFileBytes, strBytes);
    if (iRead == FILEBYTES_TOO_LARGE)
        return 2;
    if (iRead != FILEBYTES_OK)
        return 1;
    return ImportCameraCsvText(strBytes, result);
}
