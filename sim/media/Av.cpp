/*
 * Routes libav's log lines into the simulator's log, installing the callback once per process, and
 * turns AVERROR codes into text.
 */
#include "media/Av.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "server/Log.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace camsim {

namespace {

void _av_log(void* pAvcl, int iLevel, const char* pszFormat, va_list args)
{
    // Only warnings and worse pass; libav's levels grow more verbose as the number rises.
    if (iLevel > AV_LOG_WARNING) {
        return;
    }
    char sz[512];
    std::vsnprintf(sz, sizeof(sz), pszFormat, args);
    std::string str(sz);
    while (!str.empty() && (str.back() == '\n' || str.back() == '\r')) {
        str.pop_back();
    }
    // libav passes a context whose first field points to its AVClass, which names the component.
    const AVClass* pClass = pAvcl ? *static_cast<AVClass**>(pAvcl) : nullptr;
    LogLine(iLevel <= AV_LOG_ERROR ? LOG_WARN : LOG_DEBUG,
            std::string("libav ") + (pClass ? pClass->item_name(pAvcl) : "?") + ": " + str);
}

}  // namespace

void InitAv()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        av_log_set_level(AV_LOG_WARNING);
        av_log_set_callback(_av_log);
    });
}

std::string AvErrorText(int iError)
{
    char sz[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(iError, sz, sizeof(sz));
    return sz;
}

}  // namespace camsim
