#include "Library.h"

namespace vadev {

namespace {
// Control traffic is light; two threads keep one slow callback from stalling every other login.
constexpr int kIoThreads = 2;
}  // namespace

CLibrary::CLibrary()
    : m_io("camera I/O", kIoThreads), m_events("camera events", 1), m_notifier(m_events), m_lan(m_io.Context())
{
}

CLibrary& CLibrary::Get()
{
    // Never destroyed: library threads may still run while the process exits.
    static CLibrary* s_pLibrary = new CLibrary();
    return *s_pLibrary;
}

}  // namespace vadev
