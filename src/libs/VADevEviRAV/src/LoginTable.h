#pragma once
#include <atomic>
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

    void Add(int iLoginId, std::shared_ptr<CConnection> pConnection);
    std::shared_ptr<CConnection> Find(int iLoginId) const;
    std::shared_ptr<CConnection> Remove(int iLoginId);
    std::vector<std::shared_ptr<CConnection>> RemoveAll();
    size_t Count() const;
    // Every login to the camera at strIp:wPort (every login at all when strIp is empty) asks for the
    // watched values of uMask from now on.
    void ForgetWatched(const std::string& strIp, uint16_t wPort, uint32_t uMask);

private:
    std::atomic<int> m_iLastLoginId{0};
    std::atomic<int> m_iLastPlayHandle{0};
    mutable std::mutex m_lock;
    std::unordered_map<int, std::shared_ptr<CConnection>> m_mapLogins;
};

}  // namespace vadev
