/*
 * Sets up the camera library for the whole test binary and records the disconnect reports it sends
 * back. A global gtest environment opens the library's log and creates the recorder before any
 * test runs, and calls SDK_Cleanup after the last one. The recorder is a process-wide singleton
 * that registers its static Callback through SDK_Init. It stores every report under one mutex and
 * flags reports for logins that Logout has already marked. LoginTo and Logout wrap the library
 * calls so the recorder exists before a login and learns of each logout.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ZOVezovAza.h"
#include "wire/Messages.h"

namespace camtest {

namespace {

// The library's log goes beside the test binary, at detail level; every login is released at the end.
class CCameraLibEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        PrintLogSetFile("test_camera_lib.log");
        SDK_SetLogParam(4, 1048576, 0);
        // Creating the recorder here runs SDK_Init before the first test, so the disconnect
        // callback is registered for every login.
        CDisconnectRecorder::Get();
    }
    void TearDown() override { SDK_Cleanup(); }
};

[[maybe_unused]] ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new CCameraLibEnvironment);

}  // namespace

CDisconnectRecorder& CDisconnectRecorder::Get()
{
    // The lambda runs once, under C++ static-init rules even if threads race. SDK_Init is
    // therefore called at most once per process. The recorder is never deleted, so the pointer
    // given to the library stays valid through SDK_Cleanup in TearDown.
    static CDisconnectRecorder* s_pRecorder = [] {
        auto* p = new CDisconnectRecorder();
        SDK_Init(&CDisconnectRecorder::Callback, p);
        return p;
    }();
    return *s_pRecorder;
}

void CDisconnectRecorder::Callback(int lLoginID, const char* pszIp, int nPort, void* pUser)
{
    auto* pSelf = static_cast<CDisconnectRecorder*>(pUser);
    // The callback can fire while a test polls For or calls MarkLoggedOut, so every access to the
    // two vectors takes m_lock.
    std::lock_guard<std::mutex> lock(pSelf->m_lock);
    CDisconnect report;
    report.iLoginId = lLoginID;
    report.strIp = pszIp != nullptr ? pszIp : "";
    report.iPort = nPort;
    report.pUser = pUser;
    // The flag is fixed when the report arrives. A login only counts as logged out after Logout's
    // SDK_LogoutCamera has returned, so reports that come during the logout itself stay unflagged.
    report.bAfterLogout = std::find(pSelf->m_vecLoggedOut.begin(), pSelf->m_vecLoggedOut.end(), lLoginID) !=
                          pSelf->m_vecLoggedOut.end();
    pSelf->m_vecReports.push_back(report);
}

void CDisconnectRecorder::MarkLoggedOut(int iLoginId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_vecLoggedOut.push_back(iLoginId);
}

std::vector<CDisconnect> CDisconnectRecorder::For(int iLoginId) const
{
    // Returns a copy, so callers can read the reports without holding the lock while the callback
    // appends more.
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<CDisconnect> vec;
    for (const auto& r : m_vecReports) {
        if (r.iLoginId == iLoginId) {
            vec.push_back(r);
        }
    }
    return vec;
}

bool CDisconnectRecorder::WaitForReport(int iLoginId, int iMs) const
{
    // Each check calls For, which takes and releases the lock, so the callback is never blocked
    // between checks. The result is whatever CFakeCamera::WaitFor gives for the iMs limit.
    return CFakeCamera::WaitFor([&] { return !For(iLoginId).empty(); }, iMs);
}

int LoginTo(const CFakeCamera& camera, int nTimeoutMs, int nChannel)
{
    CDisconnectRecorder::Get();
    // Goes to the fake camera's port on the loopback address, with its current password, and
    // passes the channel and time-out through unchanged.
    return SDK_LoginCamera("127.0.0.1", camera.Port(), "admin", camera.Password().c_str(), nChannel, nTimeoutMs, 0);
}

void AnswerLoginWithoutIdentity(CFakeCamera& camera, int32_t iResult)
{
    // The reply has only the result code and no payload.
    camera.SetHandler(wire::MSG_LOGIN_PROOF_ID, [iResult](const wire::CFrame&) {
        CReply r;
        r.iResult = iResult;
        return r;
    });
}

int Logout(int iLoginId)
{
    const int iResult = SDK_LogoutCamera(iLoginId);
    // Marked only after the logout call has returned, which gives bAfterLogout its meaning.
    CDisconnectRecorder::Get().MarkLoggedOut(iLoginId);
    return iResult;
}

}  // namespace camtest
