/*
 * Runs a camera simulator on one io_context. Start prepares the state folder, loads an optional
 * replay clip that every camera shares, starts a pool of threads, and then creates the cameras,
 * numbered from 1, and an optional control server. Stop undoes this in reverse and waits for the
 * pool. A watchdog stops the context if handlers linger. m_bRunning turns repeated calls into
 * no-ops, and a mutex-guarded map lets each owner hold one address at a time.
 */
#include "server/SimHost.h"

#include <condition_variable>
#include <filesystem>

#include "control/ControlCommands.h"
#include "control/ControlServer.h"
#include "media/ReplayClip.h"
#include "server/Log.h"

namespace camsim {

CSimHost::CSimHost(CHostOptions opt) : m_opt(std::move(opt)) {}

CSimHost::~CSimHost()
{
    Stop();
}

int CSimHost::Start()
{
    if (m_bRunning) {
        return 0;
    }
    SetLogLevel(m_opt.iLogLevel);
    std::error_code ec;
    std::filesystem::create_directories(m_opt.strDir, ec);
    if (ec || !std::filesystem::is_directory(m_opt.strDir)) {
        Logf(LOG_ERROR, "state folder %s unusable: %s", m_opt.strDir.c_str(), ec.message().c_str());
        return 1;
    }
    // The clip is loaded only once, so after a Stop the next Start reuses the kept clip.
    if (!m_opt.strReplay.empty() && !m_pReplay) {
        std::string strError;
        if (CReplayClip::Load(m_opt.strReplay, m_opt.dReplayFps, m_pReplay, strError) != 0) {
            Logf(LOG_ERROR, "replay: %s", strError.c_str());
            return 4;
        }
        Logf(LOG_INFO, "replay: %s, %zu access units %dx%d at %.2f fps", m_opt.strReplay.c_str(),
             m_pReplay->Units().size(), m_pReplay->Width(), m_pReplay->Height(), m_pReplay->Fps());
    }
    // restart is needed because a previous Stop let run return or called stop, and after that run
    // would return at once.
    m_io.restart();
    // The work guard keeps run from returning while no handler is queued, so the threads stay up
    // before any camera has work.
    m_work.emplace(asio::make_work_guard(m_io));
    for (int i = 0; i < m_opt.iThreads; ++i) {
        m_vecThreads.emplace_back([this] { m_io.run(); });
    }
    // This is set before the cameras start so that the failure paths below reach Stop's teardown
    // instead of its early return.
    m_bRunning = true;
    for (int i = 1; i <= m_opt.iCount; ++i) {
        CCameraConfig cfg = m_opt.CameraConfig(i);
        cfg.pReplay = m_pReplay;
        auto pCam = std::make_shared<CSimCamera>(m_io, std::move(cfg), this);
        // The camera is stored before its Start so that Stop also stops a camera whose own Start
        // failed.
        m_vecCameras.push_back(pCam);
        if (pCam->Start() != 0) {
            Logf(LOG_ERROR, "camera %d could not start", i);
            Stop();
            return 2;
        }
    }
    if (m_opt.iControlPort >= 0) {
        m_pControl = std::make_unique<CControlServer>(m_io, *this);
        if (m_pControl->Start(m_opt.strControlIp, static_cast<uint16_t>(m_opt.iControlPort)) != 0) {
            Stop();
            return 3;
        }
    }
    return 0;
}

void CSimHost::Stop()
{
    if (!m_bRunning) {
        return;
    }
    m_bRunning = false;
    if (m_pControl) {
        m_pControl->Stop();
    }
    for (const auto& pCam : m_vecCameras) {
        pCam->Stop();
    }
    // Everything is closed or cancelled now; the threads end when the last handler has run. A
    // watchdog stops the io_context should anything still hold it after a while.
    m_work.reset();
    std::mutex mtx;
    std::condition_variable cv;
    bool bDone = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mtx);
        // The predicate covers a notify that arrives before the wait begins. After 3 seconds
        // without it, stop makes every run call return.
        if (!cv.wait_for(lock, std::chrono::seconds(3), [&] { return bDone; })) {
            Logf(LOG_WARN, "work still pending at shutdown; stopping the io threads");
            m_io.stop();
        }
    });
    for (std::thread& t : m_vecThreads) {
        t.join();
    }
    {
        std::lock_guard<std::mutex> lock(mtx);
        bDone = true;
    }
    cv.notify_all();
    watchdog.join();
    m_vecThreads.clear();
    // The control server and cameras are released only after the threads are joined, so no handler
    // still runs against them.
    m_pControl.reset();
    m_vecCameras.clear();
    std::lock_guard<std::mutex> lock(m_mtxAddresses);
    m_mapAddresses.clear();
}

std::shared_ptr<CSimCamera> CSimHost::Camera(int iIndex) const
{
    if (iIndex < 1 || static_cast<size_t>(iIndex) > m_vecCameras.size()) {
        return nullptr;
    }
    return m_vecCameras[static_cast<size_t>(iIndex - 1)];
}

std::vector<std::shared_ptr<CSimCamera>> CSimHost::Select(const std::string& strWhich) const
{
    if (strWhich == "all") {
        return m_vecCameras;
    }
    std::vector<std::shared_ptr<CSimCamera>> vec;
    if (!strWhich.empty() && strWhich.find('.') == std::string::npos) {
        int iIndex = 0;
        for (char c : strWhich) {
            // Stopping once the value passes 100000 keeps the next multiply within int range,
            // since at most 100000 * 10 + 9 is reached. For example, "12" gives 1 and then 12, and
            // selects the twelfth camera.
            if (c < '0' || c > '9' || iIndex > 100000) {
                return vec;
            }
            iIndex = iIndex * 10 + (c - '0');
        }
        if (auto p = Camera(iIndex)) {
            vec.push_back(p);
        }
        return vec;
    }
    for (const auto& p : m_vecCameras) {
        if (p->Status().strIp == strWhich) {
            vec.push_back(p);
        }
    }
    return vec;
}

uint16_t CSimHost::ControlPort() const
{
    return m_pControl ? m_pControl->Port() : 0;
}

std::string CSimHost::Execute(const std::string& strLine)
{
    return ExecuteControl(*this, strLine);
}

bool CSimHost::ClaimAddress(const std::string& strIp, const void* pOwner)
{
    std::lock_guard<std::mutex> lock(m_mtxAddresses);
    auto it = m_mapAddresses.find(strIp);
    // An address that is already held succeeds only for its holder, so a repeated claim passes and
    // a rival is refused.
    if (it != m_mapAddresses.end()) {
        return it->second == pOwner;
    }
    // The owner's earlier address is released first. For example, owner A holding X that claims Y
    // ends up holding only Y, and X becomes free for others.
    for (auto itOld = m_mapAddresses.begin(); itOld != m_mapAddresses.end(); ++itOld) {
        if (itOld->second == pOwner) {
            m_mapAddresses.erase(itOld);
            break;
        }
    }
    m_mapAddresses[strIp] = pOwner;
    return true;
}

}  // namespace camsim
