#pragma once
// Small file helpers of the media code (narrow paths, as the libraries' callers pass them).

#include <cstddef>
#include <cstdint>
#include <string>

namespace media {

// Creates the folders above pszPath that are missing (like mkdir -p of its directory part).
// True when the directory exists afterwards (or the path has no directory part).
bool MakeParentDirs(const char* pszPath);

// Writes the bytes to a temporary file beside pszPath and renames it over pszPath. Missing parent
// folders are created. False when any step fails (nothing is left behind then).
bool WriteFileAtomically(const char* pszPath, const uint8_t* pData, size_t nSize);

}  // namespace media
