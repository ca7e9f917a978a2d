/*
 * Starts the virtual camera program as a child process and drives it over a TCP control channel on
 * loopback. The constructor forks and execs the simulator with its stdout on a pipe, reads its
 * first line to learn the control port, then connects. Any failure leaves m_strError set and no
 * control socket, which Started reports. Control and StatusField send one line and read one answer
 * line through _read_line, which keeps bytes past a newline in m_strPending for the next call. The
 * destructor closes the channel, stops the child with SIGTERM and then SIGKILL, and removes the
 * state folder.
 */
#include "SimProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace systest {

namespace {

// Host byte order, so that CameraIp can add a camera offset as a number and carry into the higher
// octets.
uint32_t _v4(const std::string& str)
{
    in_addr addr{};
    inet_pton(AF_INET, str.c_str(), &addr);
    return ntohl(addr.s_addr);
}

}  // namespace

CSimProcess::CSimProcess(int nCameras, const std::string& strBaseIp, unsigned uRebootMs) : m_strBaseIp(strBaseIp)
{
    char szDir[] = "/tmp/vantrel-camsim-XXXXXX";
    if (mkdtemp(szDir) == nullptr) {
        m_strError = "no state folder";
        return;
    }
    m_strDir = szDir;
    int aiPipe[2] = {-1, -1};
    if (pipe(aiPipe) != 0) {
        m_strError = "no pipe";
        return;
    }
    const std::string strCount = std::to_string(nCameras);
    const std::string strReboot = std::to_string(uRebootMs);
    const std::string strLog = m_strDir + "/camsim.log";
    m_pid = fork();
    // In the child, stdout goes to the pipe so the parent can read the start line, and stderr goes
    // to camsim.log in the state folder; both original pipe ends are then closed.
    if (m_pid == 0) {
        dup2(aiPipe[1], STDOUT_FILENO);
        const int iLog = open(strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (iLog >= 0) {
            dup2(iLog, STDERR_FILENO);
        }
        close(aiPipe[0]);
        close(aiPipe[1]);
        execl(VANTREL_CAMSIM_PATH, "vantrel-camsim", "--dir", m_strDir.c_str(), "--count", strCount.c_str(),
              "--base-ip", strBaseIp.c_str(), "--control", "0", "--reboot-ms", strReboot.c_str(), "--log-level",
              "info", static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit leaves the stdio buffers and atexit handlers copied
        // from the test process untouched.
        _exit(127);
    }
    // The parent closes its write end so that a read sees end of file if the child dies before
    // writing a line.
    close(aiPipe[1]);
    if (m_pid < 0) {
        close(aiPipe[0]);
        m_strError = "fork failed";
        return;
    }
    // "vantrel-camsim: N camera(s) from IP, control on 127.0.0.1:PORT"
    const std::string strLine = _read_line(aiPipe[0], 10000);
    close(aiPipe[0]);
    // Anything read from the pipe after the start line must not be taken as a control answer,
    // since _read_line shares this buffer.
    m_strPending.clear();
    const size_t nAt = strLine.find("control on 127.0.0.1:");
    if (nAt == std::string::npos) {
        m_strError = "the simulator did not start: '" + strLine + "'";
        return;
    }
    const int iPort = std::atoi(strLine.c_str() + nAt + 21);
    const int iFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(iPort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (iFd < 0 || connect(iFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        if (iFd >= 0) {
            close(iFd);
        }
        m_strError = "no control channel";
        return;
    }
    m_iControlFd = iFd;
}

CSimProcess::~CSimProcess()
{
    if (m_iControlFd >= 0) {
        close(m_iControlFd);
    }
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int iStatus = 0;
        // Up to 100 checks 50 ms apart, about five seconds, for the child to exit after SIGTERM.
        for (int i = 0; i < 100 && waitpid(m_pid, &iStatus, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Still running: it is killed and then reaped with a blocking wait, so no zombie is left.
        if (waitpid(m_pid, &iStatus, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &iStatus, 0);
        }
    }
    // Setting VANTREL_KEEP_CAMSIM_DIR keeps the folder, with camsim.log, after the run.
    if (!m_strDir.empty() && std::getenv("VANTREL_KEEP_CAMSIM_DIR") == nullptr) {
        std::error_code ec;
        std::filesystem::remove_all(m_strDir, ec);
    }
}

// Returns the next line without its newline; it returns an empty string on deadline, poll failure
// or end of file, and a partial line then stays in m_strPending.
std::string CSimProcess::_read_line(int iFd, int iTimeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    for (;;) {
        const size_t nEnd = m_strPending.find('\n');
        if (nEnd != std::string::npos) {
            std::string strLine = m_strPending.substr(0, nEnd);
            m_strPending.erase(0, nEnd + 1);
            return strLine;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::string();
        }
        pollfd pfd{iFd, POLLIN, 0};
        // Waits only for what is left of the deadline, so several partial reads share one
        // time-out.
        if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) {
            return std::string();
        }
        char szBuffer[4096];
        const ssize_t n = read(iFd, szBuffer, sizeof(szBuffer));
        if (n <= 0) {
            return std::string();
        }
        m_strPending.append(szBuffer, static_cast<size_t>(n));
    }
}

std::string CSimProcess::Control(const std::string& strLine)
{
    if (m_iControlFd < 0) {
        return std::string();
    }
    const std::string strOut = strLine + "\n";
    // MSG_NOSIGNAL makes a closed peer give an error instead of a SIGPIPE that would end the test
    // process; a short send counts as a broken channel.
    if (send(m_iControlFd, strOut.data(), strOut.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(strOut.size())) {
        return std::string();
    }
    return _read_line(m_iControlFd, 10000);
}

std::string CSimProcess::StatusField(int iCamera, const std::string& strKey)
{
    // The leading space lets a key at the very start of the answer match too. For the answer "OK
    // id=7 type=2" and key "type", the needle " type=" is found and the value runs to the end,
    // because find returns npos and substr then takes the rest.
    const std::string strLine = " " + Control("status " + std::to_string(iCamera));
    const std::string strNeedle = " " + strKey + "=";
    const size_t nAt = strLine.find(strNeedle);
    if (nAt == std::string::npos) {
        return std::string();
    }
    const size_t nStart = nAt + strNeedle.size();
    return strLine.substr(nStart, strLine.find(' ', nStart) - nStart);
}

std::string CSimProcess::CameraIp(int iCamera) const
{
    const uint32_t u = _v4(m_strBaseIp) + static_cast<uint32_t>(iCamera - 1);
    return std::to_string(u >> 24) + "." + std::to_string((u >> 16) & 255) + "." + std::to_string((u >> 8) & 255) +
           "." + std::to_string(u & 255);
}

}  // namespace systest
