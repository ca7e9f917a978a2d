/*
 * Keeps, per notification id, an ordered list of sink registrations under one mutex. Notify copies
 * the id's list, releases the lock, and then calls each copied entry that _still_registered still
 * finds by serial. That way sinks may subscribe or unsubscribe while a delivery is running.
 */
#include "bus/NotifyManager.h"

#include <algorithm>

CNotifyManager::~CNotifyManager()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapSinks.clear();
}

int CNotifyManager::AddNotify(int id, INotifySink* sink)
{
    if (sink == nullptr) {
        return 1;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Duplicates are kept: a sink added twice for one id gets two serials and is called twice per
    // Notify.
    m_mapSinks[id].push_back(Registration{sink, m_uNextSerial++});
    return 0;
}

int CNotifyManager::RemoveNotify(int id, INotifySink* sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_mapSinks.find(id);
    if (it == m_mapSinks.end()) {
        return 1;
    }
    auto& list = it->second;
    // Only the first matching registration is removed, so a sink added twice needs two removals.
    auto pos = std::find_if(list.begin(), list.end(),
                            [sink](const Registration& r) { return r.pSink == sink; });
    if (pos == list.end()) {
        return 2;
    }
    list.erase(pos);  // the id's list stays, possibly empty
    return 0;
}

bool CNotifyManager::_still_registered(int id, const Registration& reg)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_mapSinks.find(id);
    if (it == m_mapSinks.end()) {
        return false;
    }
    // Matching by serial rather than by pointer means that a sink removed and re-added during
    // delivery is skipped for its old snapshot entry.
    return std::any_of(it->second.begin(), it->second.end(), [&reg](const Registration& r) {
        return r.uSerial == reg.uSerial;
    });
}

int CNotifyManager::Notify(int id, NotifyParam param)
{
    std::vector<Registration> snapshot;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_mapSinks.find(id);
        if (it == m_mapSinks.end()) {
            return 0;
        }
        snapshot = it->second;
    }
    for (const Registration& reg : snapshot) {
        if (_still_registered(id, reg)) {
            reg.pSink->NotifySink(id, param);
        }
    }
    return 0;
}

bool CNotifyManager::HasNotify(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns true even after every sink has been removed, since RemoveNotify leaves the empty
    // list in place.
    return m_mapSinks.find(id) != m_mapSinks.end();
}

INotifyManager* GetNotifyManager()
{
    static CNotifyManager s_bus;
    return &s_bus;
}
