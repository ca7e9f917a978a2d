#include "app/log/AppLog.h"

#include "platform/os/DebugOutput.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace {

std::atomic<IAppLogTarget*> g_pTarget{nullptr};

// Held shared by every running AppLog call, exclusively by a change of target: a window that
// unregisters itself waits for calls still inside its AddLog.
std::shared_mutex& _target_lock()
{
    static std::shared_mutex s_lock;
    return s_lock;
}

}  // namespace

void SetAppLogTarget(IAppLogTarget* target)
{
    std::unique_lock<std::shared_mutex> lock(_target_lock());
    g_pTarget.store(target, std::memory_order_release);
}

IAppLogTarget* GetAppLogTarget()
{
    return g_pTarget.load(std::memory_order_acquire);
}

int AppLog(int level, const QString& text)
{
    if (g_pTarget.load(std::memory_order_acquire) == nullptr) {
        return 0;  // no main window yet (or any more)
    }
    std::shared_lock<std::shared_mutex> lock(_target_lock());
    IAppLogTarget* target = g_pTarget.load(std::memory_order_acquire);
    if (target != nullptr) {
        target->AddLog(level, text);
    }
    return 0;
}

const char* AppLogLabel(int level)
{
    switch (level) {
    case 1:
        return "[ERROR]";
    case 2:
        return "[WARNING]";
    case 3:
        return "[INFO]";
    case 4:
        return "[DEBUG]";
    default:
        return "[UNDEFIND]";
    }
}

int WriteAppLogLine(int threshold, int level, const QString& text)
{
    if (level > threshold) {
        return 1;
    }
    std::string line(AppLogLabel(level));
    line += text.toStdString();
    line += '\n';
    DebugOutput(line);
    return 0;
}

int ClampAppLogThreshold(int level)
{
    if (level < 1) {
        return 1;
    }
    if (level > 4) {
        return 4;
    }
    return level;
}
