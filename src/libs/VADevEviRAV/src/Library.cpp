#include "Library.h"

namespace vadev {

// One I/O thread carries every login's socket: control traffic is light and the media frames only pass
// through on their way to the streams' own threads. No caller code runs on it, so a slow callback
// never stalls a login, and no second thread takes turns with it on every answer (a wake-up more per
// call). The LAN socket and its callbacks have a thread of their own; the disconnect reports and the
// camera's upgrade progress go out on the event thread.
CLibrary::CLibrary()
    : m_io("camera I/O", 1),
      m_lanIo("camera LAN", 1),
      m_events("camera events", 1),
      m_notifier(m_events),
      m_lan(m_lanIo.Context())
{
}

CLibrary& CLibrary::Get()
{
    // Never destroyed: library threads may still run while the process exits.
    static CLibrary* s_pLibrary = new CLibrary();
    return *s_pLibrary;
}

}  // namespace vadev
