#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "model/CameraState.h"

// One camera's state as a text file of key=value lines. Writing goes to a temporary file in the same
// folder that is flushed and then renamed over the old one, so a crash leaves the old or the new file,
// never half of one. Reading checks every value: a bad line is reported and skipped (its setting keeps
// the factory value), and a file without a usable identity is refused.
namespace camsim {

enum EStateFileResult : int {
    STATE_OK = 0,
    STATE_ERR_OPEN = 1,       // no such file or not readable
    STATE_ERR_SIZE = 2,       // larger than the limit
    STATE_ERR_FORMAT = 3,     // not a state file, or no usable identity
    STATE_ERR_WRITE = 4,      // temporary file could not be written, flushed or renamed
};

inline constexpr size_t kMaxStateFileBytes = 4u * 1024u * 1024u;

// llWallNow: the camera's wall clock at the time of writing (kept so an open recording can be closed
// at the right second when the file is read back).
int SaveStateFile(const std::string& strPath, const CCameraState& st, int64_t llWallNow);

// Lines that were skipped are passed to onWarning (may be empty). llSavedAt receives the wall time
// the file was written at (0 when absent).
int LoadStateFile(const std::string& strPath, CCameraState& st, int64_t& llSavedAt,
                  const std::function<void(const std::string&)>& onWarning);

}  // namespace camsim
