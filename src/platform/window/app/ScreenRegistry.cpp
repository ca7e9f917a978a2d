/*
 * Keeps a process-wide, mutex-guarded map of screen names to factories that can be registered,
 * listed, and used to build a screen by name.
 */
#include "platform/window/app/ScreenRegistry.h"

#include "platform/window/Wnd.h"

#include <map>
#include <mutex>

namespace {

struct SScreens {
    std::mutex mtx;
    std::map<std::string, ScreenFactory> map;
};

SScreens& _screens()
{
    // A function-local static is built on first use, so registrations from static initialisers in
    // other files still find it ready.
    static SScreens s;
    return s;
}

} // namespace

bool RegisterScreen(const std::string& strName, ScreenFactory factory)
{
    if (strName.empty() || !factory)
        return false;
    SScreens& s = _screens();
    std::lock_guard lock(s.mtx);
    return s.map.emplace(strName, std::move(factory)).second;
}

std::unique_ptr<CWnd> CreateScreen(const std::string& strName, int iLang)
{
    ScreenFactory factory;
    {
        SScreens& s = _screens();
        std::lock_guard lock(s.mtx);
        auto it = s.map.find(strName);
        if (it == s.map.end())
            return nullptr;
        // The factory is copied and called after the lock is released, so a factory may itself
        // register or create screens without deadlocking on the mutex.
        factory = it->second;
    }
    return factory(iLang);
}

std::vector<std::string> ListScreens()
{
    SScreens& s = _screens();
    std::lock_guard lock(s.mtx);
    std::vector<std::string> names;
    // std::map keeps its keys ordered, so the names come out sorted.
    for (const auto& [name, f] : s.map)
        names.push_back(name);
    return names;
}
