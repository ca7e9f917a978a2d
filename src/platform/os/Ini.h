#pragma once
// Private-profile settings files (Config.ini): "[section]" lines and "key=value" lines.
// Section and key names match regardless of letter case; blanks around names and values are
// dropped; a missing file, section or key gives the caller's default. Bad content never stops
// a read: unreadable lines are skipped. Writes replace the file atomically and leave every line
// they do not change exactly as it was.

#include <cstddef>
#include <string>

enum EIniResult {
    INI_OK = 0,
    INI_BAD_ARGUMENT = 1,  // null or empty name, or a name/value that cannot stand on one line
    INI_NO_FILE = 2,       // read: file missing or unreadable; write: existing file unreadable
    INI_NOT_FOUND = 3,     // read: section or key missing (or, for integers, no digits)
    INI_WRITE_FAILED = 4,  // write: the new file could not be written or put in place
};

// Reads section/key as text of at most maxChars characters (UTF-8 sequences are never split).
// out is the value, or def (null counts as "") cut to maxChars when the value is missing.
// Returns INI_OK when the key was found, else the reason the default was used.
int IniReadString(const std::string& path, const char* section, const char* key, const char* def,
                  std::string& out, size_t maxChars);

// Reads section/key as an integer: optional sign, then the leading digits (saturated to the int
// range); anything after them is ignored. Missing key or no leading digits → def.
int IniReadInt(const std::string& path, const char* section, const char* key, int def);

// Sets section/key to value, creating the file, the section or the key as needed. An existing
// key line is replaced where it stands (other lines for the same key in that section are
// removed); a new key goes after the last non-blank line of its section; a new section goes at
// the end of the file.
// Returns an EIniResult (INI_OK on success).
int IniWriteString(const std::string& path, const char* section, const char* key, const char* value);
