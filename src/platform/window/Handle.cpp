/*
 * Maps window handles to CWnd objects in one mutex-guarded table. Ids start at 0x10000 and grow by
 * 4 with each registration, and they are never reused, so a stale handle from a destroyed window
 * finds nothing.
 */
#include "platform/window/Handle.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace {

struct SHandleTable {
    std::mutex mtx;
    std::unordered_map<std::uintptr_t, CWnd*> map;
    std::uintptr_t next = 0x10000;
};

SHandleTable& _table()
{
    // A function-local static is built on first use, from whichever thread calls first.
    static SHandleTable table;
    return table;
}

std::uintptr_t _id_of(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }

} // namespace

CWnd* FromHandle(HWND hWnd)
{
    // A null handle returns null without taking the lock.
    if (!hWnd)
        return nullptr;
    SHandleTable& t = _table();
    std::lock_guard lock(t.mtx);
    auto it = t.map.find(_id_of(hWnd));
    return it == t.map.end() ? nullptr : it->second;
}

bool IsWindow(HWND hWnd) { return FromHandle(hWnd) != nullptr; }

HWND RegisterWindowHandle(CWnd* pWnd)
{
    SHandleTable& t = _table();
    std::lock_guard lock(t.mtx);
    const std::uintptr_t id = t.next;
    t.next += 4;   // keeps the pointer form aligned, which some callers assume
    t.map.emplace(id, pWnd);
    return reinterpret_cast<HWND>(id);
}

void UnregisterWindowHandle(HWND hWnd)
{
    if (!hWnd)
        return;
    SHandleTable& t = _table();
    std::lock_guard lock(t.mtx);
    t.map.erase(_id_of(hWnd));
}
