#pragma once
// CSV camera lists: one camera per line, fields by position — name, IP address, port, user name,
// password — separated by ","; no quoting, no header line. An empty field is an empty value (an
// empty or zero port means the default port when the camera is added); further fields are ignored.
//
// Outside input, so everything is bounded: a UTF-8 byte order mark is skipped; lines end at LF,
// CR LF or CR; blank lines are skipped; a line longer than kMaxCsvLineBytes, with a NUL byte, with
// no field at all, or whose IP address (15 bytes), user name (16) or password (16) does not fit its
// record field is skipped and logged. A name longer than its 40-byte field is cut at a character
// boundary. A port that is not a whole number 1..65535 is logged and left 0 (the default port). At
// most kMaxCsvCameras records are taken from one file; the lines after them are counted as skipped.

#include "registry/model/CameraInfo.h"

#include <string>
#include <string_view>
#include <vector>

constexpr size_t kMaxCsvLineBytes = 1024;
constexpr int kMaxCsvCameras = 10000;
constexpr size_t kMaxCsvFileBytes = 16u * 1024u * 1024u;

// Result of one line.
enum ECsvLine : int {
    CSV_LINE_OK = 0,
    CSV_LINE_BLANK = 1,          // nothing but white space: skipped silently
    CSV_LINE_TOO_LONG = 2,
    CSV_LINE_BINARY = 3,         // holds a NUL byte
    CSV_LINE_NO_FIELDS = 4,      // only separators and white space
    CSV_LINE_IP_TOO_LONG = 5,
    CSV_LINE_USER_TOO_LONG = 6,
    CSV_LINE_PASSWORD_TOO_LONG = 7,
};

// What a port field held.
enum ECsvPort : int {
    CSV_PORT_OK = 0,       // 1..65535 stored
    CSV_PORT_DEFAULT = 1,  // empty or 0: 0 stored (the default port when added)
    CSV_PORT_INVALID = 2,  // not a whole number 1..65535: 0 stored, logged
};

// Fills a zeroed record from one line (without its line end). Returns an ECsvLine; ePort tells
// what the port field held.
int ParseCsvCameraLine(std::string_view line, CameraInfo& camera, int& ePort);

struct SCsvImportResult {
    std::vector<CameraInfo> m_vecRecords;
    int m_iSkipped = 0;     // lines left out (each logged), the lines beyond the cap included
    int m_iBadPorts = 0;    // imported lines whose port was not valid (default port used)
    bool m_bCapped = false; // the file held more than kMaxCsvCameras cameras
};

// Parses a whole file's bytes. Always 0.
int ImportCameraCsvText(std::string_view text, SCsvImportResult& result);
// Reads and parses a file: 0 done; 1 could not be opened or read; 2 larger than kMaxCsvFileBytes.
int ImportCameraCsvFile(const std::string& strPath, SCsvImportResult& result);

// The longest prefix of a UTF-8 text that fits nMax bytes without splitting a character.
std::string CutUtf8(std::string_view text, size_t nMax);
