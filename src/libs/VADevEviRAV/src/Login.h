#pragma once

// The challenge-response login of one connection (see SDK_LoginCamera for the results).
namespace vadev {

int LoginCamera(const char* pszIp, int nPort, const char* pszUser, const char* pszPassword, int nChannel,
                int nTimeoutMs);

}  // namespace vadev
