#pragma once
// The settings read once at start-up from Config.ini:
//   [General] language   "cn" Chinese, "en" English, anything else (or missing) Chinese
//   [General] help_info  "auto": the help picture opens 3 s after start-up (Chinese only)
//   [Log]     level      application log threshold, 1..4 (default 4)
//   [Log]     sdk_level  camera library log level, 0..10 (default 0)
// Texts are read as at most 15 characters and compared exactly; numbers are clamped.

#include <string>

constexpr int kSdkLogLevelMax = 10;
constexpr int kSdkLogFileSize = 1048576;

struct SAppSettings {
    int m_iLanguage = 2;        // 1 English, 2 Chinese
    int m_iHelpAuto = 0;        // 1 when help_info is "auto"
    int m_iLogThreshold = 4;    // 1..4
    int m_iSdkLogLevel = 0;     // 0..10
};

// Reads the file at strIniPath (missing file or keys: the defaults) and then writes the marker
// lines around the file's path to the debug output channel.
SAppSettings ReadAppSettings(const std::string& strIniPath);

// 0..10.
int ClampSdkLogLevel(int iLevel);
