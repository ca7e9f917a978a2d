#pragma once
// Paths of the running program: the executable's folder, the current directory, and the small
// conversions the system needs to turn its "\"-separated relative names into Linux paths.

#include <string>

// Full path of the running executable (read from /proc/self/exe, any length); empty if unknown.
std::string GetExePath();

// Folder of the running executable, without a trailing "/"; empty if unknown.
std::string GetExeDir();

// Current working directory, without a trailing "/" (except for "/" itself); empty if unknown.
std::string GetCurrentDir();

// Every "\" becomes "/". Nothing else changes (names are case-sensitive and kept as given).
std::string ToSlashPath(const std::string& path);

// True for a path that starts at the root ("/...").
bool IsAbsolutePath(const std::string& path);

// dir + "/" + name, with exactly one "/" between them; an empty dir gives name unchanged.
std::string JoinPath(const std::string& dir, const std::string& name);
