#pragma once
#include <string>

#include "media/Picture.h"

// Writes a picture as a binary PPM (P6) file, replacing it atomically. 0, or 1 when the file could
// not be written.
namespace camsim {

int WritePpm(const std::string& strPath, const CPicture& pic);

}  // namespace camsim
