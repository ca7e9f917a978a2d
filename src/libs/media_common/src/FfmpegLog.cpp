/*
 * Lowers FFmpeg's process-wide log level to fatal messages, only once however many threads call
 * it.
 */
#include "media/FfmpegLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <mutex>

namespace media {

void QuietFfmpegLog()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] { av_log_set_level(AV_LOG_FATAL); });
}

}  // namespace media
