/*
 * Keeps the process's logins in a map under one mutex, hands out ids from atomic counters, and
 * counts watched-value writes for each camera and for all cameras. A login reads WatchedWrites
 * before it starts and passes that count to Add. Add compares it with the current count under the
 * same lock, so a write recorded by ForgetWatched in between makes the new connection drop the
 * values its login answer carried.
 */
#include "LoginTable.h"

#include <string>
#include <utility>

#include "wire/Payloads.h"

namespace vadev {

int CLoginTable::NewLoginId()
{
    // fetch_add returns the old value, so the first call returns 1 and ids start above 0; that is
    // why Find and Remove treat any id of 0 or below as unknown.
    return m_iLastLoginId.fetch_add(1) + 1;
}

int CLoginTable::NewPlayHandle()
{
    return m_iLastPlayHandle.fetch_add(1) + 1;
}

namespace {

std::string _camera_key(const std::string& strIp, uint16_t wPort)
{
    // The port is part of the key, so two cameras behind the same host address count apart.
    return strIp + ":" + std::to_string(wPort);
}

}  // namespace

uint64_t CLoginTable::_writes_locked(const std::string& strIp, uint16_t wPort) const
{
    auto it = m_mapWrites.find(_camera_key(strIp, wPort));
    // The result adds the writes to every camera and the writes to this camera, so a change in
    // either one moves the total.
    return m_uWritesToAll + (it == m_mapWrites.end() ? 0 : it->second);
}

uint64_t CLoginTable::WatchedWrites(const std::string& strIp, uint16_t wPort) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return _writes_locked(strIp, wPort);
}

void CLoginTable::Add(int iLoginId, std::shared_ptr<CConnection> pConnection, uint64_t uWritesBefore)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The check and the insert happen under the same lock as ForgetWatched. A concurrent write
    // therefore either moves the count before this check, or runs after the insert and finds the
    // login in the map.
    if (_writes_locked(pConnection->Ip(), pConnection->Port()) != uWritesBefore) {
        pConnection->ForgetWatched(wire::WATCHED_ALL);
    }
    m_mapLogins[iLoginId] = std::move(pConnection);
}

std::shared_ptr<CConnection> CLoginTable::Find(int iLoginId) const
{
    if (iLoginId <= 0) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_mapLogins.find(iLoginId);
    return it == m_mapLogins.end() ? nullptr : it->second;
}

std::shared_ptr<CConnection> CLoginTable::Remove(int iLoginId)
{
    if (iLoginId <= 0) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_mapLogins.find(iLoginId);
    if (it == m_mapLogins.end()) {
        return nullptr;
    }
    std::shared_ptr<CConnection> p = std::move(it->second);
    m_mapLogins.erase(it);
    return p;
}

std::vector<std::shared_ptr<CConnection>> CLoginTable::RemoveAll()
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::shared_ptr<CConnection>> vec;
    vec.reserve(m_mapLogins.size());
    for (auto& entry : m_mapLogins) {
        vec.push_back(std::move(entry.second));
    }
    m_mapLogins.clear();
    return vec;
}

size_t CLoginTable::Count() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_mapLogins.size();
}

void CLoginTable::ForgetWatched(const std::string& strIp, uint16_t wPort, uint32_t uMask)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // An empty IP stands for a write that may reach every camera.
    if (strIp.empty()) {
        ++m_uWritesToAll;
    } else {
        ++m_mapWrites[_camera_key(strIp, wPort)];
    }
    // Logins already in the table are told directly; a login still under way is caught by the
    // counter when it reaches Add.
    for (const auto& entry : m_mapLogins) {
        const CConnection& c = *entry.second;
        if (strIp.empty() || (c.Ip() == strIp && c.Port() == wPort)) {
            entry.second->ForgetWatched(uMask);
        }
    }
}

}  // namespace vadev
