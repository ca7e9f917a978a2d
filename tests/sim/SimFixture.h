#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WireTestClient.h"
#include "server/HostOptions.h"
#include "server/SimHost.h"

// In-process simulators on loopback addresses of their own (127.<from the process id>.<per host>.2 ...)
// with free ports, state in a temporary folder, and the log kept for the assertions.
namespace simtest {

class CSimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options of a host with iCount cameras in the fixture's folder; a fresh address block each call
    // unless bSameAddresses (for a restart on the same state).
    camsim::CHostOptions Options(int iCount, std::vector<std::string> vecModels = {}, bool bSameAddresses = false);
    // Starts a host (kept by the fixture; a previous one is stopped first).
    camsim::CSimHost& StartHost(const camsim::CHostOptions& opt);
    void StopHost();
    camsim::CSimHost& Host() { return *m_pHost; }

    camsim::CCameraStatus Status(int iIndex) { return m_pHost->Camera(iIndex)->Status(); }
    // Connects and logs in to camera iIndex as admin/admin; asserts on failure.
    void ConnectLogin(CWireClient& client, int iIndex, int32_t iChannel = 0);
    // Polls until the condition holds (the time-out is only a hang guard).
    static bool WaitFor(const std::function<bool()>& fnCondition, int iTimeoutMs = kWaitMs);

    bool LogContains(const std::string& strPart);
    size_t LogCount(const std::string& strPart);

    std::string m_strDir;
    std::string m_strBase;  // "127.x.y." of the current address block

private:
    std::unique_ptr<camsim::CSimHost> m_pHost;
    std::mutex m_mtxLog;
    std::vector<std::string> m_vecLog;
};

}  // namespace simtest
