#pragma once
#include <asio.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/HostOptions.h"
#include "server/SimCamera.h"

// A simulator process: an io_context with a small thread pool, the cameras and the optional control
// channel. Tests make one in-process; vantrel-camsim's main makes one from the command line.
namespace camsim {

class CControlServer;

class CSimHost : public ICameraDirectory {
public:
    explicit CSimHost(CHostOptions opt);
    ~CSimHost() override;
    CSimHost(const CSimHost&) = delete;
    CSimHost& operator=(const CSimHost&) = delete;

    // 0 running; 1 state folder unusable, 2 a camera could not start, 3 the control port could not be
    // opened, 4 the replay file is unusable. On failure everything started is stopped again.
    int Start();
    // Saves every camera and ends all threads. Idempotent.
    void Stop();

    const CHostOptions& Options() const { return m_opt; }
    size_t CameraCount() const { return m_vecCameras.size(); }
    // 1-based; null when there is no such camera.
    std::shared_ptr<CSimCamera> Camera(int iIndex) const;
    // "all", an index, or a camera's address. Empty when nothing matches.
    std::vector<std::shared_ptr<CSimCamera>> Select(const std::string& strWhich) const;
    uint16_t ControlPort() const;

    // Runs one control command line (see sim/README.md) and returns its one-line answer.
    std::string Execute(const std::string& strLine);

    bool ClaimAddress(const std::string& strIp, const void* pOwner) override;

private:
    CHostOptions m_opt;
    asio::io_context m_io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> m_work;
    std::vector<std::thread> m_vecThreads;
    std::vector<std::shared_ptr<CSimCamera>> m_vecCameras;
    std::unique_ptr<CControlServer> m_pControl;
    std::shared_ptr<const CReplayClip> m_pReplay;
    std::mutex m_mtxAddresses;
    std::map<std::string, const void*> m_mapAddresses;
    bool m_bRunning = false;
};

}  // namespace camsim
