#include "LogBackend.h"

#include <pwd.h>
#include <unistd.h>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr size_t kRotateBytes = 10u * 1024 * 1024;
constexpr size_t kRotateFiles = 5;

struct SLogState {
    std::mutex m_lock;
    std::shared_ptr<spdlog::logger> m_pLogger;
    std::string m_strFile;
    bool m_bOpened = false;
    bool m_bEachLine = false;   // VANTREL_LOG_FLUSH=line: every record reaches the file at once
    bool m_bExiting = false;    // the process is exiting: the flusher is gone, records flush at once
};

// Never destroyed: lines may still arrive from other threads while the process exits.
SLogState& _state()
{
    static SLogState* s_pState = new SLogState();
    return *s_pState;
}

// Writes out what the lines below the flush level left in the file's buffer, kLogFlushSeconds
// after the first of them. Sleeps while nothing is waiting. Started with the first such line and
// stopped (after a last flush) when the process exits normally.
struct SLogFlusher {
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::atomic<bool> m_bPending{false};
    bool m_bStop = false;
    bool m_bStarted = false;
    std::thread m_thread;
};

SLogFlusher& _flusher()
{
    static SLogFlusher* s_pFlusher = new SLogFlusher();
    return *s_pFlusher;
}

void _flush_current()
{
    std::shared_ptr<spdlog::logger> logger;
    {
        SLogState& st = _state();
        std::lock_guard<std::mutex> lock(st.m_lock);
        logger = st.m_pLogger;
    }
    if (logger) {
        try {
            logger->flush();
        } catch (...) {
        }
    }
}

void _flusher_run()
{
    SLogFlusher& fl = _flusher();
    std::unique_lock<std::mutex> lock(fl.m_lock);
    for (;;) {
        fl.m_cv.wait(lock, [&fl] { return fl.m_bStop || fl.m_bPending.load(); });
        if (fl.m_bStop) {
            return;
        }
        fl.m_cv.wait_for(lock, std::chrono::seconds(kLogFlushSeconds), [&fl] { return fl.m_bStop; });
        // Cleared before the flush: a line written meanwhile either is in this flush or arms the next.
        fl.m_bPending.store(false);
        lock.unlock();
        _flush_current();
        lock.lock();
    }
}

// Normal exit (or unloading the library): no more waiting, everything out, later lines at once.
void _at_exit()
{
    SLogFlusher& fl = _flusher();
    {
        std::lock_guard<std::mutex> lock(fl.m_lock);
        fl.m_bStop = true;
    }
    fl.m_cv.notify_all();
    if (fl.m_thread.joinable() && fl.m_thread.get_id() != std::this_thread::get_id()) {
        fl.m_thread.join();
    }
    {
        SLogState& st = _state();
        std::lock_guard<std::mutex> lock(st.m_lock);
        st.m_bExiting = true;
    }
    _flush_current();
}

// A line was left in the buffer: make sure a flush follows within kLogFlushSeconds.
// Returns false when no flusher can run (the caller then flushes at once).
bool _flusher_arm()
{
    SLogFlusher& fl = _flusher();
    if (fl.m_bPending.exchange(true)) {
        return true;   // a flush is already due
    }
    std::lock_guard<std::mutex> lock(fl.m_lock);
    if (fl.m_bStop) {
        return false;
    }
    if (!fl.m_bStarted) {
        try {
            fl.m_thread = std::thread(_flusher_run);
        } catch (...) {
            fl.m_bPending.store(false);
            return false;
        }
        fl.m_bStarted = true;
        std::atexit(_at_exit);
    }
    fl.m_cv.notify_one();
    return true;
}

std::shared_ptr<spdlog::logger> _make_logger(spdlog::sink_ptr sink)
{
    auto logger = std::make_shared<spdlog::logger>("ZOVezovAza", std::move(sink));
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%t] %v");
    logger->set_level(spdlog::level::trace);
    // Warnings and errors are written with the sink's warn level and reach the file at once; the
    // rest waits for the flusher (see LogWriteRecord).
    logger->flush_on(spdlog::level::warn);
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
    const char* each = std::getenv("VANTREL_LOG_FLUSH");
    st.m_bEachLine = each != nullptr && std::strcmp(each, "line") == 0;
    if (st.m_pLogger) {
        try {
            st.m_pLogger->flush();   // what the old file still holds; it closes with its last user
        } catch (...) {
        }
    }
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

// The logger, opened on first use; bFlushAll tells whether every line must be flushed at once.
std::shared_ptr<spdlog::logger> _logger(bool& bFlushAll)
{
    SLogState& st = _state();
    std::lock_guard<std::mutex> lock(st.m_lock);
    if (!st.m_bOpened) {
        _open_locked(st, std::string());
    }
    bFlushAll = st.m_bEachLine || st.m_bExiting;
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

void LogWriteRecord(int level, const char* text, size_t len)
{
    try {
        bool bFlushAll = false;
        const std::shared_ptr<spdlog::logger> logger = _logger(bFlushAll);
        if (!logger) {
            return;
        }
        // The caller's level is part of the text; the sink's severity only says whether the line
        // is flushed at once (flush_on warn). Zero and negative levels count as the most severe.
        const bool bNow = level <= kLogFlushLevel || bFlushAll;
        logger->log(spdlog::source_loc{}, bNow ? spdlog::level::warn : spdlog::level::info,
                    spdlog::string_view_t(text, len));
        if (!bNow && !_flusher_arm()) {
            logger->flush();
        }
    } catch (...) {
        // A log line is never worth an exception in the caller.
    }
}

void LogFlush()
{
    try {
        _flush_current();
    } catch (...) {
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
