#pragma once
#include <atomic>

#include "IoService.h"
#include "LanClient.h"
#include "LoginTable.h"
#include "Notifier.h"

// The library's process-wide state, made on first use and kept until the process ends: the I/O
// thread that runs every connection, the LAN side and its thread, the event thread of the disconnect
// reports and the upgrade progress, and the login table.
namespace vadev {

class CLibrary {
public:
    static CLibrary& Get();

    CIoService& Io() { return m_io; }
    CIoService& Events() { return m_events; }
    CNotifier& Notifier() { return m_notifier; }
    CLoginTable& Logins() { return m_logins; }
    CLanClient& Lan() { return m_lan; }

    std::atomic<int> m_iReconnectMs{0};
    std::atomic<int> m_bReconnect{0};

private:
    CLibrary();

    CIoService m_io;
    CIoService m_lanIo;
    CIoService m_events;
    CNotifier m_notifier;
    CLoginTable m_logins;
    CLanClient m_lan;
};

}  // namespace vadev
