/*
 * Checks the address text of the add forms. Text made only of digits and dots must pass
 * IsDottedQuad. Any other text is looked up as a host name, and the IPv4 result replaces the
 * caller's text. Lookup uses the function stored in an atomic pointer, and falls back to
 * getaddrinfo while that pointer is null.
 */
#include "registry/AddressCheck.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>

namespace {

// Asks only for IPv4 stream addresses and keeps the first entry that inet_ntop can format. The
// result list is freed whether or not an entry was usable.
bool _system_resolve(const std::string& strName, std::string& strDotted)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pResult = nullptr;
    if (getaddrinfo(strName.c_str(), nullptr, &hints, &pResult) != 0 || !pResult)
        return false;
    bool bOk = false;
    for (addrinfo* p = pResult; p; p = p->ai_next) {
        if (p->ai_family != AF_INET || !p->ai_addr)
            continue;
        char szText[INET_ADDRSTRLEN] = {};
        const auto* pAddr = reinterpret_cast<const sockaddr_in*>(p->ai_addr);
        if (inet_ntop(AF_INET, &pAddr->sin_addr, szText, sizeof(szText))) {
            strDotted = szText;
            bOk = true;
            break;
        }
    }
    freeaddrinfo(pResult);
    return bOk;
}

std::atomic<AddressResolverFn> g_pfnResolver{nullptr};

bool _digits_and_dots(const std::string& s)
{
    for (const char c : s) {
        if (c != '.' && (c < '0' || c > '9'))
            return false;
    }
    return true;
}

}  // namespace

bool IsDottedQuad(const std::string& strText)
{
    if (strText.empty() || strText.size() > 15 || !_digits_and_dots(strText))
        return false;
    int iDots = 0;
    size_t nStart = 0;
    for (;;) {
        const size_t nDot = strText.find('.', nStart);
        const std::string strPart = strText.substr(nStart, nDot == std::string::npos ? std::string::npos : nDot - nStart);
        if (strPart.empty() || strPart.size() > 3)
            return false;
        int iValue = 0;
        for (const char c : strPart)
            iValue = iValue * 10 + (c - '0');
        if (iValue > 255 || (iValue != 0 && strPart[0] == '0'))
            return false;
        if (nDot == std::string::npos)
            break;
        ++iDots;
        nStart = nDot + 1;
    }
    return iDots == 3;
}

int CheckAddressText(std::string& strText)
{
    if (strText.empty())
        return 1;
    // Digits-and-dots text is never looked up, so 1.2.3 returns 2 instead of starting a name
    // lookup.
    if (_digits_and_dots(strText))
        return IsDottedQuad(strText) ? 0 : 2;
    // The resolver is loaded once, so a SetAddressResolver on another thread cannot swap it in the
    // middle of this check.
    AddressResolverFn pfn = g_pfnResolver.load();
    std::string strDotted;
    if (!(pfn ? pfn(strText, strDotted) : _system_resolve(strText, strDotted)))
        return 3;
    if (!IsDottedQuad(strDotted))
        return 4;
    strText = strDotted;
    return 0;
}

AddressResolverFn SetAddressResolver(AddressResolverFn pfn) { return g_pfnResolver.exchange(pfn); }
