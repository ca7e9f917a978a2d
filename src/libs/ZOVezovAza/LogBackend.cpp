#include "LogBackend.h"

#include <pwd.h>
#include <unistd.h>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr size_t kRotateBytes = 10u * 1024 * 1024;
constexpr size_t kRotateFiles = 5;

struct SLogState {
    std::mutex m_lock;
    std::shared_ptr<spdlog::logger> m_pLogger;
    std::string m_strFile;
    bool m_bOpened = false;
};

// Never destroyed: lines may still arrive from other threads while the process exits.
SLogState& _state()
{
    static SLogState* s_pState = new SLogState();
    return *s_pState;
}

std::shared_ptr<spdlog::logger> _make_logger(spdlog::sink_ptr sink)
{
    auto logger = std::make_shared<spdlog::logger>("ZOVezovAza", std::move(sink));
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%t] %v");
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);  // every line reaches the file at once
    return logger;
}

std::shared_ptr<spdlog::logger> _stderr_logger()
{
    try {
        return _make_logger(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    } catch (...) {
        return nullptr;
    }
}

// Opens path as a rotating file; null when the folder or the file cannot be made.
std::shared_ptr<spdlog::logger> _file_logger(const std::string& path)
{
    if (path.empty()) {
        return nullptr;
    }
    try {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) {
            std::filesystem::create_directories(parent, ec);
            if (ec) {
                return nullptr;
            }
        }
        return _make_logger(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kRotateBytes, kRotateFiles));
    } catch (...) {
        return nullptr;
    }
}

// Must be called with the state locked.
int _open_locked(SLogState& st, const std::string& requested)
{
    const std::string path = requested.empty() ? LogDefaultFile() : requested;
    std::shared_ptr<spdlog::logger> logger = _file_logger(path);
    st.m_bOpened = true;
    if (logger) {
        st.m_pLogger = std::move(logger);
        st.m_strFile = path;
        return 0;
    }
    st.m_pLogger = _stderr_logger();
    st.m_strFile.clear();
    return 1;
}

std::shared_ptr<spdlog::logger> _logger()
{
    SLogState& st = _state();
    std::lock_guard<std::mutex> lock(st.m_lock);
    if (!st.m_bOpened) {
        _open_locked(st, std::string());
    }
    return st.m_pLogger;
}

std::string _home_dir()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    std::vector<char> buf(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return std::string();
}

}  // namespace

std::string LogDefaultFile()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state != nullptr && state[0] == '/') {
        base = state;
    } else {
        const std::string home = _home_dir();
        if (home.empty()) {
            return std::string();
        }
        base = home + "/.local/state";
    }
    return base + "/vantrel/log/vantrel.log";
}

void LogWriteRecord(const char* text, size_t len)
{
    try {
        const std::shared_ptr<spdlog::logger> logger = _logger();
        if (!logger) {
            return;
        }
        // The caller's level is part of the text; the sink's own severity is not used.
        logger->log(spdlog::source_loc{}, spdlog::level::info, spdlog::string_view_t(text, len));
    } catch (...) {
        // A log line is never worth an exception in the caller.
    }
}

int LogOpenFile(const std::string& path)
{
    try {
        SLogState& st = _state();
        std::lock_guard<std::mutex> lock(st.m_lock);
        return _open_locked(st, path);
    } catch (...) {
        return 1;
    }
}

std::string LogCurrentFile()
{
    try {
        SLogState& st = _state();
        std::lock_guard<std::mutex> lock(st.m_lock);
        return st.m_strFile;
    } catch (...) {
        return std::string();
    }
}
