#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "FakeCamera.h"
#include "VADevEviRAV.h"

// Shared pieces of the camera library tests: the disconnect recorder registered with SDK_Init and a
// login helper against a fake camera.
namespace camtest {

struct CDisconnect {
    int iLoginId = 0;
    std::string strIp;
    int iPort = 0;
    void* pUser = nullptr;
    bool bAfterLogout = false;  // the login's logout had already returned when the report came
};

class CDisconnectRecorder {
public:
    // Registers itself as the library's disconnect callback.
    static CDisconnectRecorder& Get();

    // Marks a login as logged out by the test (reports after this are faults).
    void MarkLoggedOut(int iLoginId);
    std::vector<CDisconnect> For(int iLoginId) const;
    bool WaitForReport(int iLoginId, int iMs = 10000) const;

    static void Callback(int lLoginID, const char* pszIp, int nPort, void* pUser);

private:
    CDisconnectRecorder() = default;
    mutable std::mutex m_lock;
    std::vector<CDisconnect> m_vecReports;
    std::vector<int> m_vecLoggedOut;
};

int LoginTo(const CFakeCamera& camera, int nTimeoutMs = 3000, int nChannel = 0);
// Makes the camera one that does not send its identity with the login: it answers LOGIN_PROOF_ID with
// iResult (an unknown type, or not supported) and logs in through LOGIN_PROOF.
void AnswerLoginWithoutIdentity(CFakeCamera& camera, int32_t iResult);
// Logs out and tells the recorder.
int Logout(int iLoginId);

using TestClock = std::chrono::steady_clock;
inline long long MsSince(TestClock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(TestClock::now() - t).count();
}

// How far past its time-out a call may come back. The caller waits on its own deadline, so only the
// wake-up of a thread on a loaded machine comes on top; the delays the fake camera uses lie far
// beyond, so a call that waited for its answer is caught.
inline constexpr int kTimeoutSlackMs = 100;

}  // namespace camtest
