// Fuzz target for the CSV camera list import. The whole input is read as a file's bytes; every line
// the importer takes or skips is counted again here by a splitter of its own, and every record that
// comes back must be a fresh record whose text fields stay inside their widths and hold nothing from
// another line. The input is also given to the line parser as one line, as it is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "ZOVezovAza.h"
#include "registry/CsvImport.h"

namespace {

// Refusals are logged line by line: those lines go to a file in the working directory.
[[maybe_unused]] const int g_iLogFile = PrintLogSetFile("fuzz_csv.log");

[[noreturn]] void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "fuzz_csv: %s\n", pszWhat);
    std::abort();
}

void Expect(bool b, const char* pszWhat)
{
    if (!b) {
        Fail(pszWhat);
    }
}

bool IsBlank(std::string_view line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

// Lines that hold more than blanks, split at LF, CR LF and CR, after an optional UTF-8 mark.
size_t CountTextLines(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    size_t nLines = 0;
    size_t nStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        nLines += IsBlank(text.substr(nStart, i - nStart)) ? 0 : 1;
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        nStart = i;
    }
    nLines += IsBlank(text.substr(nStart)) ? 0 : 1;
    return nLines;
}

bool AllZero(const void* p, size_t n)
{
    const auto* pb = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        if (pb[i] != 0) {
            return false;
        }
    }
    return true;
}

// Well-formed UTF-8 as far as lead and continuation bytes go.
bool IsUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto by = static_cast<unsigned char>(text[i]);
        const size_t nLen = by < 0x80u ? 1 : (by & 0xE0u) == 0xC0u ? 2 : (by & 0xF0u) == 0xE0u ? 3
                                         : (by & 0xF8u) == 0xF0u ? 4 : 0;
        if (nLen == 0 || i + nLen > text.size()) {
            return false;
        }
        for (size_t k = 1; k < nLen; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0u) != 0x80u) {
                return false;
            }
        }
        i += nLen;
    }
    return true;
}

// A text field: no line end inside it, nothing but zeros after its first NUL.
template <size_t N>
void CheckField(const char (&field)[N], bool bNeedsNul)
{
    const void* pNul = std::memchr(field, 0, N);
    Expect(!bNeedsNul || pNul != nullptr, "field without its NUL");
    const size_t nLen = pNul ? static_cast<size_t>(static_cast<const char*>(pNul) - field) : N;
    Expect(std::memchr(field, '\r', nLen) == nullptr && std::memchr(field, '\n', nLen) == nullptr,
           "line end inside a field");
    Expect(AllZero(field + nLen, N - nLen), "bytes after the NUL of a field");
}

void CheckRecord(const CameraInfo& camera)
{
    Expect(camera.dwDeviceLink == 0 && camera.lCameraID == 0 && camera.lAppCamID == 0, "ids set by the import");
    Expect(camera.bySearchByte == 0 && camera.byHasSDCard == 0 && camera.bySDRecording == 0 &&
               camera.byReserved15 == 0 && camera.iNameEncoding == 0,
           "flags set by the import");
    Expect(AllZero(camera.szSerial, sizeof(camera.szSerial)) && AllZero(camera.abyReserved42, sizeof(camera.abyReserved42)) &&
               AllZero(camera.abyReserved110, sizeof(camera.abyReserved110)) &&
               AllZero(camera.szModel, sizeof(camera.szModel)) && AllZero(camera.szVersion, sizeof(camera.szVersion)) &&
               AllZero(camera.abyReserved462, sizeof(camera.abyReserved462)),
           "field outside the five columns written");
    CheckField(camera.szName, false);
    CheckField(camera.szIp, true);
    CheckField(camera.szUser, false);
    CheckField(camera.szPassword, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view text(reinterpret_cast<const char*>(pData), pData ? nSize : 0);

    SCsvImportResult result;
    Expect(ImportCameraCsvText(text, result) == 0, "import did not return 0");
    const size_t nLines = CountTextLines(text);
    const size_t nRecords = result.m_vecRecords.size();
    Expect(nRecords <= static_cast<size_t>(kMaxCsvCameras), "more records than the cap");
    Expect(nRecords + static_cast<size_t>(result.m_iSkipped) == nLines, "lines neither taken nor skipped");
    Expect(!result.m_bCapped || (nRecords == static_cast<size_t>(kMaxCsvCameras) && nLines > nRecords),
           "capped below the cap");
    Expect(result.m_iBadPorts >= 0 && static_cast<size_t>(result.m_iBadPorts) <= nRecords, "bad ports miscounted");
    for (const CameraInfo& camera : result.m_vecRecords) {
        CheckRecord(camera);
    }

    // The raw bytes as one line: line ends and NULs included.
    CameraInfo camera;
    int ePort = -1;
    const int iLine = ParseCsvCameraLine(text, camera, ePort);
    Expect(iLine >= CSV_LINE_OK && iLine <= CSV_LINE_PASSWORD_TOO_LONG, "unknown line result");
    if (iLine == CSV_LINE_OK) {
        Expect(text.size() <= kMaxCsvLineBytes && text.find('\0') == std::string_view::npos, "bad line taken");
        Expect(ePort >= CSV_PORT_OK && ePort <= CSV_PORT_INVALID, "unknown port result");
        Expect((ePort == CSV_PORT_OK) == (camera.wPort != 0), "port stored against its result");
        // A well-formed name comes back as a well-formed prefix of itself: cut between characters.
        const std::string_view name = text.substr(0, text.find(','));
        const std::string strName = CameraText(camera.szName);
        if (IsUtf8(name)) {
            Expect(IsUtf8(strName) && name.substr(0, strName.size()) == strName, "name cut inside a character");
            Expect(name.size() <= sizeof(camera.szName) ? strName.size() == name.size()
                                                        : strName.size() + 4 > sizeof(camera.szName),
                   "name cut shorter than needed");
        }
    }
    return 0;
}
