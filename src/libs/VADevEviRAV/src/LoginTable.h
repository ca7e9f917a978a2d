#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Connection.h"

// The logins of the process by id. Login ids and play handles come from counters that only grow, so
// an id is never handed out twice while the process runs. A broken login stays in the table (its id
// answers "not logged in" and fails calls with SDK_ERR_CONN_BROKEN) until it is logged out.
namespace vadev {

class CLoginTable {
public:
    int NewLoginId();
    int NewPlayHandle();

    // How many times this process may have changed the watched values of the camera at strIp:wPort
    // (requests through its logins, and LAN writes, which may reach any camera). A login reads it
    // before it starts and passes it to Add.
    uint64_t WatchedWrites(const std::string& strIp, uint16_t wPort) const;
    // Adds a logged-in connection. When the camera's watched-writes count moved since uWritesBefore,
    // the values its login answer carried may predate a write of this process: they are dropped.
    void Add(int iLoginId, std::shared_ptr<CConnection> pConnection, uint64_t uWritesBefore);
    std::shared_ptr<CConnection> Find(int iLoginId) const;
    std::shared_ptr<CConnection> Remove(int iLoginId);
    std::vector<std::shared_ptr<CConnection>> RemoveAll();
    size_t Count() const;
    // A write of this process may change the watched values of uMask of the camera at strIp:wPort
    // (of every camera when strIp is empty): every login to it asks for them from now on, and so does
    // a login under way (its Add sees the count moved).
    void ForgetWatched(const std::string& strIp, uint16_t wPort, uint32_t uMask);

private:
    std::atomic<int> m_iLastLoginId{0};
    std::atomic<int> m_iLastPlayHandle{0};
    mutable std::mutex m_lock;
    std::unordered_map<int, std::shared_ptr<CConnection>> m_mapLogins;
    // Watched-value writes per camera ("ip:port"; one entry per camera written to) and to all cameras.
    std::unordered_map<std::string, uint64_t> m_mapWrites;
    uint64_t m_uWritesToAll = 0;

    uint64_t _writes_locked(const std::string& strIp, uint16_t wPort) const;
};

}  // namespace vadev
