/*
 * Talks to the virtual cameras' control port over loopback TCP: finds the port in the start line,
 * sends one command, reads one answer line and parses the per-camera frame counts. It also steps
 * IPv4 addresses.
 */
#include "SimControl.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace bench {

namespace {

constexpr size_t kMaxAnswer = 64 * 1024;

// The number after strKey in strPart; false when it is not there.
bool _value(const std::string& strPart, const std::string& strKey, unsigned long long& ullOut)
{
    const size_t nPos = strPart.find(strKey);
    if (nPos == std::string::npos)
        return false;
    const char* psz = strPart.c_str() + nPos + strKey.size();
    char* pEnd = nullptr;
    ullOut = std::strtoull(psz, &pEnd, 10);
    // True only when strtoull consumed at least one character after the key.
    return pEnd != psz;
}

}  // namespace

std::string Ipv4After(const std::string& strIp, int iOffset)
{
    in_addr addr{};
    if (inet_pton(AF_INET, strIp.c_str(), &addr) != 1)
        return {};
    const long long llHost = static_cast<long long>(ntohl(addr.s_addr)) + iOffset;
    if (llHost < 0 || llHost > 0xFFFFFFFFLL)
        return {};
    addr.s_addr = htonl(static_cast<uint32_t>(llHost));
    char sz[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &addr, sz, sizeof(sz)) ? std::string(sz) : std::string();
}

int ControlPortFromStartLine(const std::string& strLine)
{
    static const std::string kKey = "control on 127.0.0.1:";
    const size_t nPos = strLine.find(kKey);
    if (nPos == std::string::npos)
        return 0;
    const long lPort = std::strtol(strLine.c_str() + nPos + kKey.size(), nullptr, 10);
    // Text after the key that is not a number from 1 to 65535 also gives 0.
    return lPort > 0 && lPort <= 65535 ? static_cast<int>(lPort) : 0;
}

int SimQuery(int iPort, const std::string& strCommand, int iTimeoutMs, std::string& strAnswer)
{
    strAnswer.clear();
    const int iSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (iSocket < 0)
        return 1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(iPort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(iSocket, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(iSocket);
        return 1;
    }
    const std::string strLine = strCommand + "\n";
    // A partial send gives 1, the same as no connection, and skips reading.
    int iResult = ::send(iSocket, strLine.data(), strLine.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(strLine.size())
                      ? 2
                      : 1;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    // Reading stops at 64 KiB, when the time is up, or when the peer closes, each leaving result
    // 2.
    while (iResult == 2 && strAnswer.size() < kMaxAnswer) {
        const auto msLeft =
            std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now()).count();
        pollfd pfd{iSocket, POLLIN, 0};
        if (msLeft <= 0 || ::poll(&pfd, 1, static_cast<int>(msLeft)) <= 0)
            break;
        char ach[4096];
        const ssize_t n = ::recv(iSocket, ach, sizeof(ach), 0);
        if (n <= 0)
            break;
        strAnswer.append(ach, static_cast<size_t>(n));
        const size_t nEnd = strAnswer.find('\n');
        if (nEnd != std::string::npos) {
            // Text after the first newline is dropped, along with the newline.
            strAnswer.resize(nEnd);
            iResult = 0;
        }
    }
    ::close(iSocket);
    return iResult;
}

std::vector<SSimMediaCount> ParseMediaAnswer(const std::string& strAnswer)
{
    std::vector<SSimMediaCount> vec;
    // The answer must start with "OK"; parsing starts right after it.
    if (strAnswer.rfind("OK", 0) != 0)
        return vec;
    size_t nStart = 2;
    while (nStart < strAnswer.size()) {
        const size_t nBar = strAnswer.find('|', nStart);
        const std::string strPart = strAnswer.substr(nStart, nBar == std::string::npos ? std::string::npos : nBar - nStart);
        SSimMediaCount count;
        // A single part missing either key makes the whole answer count as invalid; "OK replayed=5
        // dropped=0|replayed=7 dropped=1" gives two cameras.
        if (!_value(strPart, "replayed=", count.ullReplayed) || !_value(strPart, "dropped=", count.ullDropped))
            return {};
        vec.push_back(count);
        if (nBar == std::string::npos)
            break;
        nStart = nBar + 1;
    }
    return vec;
}

}  // namespace bench
