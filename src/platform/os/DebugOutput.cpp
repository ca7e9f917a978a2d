/*
 * Writes diagnostic text to stderr and then passes it to a hook that can be replaced at any time.
 * The writing and the hook call both run under one recursive lock, so texts from different threads
 * do not interleave, and a hook may log again.
 */
#include "platform/os/DebugOutput.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

namespace {

// These are function-local statics, so they are ready on first use even during static
// initialisation.
std::recursive_mutex& _channel_lock()
{
    static std::recursive_mutex s_lock;
    return s_lock;
}

DebugOutputHook& _hook()
{
    static DebugOutputHook s_hook;
    return s_hook;
}

std::atomic<bool> g_bToStderr{true};

// Loops over partial writes and retries after EINTR, so the whole text goes out in as few write
// calls as the kernel allows.
void _write_all(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // nowhere to report a failing stderr
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

void DebugOutput(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(_channel_lock());
    if (g_bToStderr.load(std::memory_order_relaxed)) {
        _write_all(STDERR_FILENO, text.data(), text.size());
    }
    // A copy, so a hook that replaces itself does not pull the function out from under the call.
    const DebugOutputHook hook = _hook();
    if (hook) {
        hook(text);
    }
}

DebugOutputHook SetDebugOutputHook(DebugOutputHook hook)
{
    std::lock_guard<std::recursive_mutex> lock(_channel_lock());
    // Swaps under the same lock that DebugOutput holds, and returns the hook it replaced.
    return std::exchange(_hook(), std::move(hook));
}

void SetDebugOutputToStderr(bool enabled)
{
    g_bToStderr.store(enabled, std::memory_order_relaxed);
}
