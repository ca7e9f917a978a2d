/*
 * Reads the start-up settings from an INI file, turning texts into flags and clamping the log
 * levels. It then writes the file's path between marker lines to the debug output.
 */
#include "app/AppSettings.h"

#include "app/log/AppLog.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Ini.h"
#include "skin/SkinPaths.h"

#include <algorithm>

namespace {

constexpr size_t kMaxSettingChars = 15;
constexpr const char* kMarker = "GetPrivateProfileString======================";

std::string _read_text(const std::string& strPath, const char* pszSection, const char* pszKey)
{
    std::string strValue;
    // At most kMaxSettingChars characters are read, so a longer text is cut and no longer matches
    // exactly.
    IniReadString(strPath, pszSection, pszKey, "", strValue, kMaxSettingChars);
    return strValue;
}

}  // namespace

int ClampSdkLogLevel(int iLevel)
{
    // For example, 12 becomes 10 and -3 becomes 0.
    return std::clamp(iLevel, 0, kSdkLogLevelMax);
}

SAppSettings ReadAppSettings(const std::string& strIniPath)
{
    SAppSettings settings;
    const std::string strLanguage = _read_text(strIniPath, "General", "language");
    const std::string strHelpInfo = _read_text(strIniPath, "General", "help_info");
    const int iLevel = IniReadInt(strIniPath, "Log", "level", kAppLogDefaultThreshold);
    const int iSdkLevel = IniReadInt(strIniPath, "Log", "sdk_level", 0);

    DebugOutput(std::string(kMarker) + "\n\n");
    DebugOutput(strIniPath + "\n");
    DebugOutput(std::string("\n") + kMarker + "\n\n");

    settings.m_iLanguage = LanguageFromSetting(strLanguage.c_str());
    // Only the exact text auto turns this on; Auto or a padded value leaves it off.
    settings.m_iHelpAuto = strHelpInfo == "auto" ? 1 : 0;
    settings.m_iLogThreshold = ClampAppLogThreshold(iLevel);
    settings.m_iSdkLogLevel = ClampSdkLogLevel(iSdkLevel);
    return settings;
}
