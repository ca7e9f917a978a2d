/*
 * Runs the text control channel over asio. The acceptor lives on a strand of its own. Each
 * accepted socket gets a fresh strand and is wrapped in a CControlConnection, which reads one
 * newline-terminated line, passes it to CSimHost::Execute and writes the answer before reading the
 * next line. Connections keep themselves alive through the shared_from_this pointer captured in
 * their pending handlers. The server holds only weak pointers, guarded by m_mtx, which it uses to
 * count connections and to close them on Stop. Stop and the accept handler both run on the server
 * strand, so closing the acceptor cannot race the accept loop.
 */
#include "control/ControlServer.h"

#include <future>

#include "server/Log.h"
#include "server/SimHost.h"

namespace camsim {

class CControlConnection : public std::enable_shared_from_this<CControlConnection> {
public:
    CControlConnection(asio::ip::tcp::socket socket, CSimHost& host) : m_socket(std::move(socket)), m_host(host) {}

    void Start()
    {
        // Reading starts on the socket's own executor rather than on the caller's thread. The
        // captured shared pointer keeps the connection alive while the read is pending.
        asio::post(m_socket.get_executor(), [self = shared_from_this()] { self->_read(); });
    }

    void Close()
    {
        // Closing is posted for the same reason; a pending read then completes with an error, and
        // the connection drops its last reference.
        asio::post(m_socket.get_executor(), [self = shared_from_this()] {
            asio::error_code ec;
            self->m_socket.close(ec);
        });
    }

private:
    void _read()
    {
        // The streambuf's maximum of kMaxLine bounds a line; if no newline appears within it, the
        // read fails with not_found.
        asio::async_read_until(m_socket, m_buffer, '\n',
                               [self = shared_from_this()](const asio::error_code& ec, size_t n) { self->_on_line(ec, n); });
    }

    void _on_line(const asio::error_code& ec, size_t nBytes)
    {
        if (ec) {
            if (ec == asio::error::not_found) {
                // An overlong line gets one error answer, and the connection is closed once that
                // answer is written.
                _send("ERR line too long", true);
            }
            return;
        }
        // nBytes counts up to and including the newline; bytes read beyond it stay in the buffer
        // for the next line.
        std::string strLine(asio::buffers_begin(m_buffer.data()),
                            asio::buffers_begin(m_buffer.data()) + static_cast<std::ptrdiff_t>(nBytes));
        m_buffer.consume(nBytes);
        // Both LF and CRLF endings are stripped.
        while (!strLine.empty() && (strLine.back() == '\n' || strLine.back() == '\r')) {
            strLine.pop_back();
        }
        if (strLine == "quit" || strLine == "exit") {
            _send("OK bye", true);
            return;
        }
        Logf(LOG_DEBUG, "control: %s", strLine.c_str());
        // Only one command is in flight at a time: the next read is started by the write handler.
        _send(m_host.Execute(strLine), false);
    }

    void _send(std::string strAnswer, bool bClose)
    {
        // The answer lives in a shared string captured by the handler, so the buffer stays valid
        // until the write completes.
        auto pText = std::make_shared<std::string>(std::move(strAnswer) + "\n");
        asio::async_write(m_socket, asio::buffer(*pText),
                          [self = shared_from_this(), pText, bClose](const asio::error_code& ec, size_t) {
                              // A write error or a requested close ends the connection; otherwise
                              // the next line is read.
                              if (ec || bClose) {
                                  asio::error_code ec2;
                                  self->m_socket.close(ec2);
                                  return;
                              }
                              self->_read();
                          });
    }

    asio::ip::tcp::socket m_socket;
    CSimHost& m_host;
    asio::streambuf m_buffer{CControlServer::kMaxLine};
};

CControlServer::CControlServer(asio::io_context& io, CSimHost& host)
    : m_io(io), m_host(host), m_strand(asio::make_strand(io)), m_acceptor(m_strand)
{
}

CControlServer::~CControlServer() = default;

int CControlServer::Start(const std::string& strIp, uint16_t uPort)
{
    asio::error_code ec;
    // Each step runs only while ec is clear, so the first failure, including a bad address, is the
    // one logged.
    const asio::ip::tcp::endpoint ep(asio::ip::make_address_v4(strIp, ec), uPort);
    if (!ec) {
        m_acceptor.open(ep.protocol(), ec);
    }
    if (!ec) {
        m_acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        m_acceptor.bind(ep, ec);
    }
    if (!ec) {
        m_acceptor.listen(16, ec);
    }
    if (ec) {
        Logf(LOG_ERROR, "control: can not listen on %s:%u: %s", strIp.c_str(), uPort, ec.message().c_str());
        m_acceptor.close(ec);
        return 1;
    }
    // With port 0 the system picks a port; the real port is read back and published through the
    // atomic m_uPort.
    m_uPort = m_acceptor.local_endpoint(ec).port();
    Logf(LOG_INFO, "control channel on %s:%u", strIp.c_str(), m_uPort.load());
    _accept();
    return 0;
}

void CControlServer::Stop()
{
    std::promise<void> done;
    // The lambda captures locals by reference; the wait below keeps them alive until the lambda
    // has run.
    asio::post(m_strand, [&] {
        asio::error_code ec;
        m_acceptor.close(ec);
        std::lock_guard<std::mutex> lock(m_mtx);
        for (const auto& w : m_vecConnections) {
            if (auto p = w.lock()) {
                p->Close();
            }
        }
        m_vecConnections.clear();
        done.set_value();
    });
    done.get_future().wait();
}

void CControlServer::_accept()
{
    // Each accepted socket is bound to a new strand, while the completion handler runs on the
    // server strand.
    m_acceptor.async_accept(asio::make_strand(m_io),
                            asio::bind_executor(m_strand, [this](const asio::error_code& ec, asio::ip::tcp::socket sock) {
                                // A closed acceptor means Stop ran, so the loop ends without
                                // re-arming.
                                if (!m_acceptor.is_open()) {
                                    return;
                                }
                                if (!ec) {
                                    std::lock_guard<std::mutex> lock(m_mtx);
                                    auto& vec = m_vecConnections;
                                    // Expired entries are pruned first, so kMaxConnections counts
                                    // only live connections; a socket over the limit is closed at
                                    // once.
                                    vec.erase(std::remove_if(vec.begin(), vec.end(),
                                                             [](const auto& w) { return w.expired(); }),
                                              vec.end());
                                    if (vec.size() >= kMaxConnections) {
                                        asio::error_code ec2;
                                        sock.close(ec2);
                                    } else {
                                        auto p = std::make_shared<CControlConnection>(std::move(sock), m_host);
                                        vec.push_back(p);
                                        p->Start();
                                    }
                                }
                                // The accept is re-armed after errors as well as after successes.
                                _accept();
                            }));
}

}  // namespace camsim
