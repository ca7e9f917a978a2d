#pragma once
// Where Config.ini lives (beside the executable) and the one setting the skinned windows write:
// "General"/"help_info", the help picture's "open automatically" choice.

#include <string>

// Full path of Config.ini: the executable's folder + "/Config.ini", or the path put in place with
// SetConfigIniPath. Empty when the executable's folder is unknown. Callable from any thread.
std::string GetConfigIniPath();
// Another settings file (tests, tools); an empty path goes back to the one beside the executable.
void SetConfigIniPath(const std::string& strPath);

// Writes "auto" (bAuto) or "nil" to "General"/"help_info". 0 written; 1 the write failed, after
// "_ctrl_ini err write \n" went to the debug output channel.
int WriteHelpInfoSetting(bool bAuto);
