#include "SimFixture.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "server/Log.h"

namespace simtest {

namespace {
std::atomic<int> s_iBlock{0};
std::atomic<int> s_iDir{0};
}  // namespace

void CSimTest::SetUp()
{
    m_strDir = "/tmp/vantrel-simtest-" + std::to_string(::getpid()) + "-" + std::to_string(s_iDir++);
    std::filesystem::remove_all(m_strDir);
    camsim::SetLogSink([this](int, const std::string& strLine) {
        std::lock_guard<std::mutex> lock(m_mtxLog);
        m_vecLog.push_back(strLine);
    });
}

void CSimTest::TearDown()
{
    StopHost();
    camsim::SetLogSink({});
    std::filesystem::remove_all(m_strDir);
}

camsim::CHostOptions CSimTest::Options(int iCount, std::vector<std::string> vecModels, bool bSameAddresses)
{
    if (!bSameAddresses || m_strBase.empty()) {
        const int iBlock = s_iBlock++;
        // The second byte comes from the process, the third counts the hosts of this process.
        m_strBase = "127." + std::to_string(100 + ::getpid() % 150) + "." + std::to_string(1 + iBlock % 250) + ".";
    }
    camsim::CHostOptions opt;
    opt.strDir = m_strDir;
    opt.iCount = iCount;
    opt.strBaseIp = m_strBase + "2";
    opt.uPort = 0;
    opt.uLanPort = 0;
    opt.vecModels = std::move(vecModels);
    opt.uRebootMs = 300;
    opt.iThreads = 2;
    return opt;
}

camsim::CSimHost& CSimTest::StartHost(const camsim::CHostOptions& opt)
{
    StopHost();
    m_pHost = std::make_unique<camsim::CSimHost>(opt);
    const int r = m_pHost->Start();
    EXPECT_EQ(r, 0) << "host start failed";
    return *m_pHost;
}

void CSimTest::StopHost()
{
    if (m_pHost) {
        m_pHost->Stop();
        m_pHost.reset();
    }
}

void CSimTest::ConnectLogin(CWireClient& client, int iIndex, int32_t iChannel)
{
    const camsim::CCameraStatus st = Status(iIndex);
    ASSERT_TRUE(client.Connect(st.strIp, st.uPort)) << st.strIp << ":" << st.uPort;
    ASSERT_EQ(client.Login("admin", "admin", iChannel), 0);
}

bool CSimTest::WaitFor(const std::function<bool()>& fnCondition, int iTimeoutMs)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (!fnCondition()) {
        if (std::chrono::steady_clock::now() > tEnd) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool CSimTest::LogContains(const std::string& strPart)
{
    std::lock_guard<std::mutex> lock(m_mtxLog);
    for (const std::string& s : m_vecLog) {
        if (s.find(strPart) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace simtest

namespace simtest {

size_t CSimTest::LogCount(const std::string& strPart)
{
    std::lock_guard<std::mutex> lock(m_mtxLog);
    size_t n = 0;
    for (const std::string& s : m_vecLog) {
        n += s.find(strPart) != std::string::npos ? 1 : 0;
    }
    return n;
}

}  // namespace simtest
