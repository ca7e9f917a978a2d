/*
 * Resolves the settings file path and writes the help_info choice there. An override held under a
 * mutex wins over Config.ini beside the executable.
 */
#include "skin/ConfigIni.h"

#include "platform/os/AppPath.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Ini.h"

#include <mutex>

namespace {

std::mutex g_mtxPath;
std::string g_strOverride;

}  // namespace

std::string GetConfigIniPath()
{
    {
        // The lock guards only the override; GetExeDir runs after it is released.
        std::lock_guard<std::mutex> lock(g_mtxPath);
        if (!g_strOverride.empty())
            return g_strOverride;
    }
    const std::string strDir = GetExeDir();
    return strDir.empty() ? std::string() : JoinPath(strDir, "Config.ini");
}

void SetConfigIniPath(const std::string& strPath)
{
    std::lock_guard<std::mutex> lock(g_mtxPath);
    g_strOverride = strPath;
}

int WriteHelpInfoSetting(bool bAuto)
{
    const std::string strPath = GetConfigIniPath();
    // An empty path short-circuits, so IniWriteString is never asked to write to an empty file
    // name.
    if (strPath.empty() || IniWriteString(strPath, "General", "help_info", bAuto ? "auto" : "nil") != INI_OK) {
        DebugOutput("_ctrl_ini err write \n");
        return 1;
    }
    return 0;
}
