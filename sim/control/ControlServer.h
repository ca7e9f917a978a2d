#pragma once
#include <asio.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The control channel: a line-based text protocol on a loopback TCP port. Each line is one command of
// CSimHost::Execute; each answer is one line. Lines longer than kMaxLine close the connection.
namespace camsim {

class CSimHost;
class CControlConnection;

class CControlServer {
public:
    static constexpr size_t kMaxLine = 4096;
    static constexpr size_t kMaxConnections = 16;

    CControlServer(asio::io_context& io, CSimHost& host);
    ~CControlServer();

    // 0, or 1 when the address and port can not be bound.
    int Start(const std::string& strIp, uint16_t uPort);
    // Closes the listener and every connection; blocks until done (not from an io thread).
    void Stop();
    uint16_t Port() const { return m_uPort.load(); }

private:
    void _accept();

    asio::io_context& m_io;
    CSimHost& m_host;
    asio::strand<asio::io_context::executor_type> m_strand;
    asio::ip::tcp::acceptor m_acceptor;
    std::atomic<uint16_t> m_uPort{0};
    std::mutex m_mtx;
    std::vector<std::weak_ptr<CControlConnection>> m_vecConnections;
};

}  // namespace camsim
