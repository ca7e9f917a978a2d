/*
 * Maps play handles to the session and window showing them, each method taking the recursive mutex
 * for its whole body so callers on the user-interface and status threads see consistent entries.
 * Entries are copied out by Find, Entries and HandlesOfCamera rather than exposed, so nothing a
 * caller holds points into the map after the lock is dropped.
 */
#include "preview/PlaySessionMap.h"

#include "camera/session/CameraSession.h"
#include "registry/model/CameraInfo.h"

int CPlaySessionMap::AppCamIdOf(const CameraSession* pSession)
{
    if (!pSession)
        return 0;
    const CameraInfo* pCamera = pSession->getCamera();
    return pCamera ? pCamera->lAppCamID : 0;
}

bool CPlaySessionMap::Insert(int iPlayHandle, CameraSession* pSession, HWND hWnd)
{
    // Checked before locking: a handle of 0 or below never gets an entry.
    if (iPlayHandle <= 0)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    m_map[iPlayHandle] = SPlaySession{pSession, hWnd, AppCamIdOf(pSession)};
    return true;
}

bool CPlaySessionMap::Find(int iPlayHandle, SPlaySession& entry) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    const auto it = m_map.find(iPlayHandle);
    if (it == m_map.end())
        return false;
    entry = it->second;
    return true;
}

bool CPlaySessionMap::Contains(int iPlayHandle) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    return m_map.count(iPlayHandle) != 0;
}

bool CPlaySessionMap::Erase(int iPlayHandle)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    return m_map.erase(iPlayHandle) != 0;
}

int CPlaySessionMap::Size() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    return static_cast<int>(m_map.size());
}

void CPlaySessionMap::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    m_map.clear();
}

std::vector<std::pair<int, SPlaySession>> CPlaySessionMap::Entries() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    return {m_map.begin(), m_map.end()};
}

std::vector<int> CPlaySessionMap::HandlesOfCamera(int iAppCamId) const
{
    std::vector<int> vec;
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    // Passing 0 matches the entries whose session had no camera record.
    for (const auto& [iHandle, entry] : m_map) {
        if (entry.iAppCamId == iAppCamId)
            vec.push_back(iHandle);
    }
    return vec;
}
