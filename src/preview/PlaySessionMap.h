#pragma once
// CPlaySessionMap: the play-session map, play handle → (session, window that shows it). The preview
// tab owns it; the grid empties it and the device list fills it. It owns neither the sessions (their
// Device does) nor the windows. Log lines call it play_sess_map.
//
// Each entry also keeps the app camera id of the session's camera, read when the entry is made, so
// the entries of a camera that is being deleted can be found without touching its sessions.
//
// Threads: its mutex is the grid's mutex. The user-interface thread holds it around every change of
// the grid's cells and of this map; the preview tab's status thread holds it while it looks up a
// window's session and talks to it. Lock order: this mutex, then a session's. Never wait for another
// thread while holding it.

#include "platform/window/WinDefs.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

class CameraSession;

struct SPlaySession {
    CameraSession* pSession = nullptr;
    HWND hWnd = nullptr;
    int iAppCamId = 0;   // 0 when the session had no camera record
};

class CPlaySessionMap {
public:
    std::recursive_mutex& Mutex() const { return m_mtx; }

    // Enters (or replaces) the entry of a play handle. False for a handle <= 0.
    bool Insert(int iPlayHandle, CameraSession* pSession, HWND hWnd);
    bool Find(int iPlayHandle, SPlaySession& entry) const;
    bool Contains(int iPlayHandle) const;
    bool Erase(int iPlayHandle);
    int Size() const;
    void Clear();
    // Every entry, by ascending play handle.
    std::vector<std::pair<int, SPlaySession>> Entries() const;
    // Play handles of the entries made for a camera.
    std::vector<int> HandlesOfCamera(int iAppCamId) const;

    // The app camera id of a session's camera (0 without a session or record).
    static int AppCamIdOf(const CameraSession* pSession);

private:
    mutable std::recursive_mutex m_mtx;
    std::map<int, SPlaySession> m_map;
};
