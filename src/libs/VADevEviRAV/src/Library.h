#pragma once
#include <atomic>

#include "IoService.h"
#include "LanClient.h"
#include "LoginTable.h"
#include "Notifier.h"

// The library's process-wide state, made on first use and kept until the process ends: the I/O
// threads that run every connection, the event thread of the disconnect reports, the login table
// and the LAN side.
namespace vadev {

class CLibrary {
public:
    static CLibrary& Get();

    CIoService& Io() { return m_io; }
    CNotifier& Notifier() { return m_notifier; }
    CLoginTable& Logins() { return m_logins; }
    CLanClient& Lan() { return m_lan; }

    std::atomic<int> m_iReconnectMs{0};
    std::atomic<int> m_bReconnect{0};

private:
    CLibrary();

    CIoService m_io;
    CIoService m_events;
    CNotifier m_notifier;
    CLoginTable m_logins;
    CLanClient m_lan;
};

}  // namespace vadev
