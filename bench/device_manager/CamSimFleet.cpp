/*
 * Starts, talks to and stops vantrel-camsim child processes that host cameras on consecutive
 * loopback addresses. Start splits the cameras into processes of at most kMaxPerProcess each.
 * _start_one forks each process, reads its start line from a pipe to learn its control port, and
 * connects to that port. Control sends a command to the process that owns a fleet-wide camera
 * number, renumbering the camera inside that process, and reads one answer line. Stop, also run by
 * the destructor, closes the channels, signals every process and reaps it.
 */
#include "CamSimFleet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace devbench {

namespace {

// Reads up to the next line end into strLine; false at a time-out or when the descriptor closed.
bool _read_line(int iFd, std::string& strPending, std::string& strLine, int iTimeoutMs)
{
    // The deadline covers the whole call, not each read: poll gets only the time that is left.
    // Bytes past the line end stay in strPending for the next call, so with pending "abc\ndef" the
    // line is "abc" and "def" remains.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    for (;;) {
        const size_t nEnd = strPending.find('\n');
        if (nEnd != std::string::npos) {
            strLine = strPending.substr(0, nEnd);
            strPending.erase(0, nEnd + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd pfd{iFd, POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char sz[512];
        const ssize_t n = read(iFd, sz, sizeof(sz));
        if (n <= 0)
            return false;
        strPending.append(sz, static_cast<size_t>(n));
    }
}

int _connect_control(int iPort)
{
    const int iFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(iPort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (iFd >= 0 && connect(iFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0)
        return iFd;
    if (iFd >= 0)
        close(iFd);
    return -1;
}

}  // namespace

uint32_t ParseIpv4(const std::string& strIp)
{
    in_addr addr{};
    // The result is in host order, so adding i to it steps to the i-th following address.
    return inet_pton(AF_INET, strIp.c_str(), &addr) == 1 ? ntohl(addr.s_addr) : 0;
}

std::string Ipv4Text(uint32_t uHost)
{
    in_addr addr{};
    addr.s_addr = htonl(uHost);
    char sz[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &addr, sz, sizeof(sz));
    return sz;
}

CCamSimFleet::~CCamSimFleet() { Stop(); }

int CCamSimFleet::Start(const std::string& strCamsim, const std::string& strFolder, int nCameras,
                        const std::string& strBaseIp)
{
    const uint32_t uBase = ParseIpv4(strBaseIp);
    // A text that does not parse gives 0, which fails this check too.
    if ((uBase >> 24) != 127) {
        m_strError = strBaseIp + " is not a loopback address";
        return 1;
    }
    // With 600 cameras, processes start at cameras 1, 251 and 501 with 250, 250 and 100 cameras.
    // They use the base address plus 0, 250 and 500, in folders camsim-1 to camsim-3.
    for (int iFirst = 1; iFirst <= nCameras; iFirst += kMaxPerProcess) {
        SProcess proc;
        proc.m_iFirst = iFirst;
        proc.m_iCount = std::min(kMaxPerProcess, nCameras - iFirst + 1);
        const std::string strIp = Ipv4Text(uBase + static_cast<uint32_t>(iFirst - 1));
        const std::string strDir = strFolder + "/camsim-" + std::to_string(m_vecProcesses.size() + 1);
        // A process that failed to start was never added to m_vecProcesses, so _start_one kills
        // and reaps it itself; Stop ends the ones started before it.
        if (_start_one(strCamsim, strDir, proc, strIp) != 0) {
            Stop();
            return 1;
        }
        m_vecProcesses.push_back(std::move(proc));
    }
    return 0;
}

int CCamSimFleet::_start_one(const std::string& strCamsim, const std::string& strDir, SProcess& proc,
                             const std::string& strBaseIp)
{
    std::error_code ec;
    std::filesystem::create_directories(strDir, ec);
    int aiPipe[2] = {-1, -1};
    if (pipe(aiPipe) != 0) {
        m_strError = "no pipe";
        return 1;
    }
    const std::string strCount = std::to_string(proc.m_iCount);
    const std::string strLog = strDir + "/camsim.log";
    std::fflush(stdout);   // or the child's copy of what is buffered would be written twice
    proc.m_pid = fork();
    // In the child, stdout goes to the pipe so the parent can read the start line, and stderr goes
    // to camsim.log. If execl returns, the child exits with 127 through _exit, without running the
    // parent's exit handlers.
    if (proc.m_pid == 0) {
        dup2(aiPipe[1], STDOUT_FILENO);
        const int iLog = open(strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (iLog >= 0)
            dup2(iLog, STDERR_FILENO);
        close(aiPipe[0]);
        close(aiPipe[1]);
        // Connections are kept for the whole run; the default of 64 per camera is plenty.
        execl(strCamsim.c_str(), "vantrel-camsim", "--dir", strDir.c_str(), "--count", strCount.c_str(), "--base-ip",
              strBaseIp.c_str(), "--control", "0", "--log-level", "warn", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end so that a read sees end of file if the child dies before
    // writing.
    close(aiPipe[1]);
    if (proc.m_pid < 0) {
        close(aiPipe[0]);
        m_strError = "fork failed";
        return 1;
    }
    // "vantrel-camsim: N camera(s) from IP, control on 127.0.0.1:PORT"
    std::string strLine;
    const bool bLine = _read_line(aiPipe[0], proc.m_strPending, strLine, 30000);
    close(aiPipe[0]);
    // Pipe bytes left after the start line are dropped so they do not mix into the control
    // channel's answers, which share m_strPending.
    proc.m_strPending.clear();
    const size_t nAt = bLine ? strLine.find("control on 127.0.0.1:") : std::string::npos;
    if (nAt == std::string::npos) {
        m_strError = "vantrel-camsim for " + strCount + " camera(s) from " + strBaseIp + " did not start ('" + strLine +
                     "'); see " + strLog;
        kill(proc.m_pid, SIGKILL);
        waitpid(proc.m_pid, nullptr, 0);
        return 1;
    }
    proc.m_iControlFd = _connect_control(std::atoi(strLine.c_str() + nAt + 21));
    if (proc.m_iControlFd < 0) {
        m_strError = "no control channel to the simulator from " + strBaseIp;
        kill(proc.m_pid, SIGKILL);
        waitpid(proc.m_pid, nullptr, 0);
        return 1;
    }
    return 0;
}

void CCamSimFleet::Stop()
{
    // Every process is signalled before any is waited for, so they all shut down together. Each
    // then gets up to 200 checks 50 ms apart, about 10 s, before SIGKILL and a blocking wait.
    for (SProcess& proc : m_vecProcesses) {
        if (proc.m_iControlFd >= 0)
            close(proc.m_iControlFd);
        if (proc.m_pid > 0)
            kill(proc.m_pid, SIGTERM);
    }
    for (SProcess& proc : m_vecProcesses) {
        if (proc.m_pid <= 0)
            continue;
        int iStatus = 0;
        for (int i = 0; i < 200 && waitpid(proc.m_pid, &iStatus, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waitpid(proc.m_pid, &iStatus, WNOHANG) == 0) {
            kill(proc.m_pid, SIGKILL);
            waitpid(proc.m_pid, &iStatus, 0);
        }
    }
    // Clearing the list makes a second Stop, such as the one from the destructor, do nothing.
    m_vecProcesses.clear();
}

std::string CCamSimFleet::Control(int iCamera, const std::string& strCommand)
{
    for (SProcess& proc : m_vecProcesses) {
        if (iCamera < proc.m_iFirst || iCamera >= proc.m_iFirst + proc.m_iCount)
            continue;
        // The command names the camera by its number inside its process.
        const std::string strLine =
            strCommand.substr(0, strCommand.find(' ')) + " " + std::to_string(iCamera - proc.m_iFirst + 1) +
            (strCommand.find(' ') == std::string::npos ? "" : strCommand.substr(strCommand.find(' '))) + "\n";
        // For example, camera 260 with "offline 60" goes to the process that starts at 251 as
        // "offline 10 60", and "reset" becomes "reset 10". A short write gives an empty answer.
        if (write(proc.m_iControlFd, strLine.data(), strLine.size()) != static_cast<ssize_t>(strLine.size()))
            return {};
        std::string strAnswer;
        return _read_line(proc.m_iControlFd, proc.m_strPending, strAnswer, 10000) ? strAnswer : std::string();
    }
    // A camera number outside every process's range also gives an empty answer.
    return {};
}

}  // namespace devbench
