#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "wire/Records.h"

// A camera's LAN side for the tests: a UDP socket on 127.0.0.1 (ephemeral port) that answers the
// search with its search record and the login-less network and Wi-Fi requests addressed to its
// serial number. A rogue mode sends every answer a second time from another socket, which is not a
// configured target and must be ignored.
namespace camtest {

class CFakeLanCamera {
public:
    CFakeLanCamera(const std::string& strSerial, int32_t iCameraId);
    ~CFakeLanCamera();
    CFakeLanCamera(const CFakeLanCamera&) = delete;
    CFakeLanCamera& operator=(const CFakeLanCamera&) = delete;

    uint16_t Port() const { return m_wPort; }
    std::string Target() const { return "127.0.0.1:" + std::to_string(m_wPort); }
    void SetRogue(bool bRogue) { m_bRogue.store(bRogue); }
    int Requests(uint16_t uType) const;
    LanNetworkInfo LastNetworkSet() const;

private:
    void _run();

    std::string m_strSerial;
    int32_t m_iCameraId;
    int m_iFd = -1;
    int m_iRogueFd = -1;
    uint16_t m_wPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bRogue{false};
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::map<uint16_t, int> m_mapRequests;
    LanNetworkInfo m_stLastSet{};
};

}  // namespace camtest
