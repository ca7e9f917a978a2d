#pragma once
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <string>
#include <thread>
#include <vector>

// An io_context and the threads that run it, started at construction. The library keeps its services
// for the life of the process (they are never destroyed), so a callback or a timer never runs into a
// torn-down context while the process exits.
namespace vadev {

class CIoService {
public:
    CIoService(const char* pszName, int nThreads);
    CIoService(const CIoService&) = delete;
    CIoService& operator=(const CIoService&) = delete;

    asio::io_context& Context() { return m_io; }
    // True on one of this service's threads.
    bool RunsOnThisThread();

private:
    void _run();

    std::string m_strName;
    asio::io_context m_io;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    std::vector<std::thread> m_vecThreads;
};

}  // namespace vadev
