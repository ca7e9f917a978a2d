#pragma once
#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "media/LiveHub.h"
#include "model/CameraState.h"
#include "server/Faults.h"
#include "server/Runtime.h"

// One virtual camera: its state (loaded from and saved to its state file), its TCP listener for logins
// and its UDP socket for LAN requests on its own loopback address, the sessions connected to it, and
// its life cycle (reboot, outage, address move, upgrade). The fault API is safe from any thread.
//
// Locks: Mutex() guards state, runtime and faults. Network objects live on the camera's strand.
// Never call into a session while holding Mutex() other than its thread-safe Push/Close.
namespace camsim {

class CSession;
class CReplayClip;

struct CCameraConfig {
    int iIndex = 1;
    std::string strModelKey = "QRA";
    std::string strIp = "127.0.0.2";
    uint16_t uPort = 3478;       // 0: any free port
    uint16_t uLanPort = 3478;    // UDP port of LAN requests; 0: any free port
    std::string strStatePath;    // the camera's state file
    // Settings of a camera made new (ignored when its state file exists).
    std::string strName;
    std::string strUser;
    std::string strPassword;
    int iRecordDays = -1;        // -1: default pattern
    std::vector<std::pair<int64_t, int64_t>> vecSpans;  // recorded spans (wall-clock seconds)
    int iSdCard = -1;            // -1 default, 0 no card, 1 card
    // Behaviour.
    uint32_t uRebootMs = 3000;
    size_t nMaxSessions = 64;
    uint32_t uIdleMs = 6000;     // a connection that sends nothing this long is closed
    std::shared_ptr<const CReplayClip> pReplay;  // live streams loop this clip instead of the scene
};

// Keeps the cameras of one process on addresses of their own. Takes no camera lock, so cameras may
// call it while holding theirs.
class ICameraDirectory {
public:
    virtual ~ICameraDirectory() = default;
    // Reserves strIp for pOwner (giving up the owner's previous address); false when another owner has it.
    virtual bool ClaimAddress(const std::string& strIp, const void* pOwner) = 0;
};

struct CCameraStatus {
    int iIndex = 0;
    std::string strLife;        // online, rebooting, offline, stopped
    std::string strIp;
    uint16_t uPort = 0;         // bound login port
    uint16_t uLanPort = 0;      // bound UDP port
    std::string strModel;
    std::string strModelKey;
    int32_t iTypeCode = 0;
    uint32_t uCameraId = 0;
    std::string strSerial;
    std::string strMac;
    std::string strName;
    std::string strFirmware;
    size_t nSessions = 0;
    size_t nLogins = 0;
    double dPan = 0, dTilt = 0, dZoom = 0;
    int iTracking = 0;
    int iRecording = 0;
    bool bSilent = false;
    int32_t iLoginRefusal = 0;
    std::string strCapability;
    bool bUpgrading = false;

    // One line of key=value words.
    std::string ToLine() const;
};

class CSimCamera : public std::enable_shared_from_this<CSimCamera> {
public:
    CSimCamera(asio::io_context& io, CCameraConfig cfg, ICameraDirectory* pDirectory);
    ~CSimCamera();
    CSimCamera(const CSimCamera&) = delete;
    CSimCamera& operator=(const CSimCamera&) = delete;

    // Loads or makes the state and opens the listeners: 0, 1 state file unusable and not replaceable,
    // 2 address or port could not be bound.
    int Start();
    // Saves and closes everything. Blocks; call it from a thread that is not running the io_context.
    void Stop();

    // ---- Faults and control
    // Drops every connection with a reset (or only the logins of one channel).
    void ResetConnections(int iChannel = -1);
    void SetSilent(bool bSilent);
    void SetLoginRefusal(int32_t iCode);
    void SetCommandDelay(uint16_t uType, uint32_t uMs);
    void SetCommandFailure(uint16_t uType, int32_t iCode);
    // Drops every connection, stays away uMs (0: the configured reboot time) and comes back.
    void Reboot(uint32_t uMs = 0);
    void GoOffline(uint32_t uSeconds);
    void SetLanDuplicate(bool b);
    void SetZeroMac(bool b);
    void SetCapabilityVariant(ECapVariant e);
    // The "set" control command: 0, 1 unknown key, 2 bad value.
    int SetField(const std::string& strKey, const std::string& strValue);
    // Recording calendar: clear, regenerate over iDays, add a span. False for a bad span.
    void ClearRecordings();
    void GenerateRecordings(int iDays);
    bool AddRecording(int64_t llStart, int64_t llEnd);
    CCameraStatus Status();
    // Live media counters (renders, encoded frames per stream, CPU spent).
    CMediaStats MediaStats() const { return m_pLive->Stats(); }

