#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "bus/INotifySink.h"

// The notification bus. Notify calls every sink registered for the id, in registration order, on
// the caller's thread. Delivery walks a snapshot of the registrations taken under the lock and
// calls outside it, so a sink may add or remove registrations (its own or others') while it is
// being called: a registration removed meanwhile is not called, one added meanwhile is not called
// for this delivery.
class CNotifyManager : public INotifyManager {
public:
    CNotifyManager() = default;
    ~CNotifyManager() override;
    CNotifyManager(const CNotifyManager&) = delete;
    CNotifyManager& operator=(const CNotifyManager&) = delete;

    int AddNotify(int id, INotifySink* sink) override;
    int RemoveNotify(int id, INotifySink* sink) override;
    int Notify(int id, NotifyParam param) override;
    bool HasNotify(int id) override;

private:
    struct Registration {
        INotifySink* pSink;
        uint64_t uSerial;  // tells a removed and re-added registration from the original
    };

    bool _still_registered(int id, const Registration& reg);

    std::mutex m_mutex;
    std::map<int, std::vector<Registration>> m_mapSinks;
    uint64_t m_uNextSerial = 1;
};