    // ---- For the command handlers
    std::mutex& Mutex() { return m_mtx; }
    CCameraState& StateLocked() { return m_state; }
    CCameraRuntime& RuntimeLocked() { return m_runtime; }
    const CFaults& FaultsLocked() const { return m_faults; }
    const CModelInfo& Model() const { return *m_pModel; }
    int Role() const;
    int SubType() const;
    int64_t WallNowLocked() const;
    int64_t WallNowMsLocked() const;
    void SetWallClockLocked(int64_t llWall);
    double SteadyNow() const;
    // Writes the state file (logs a failure).
    void SaveLocked();
    bool IsSilent() const { return m_bSilent.load(); }
    uint32_t CommandDelayMs(uint16_t uType);
    int32_t CommandFailure(uint16_t uType);
    int32_t LoginRefusal();
    // Number of logins open on the camera (any session that finished its login).
    size_t LoginCount();
    // Reserves an address for this camera; false when another camera of the process has it.
    bool ClaimAddress(const std::string& strIp);
    const std::string& Tag() const { return m_strTag; }
    uint16_t BoundPortLocked() const { return m_uBoundPort; }
    uint32_t IdleMs() const { return m_cfg.uIdleMs; }
    asio::io_context& Io() { return m_io; }
    // The camera's live media (streams, sound); also hands out stream ids for playbacks.
    CLiveHub& Live() { return *m_pLive; }

    // Life-cycle requests of the handlers; they act on the camera's strand. Call without the lock.
    void RequestReboot();
    // Listens at the state's (new) address and port; bDropSessions also ends every connection. When
    // the new place can not be bound the camera goes back to strOldIp:uOldPort.
    void RequestMove(std::string strOldIp, uint16_t uOldPort, bool bDropSessions);
    // bForce: probe now even when the last probe is recent.
    void RequestDirectorProbe(bool bForce);
    // Runs the writing steps of a received and checked firmware image, then reboots into it.
    void RequestUpgradeWrite();
    // Sends an upgrade progress report to the login that started the upgrade.
    void PushUpgradeProgressLocked(int32_t iCode, const std::string& strText, int iPercent = -1);

    // Called by a session when it closes.
    void OnSessionClosed(uint32_t uSessionId);

private:
    enum class ELife { kStopped, kOnline, kRebooting, kOffline };

    int _load_or_create();
    int _open_listeners();
    void _close_listeners();
    void _accept();
    void _receive_lan();
    void _drop_sessions(bool bReset, int iChannel, const char* pszReason);
    void _begin_outage(ELife eLife, uint32_t uMs);
    void _end_outage(uint64_t uGeneration);
    void _apply_boot_locked();
    void _upgrade_step(uint64_t uGeneration);
    void _probe_director();
    // What the media thread reads of the camera, under the lock.
    void _media_input(CMediaInput& in);
    // Under the lock, whenever the state changed: a change of the watched values (name, SD flags,
    // network record) is pushed to every connection that logged in watching them.
    void _announce_changes_locked();
    void _push_values_changed(uint32_t uMask);

    asio::io_context& m_io;
    asio::strand<asio::io_context::executor_type> m_strand;
    CCameraConfig m_cfg;
    ICameraDirectory* m_pDirectory;
    const CModelInfo* m_pModel = nullptr;
    std::string m_strTag;
    const std::chrono::steady_clock::time_point m_tBorn;

    // On the strand.
    asio::ip::tcp::acceptor m_acceptor;
    asio::ip::udp::socket m_udp;
    asio::steady_timer m_lifeTimer;
    asio::steady_timer m_upgradeTimer;
    std::array<uint8_t, 16384> m_abyLan{};
    asio::ip::udp::endpoint m_lanPeer;
    std::atomic<ELife> m_eLife{ELife::kStopped};
    uint64_t m_uLifeGeneration = 0;
    std::chrono::steady_clock::time_point m_tLastProbe{};
    bool m_bProbing = false;

    // Guarded by m_mtx.
    std::mutex m_mtx;
    CCameraState m_state;
    CCameraRuntime m_runtime;
    CFaults m_faults;
    uint16_t m_uBoundPort = 0;
    uint16_t m_uBoundLanPort = 0;
    wire::WatchedValues m_watched;  // as last announced
    std::atomic<bool> m_bSilent{false};

    // Sessions.
    std::mutex m_mtxSessions;
    std::vector<std::weak_ptr<CSession>> m_vecSessions;
    uint32_t m_uNextSessionId = 1;

    // Last: its thread reads the members above, so it ends first.
    std::unique_ptr<CLiveHub> m_pLive;
};

}  // namespace camsim
