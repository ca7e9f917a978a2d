/*
 * Simulates one camera: it loads or creates the persisted state, listens for TCP logins and LAN
 * UDP datagrams on a loopback address, and runs outages, upgrades, director probes and injected
 * faults. m_mtx guards the state, runtime data, faults and bound ports, and functions ending in
 * Locked expect it held. m_mtxSessions guards the weak list of sessions. Socket, timer and
 * life-cycle work runs on the camera's strand, and public calls from other threads post onto it.
 * m_uLifeGeneration lets stale timer callbacks see that a newer outage or stop happened. State
 * changes go through SaveLocked, which announces changed values to watching logins and then writes
 * the state file.
 */
#include "server/SimCamera.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <future>

#include "commands/LanCommands.h"
#include "model/StateFile.h"
#include "model/TextCodec.h"
#include "model/Tracking.h"
#include "model/WallClock.h"
#include "server/Log.h"
#include "server/Session.h"
#include "wire/Errors.h"
#include "wire/Messages.h"
#include "wire/ResultCodes.h"
#include "wire/Text.h"

namespace camsim {

namespace {

// Whole seconds since the epoch by the system clock. A camera's wall time is this plus its
// llClockOffset.
int64_t _system_seconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Offset of the machine's local time from UTC, seconds.
int64_t _local_offset()
{
    const std::time_t t = std::time(nullptr);
    std::tm tmLocal{};
    localtime_r(&t, &tmLocal);
    // tm_gmtoff is seconds east of UTC, e.g. 7200 for UTC+2 and -18000 for UTC-5.
    return tmLocal.tm_gmtoff;
}

bool _file_exists(const std::string& strPath)
{
    struct stat st{};
    return ::stat(strPath.c_str(), &st) == 0;
}

const char* _life_name(int e)
{
    // Any value other than 1, 2 or 3 reads as "stopped".
    switch (e) {
    case 1: return "online";
    case 2: return "rebooting";
    case 3: return "offline";
    default: return "stopped";
    }
}

std::string _mac_text(const std::array<uint8_t, 6>& aby)
{
    char sz[24];
    // Six bytes as uppercase hex pairs joined by colons: 17 characters plus the terminator fit in
    // 24.
    std::snprintf(sz, sizeof(sz), "%02X:%02X:%02X:%02X:%02X:%02X", aby[0], aby[1], aby[2], aby[3], aby[4], aby[5]);
    return sz;
}

}  // namespace

std::string CCameraStatus::ToLine() const
{
    char szPos[96];
    std::snprintf(szPos, sizeof(szPos), "pan=%.1f tilt=%.1f zoom=%.1f", dPan, dTilt, dZoom);
    // One space-separated key=value line. Free text (model, serial, name, firmware) goes through
    // EscapeText; the other values are written as they are.
    std::string str = "cam=" + std::to_string(iIndex) + " state=" + strLife + " ip=" + strIp +
                      " port=" + std::to_string(uPort) + " lan-port=" + std::to_string(uLanPort) +
                      " model=" + EscapeText(strModel) + " key=" + strModelKey + " type=" + std::to_string(iTypeCode) +
                      " id=" + std::to_string(uCameraId) + " serial=" + EscapeText(strSerial) + " mac=" + strMac +
                      " name=" + EscapeText(strName) + " firmware=" + EscapeText(strFirmware) +
                      " sessions=" + std::to_string(nSessions) + " logins=" + std::to_string(nLogins) + " " + szPos +
                      " tracking=" + std::to_string(iTracking) + " recording=" + std::to_string(iRecording) +
                      " silent=" + (bSilent ? "1" : "0") + " refuse=" + std::to_string(iLoginRefusal) +
                      " capability=" + strCapability + " upgrading=" + (bUpgrading ? "1" : "0");
    return str;
}

// The acceptor, UDP socket and both timers are bound to m_strand, so their handlers never run
// concurrently. m_tBorn is the zero point of SteadyNow.
CSimCamera::CSimCamera(asio::io_context& io, CCameraConfig cfg, ICameraDirectory* pDirectory)
    : m_io(io),
      m_strand(asio::make_strand(io)),
      m_cfg(std::move(cfg)),
      m_pDirectory(pDirectory),
      m_tBorn(std::chrono::steady_clock::now()),
      m_acceptor(m_strand),
      m_udp(m_strand),
      m_lifeTimer(m_strand),
      m_upgradeTimer(m_strand)
{
    m_strTag = "cam" + std::to_string(m_cfg.iIndex);
    // The live hub pulls a fresh snapshot through _media_input. The hub is a member, so the
    // captured this outlives it, and Stop shuts the hub down after the strand work is done.
    m_pLive = std::make_unique<CLiveHub>(m_strTag, [this](CMediaInput& in) { _media_input(in); }, m_cfg.pReplay);
}

CSimCamera::~CSimCamera() = default;

int CSimCamera::Role() const
{
    // Role and SubType dereference m_pModel, so they are only valid once Start has chosen a model.
    return TypeRole(m_pModel->iTypeCode);
}

int CSimCamera::SubType() const
{
    return TypeSubType(m_pModel->iTypeCode);
}

int64_t CSimCamera::WallNowLocked() const
{
    // Example: llClockOffset 3600 puts the camera's clock one hour ahead of the system clock.
    return _system_seconds() + m_state.llClockOffset;
}

void CSimCamera::SetWallClockLocked(int64_t llWall)
{
    // The recording in progress belongs to the old clock: close it and go on under the new one.
    const bool bOpen = m_state.calendar.IsOpen();
    // Example: at a camera time of 10:00, setting 12:00 closes the open segment at 10:00 and opens
    // a new one at 12:00, leaving a gap.
    m_state.calendar.Close(WallNowLocked());
    m_state.llClockOffset = llWall - _system_seconds();
    if (bOpen) {
        m_state.calendar.Open(llWall);
    }
}

int64_t CSimCamera::WallNowMsLocked() const
{
    const int64_t llMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Same wall clock in milliseconds; the offset is kept in whole seconds, hence the factor of
    // 1000.
    return llMs + m_state.llClockOffset * 1000;
}

void CSimCamera::_media_input(CMediaInput& in)
{
    // Copies everything a frame needs under m_mtx, so the hub renders from a consistent snapshot.
    // PTZ heads are advanced to now, so a moving head moves in the picture.
    std::lock_guard<std::mutex> lock(m_mtx);
    in.vecStreams = m_state.vecStreams;
    in.stAudio = m_state.stAudio;
    const double dNow = SteadyNow();
    in.vecHeads.clear();
    for (CPtzHead& head : m_state.vecHeads) {
        in.vecHeads.push_back(head.Update(dNow));
    }
    // Any nonzero tracking state counts as tracking for the picture.
    in.bTracking = m_runtime.tracking.byState != 0;
    in.text.strName = m_state.strName;
    in.text.bShowTime = m_state.iShowTime != 0;
    in.text.iDateFormat = m_state.iDateFormat;
    in.text.bDebug = m_runtime.tracking.bDebug;
    in.mapOverlay.clear();
    for (const auto& [uSession, overlay] : m_runtime.mapOverlay) {
        // The command session watches no stream; its overlay goes onto the main stream.
        auto& vec = in.mapOverlay[std::max(0, overlay.iStream)];
        vec.insert(vec.end(), overlay.vecEntries.begin(), overlay.vecEntries.end());
    }
    in.llWallMs = WallNowMsLocked();
}

double CSimCamera::SteadyNow() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_tBorn).count();
}

void CSimCamera::SaveLocked()
{
    // Changes are announced even when no state file is configured.
    _announce_changes_locked();
    if (m_cfg.strStatePath.empty()) {
        return;
    }
    const double dNow = SteadyNow();
    // Heads are advanced to now so the saved positions include movement so far.
    for (CPtzHead& head : m_state.vecHeads) {
        head.Update(dNow);
    }
    // A failed write is only logged; the state stays in memory and the next save tries again.
    if (SaveStateFile(m_cfg.strStatePath, m_state, WallNowLocked()) != STATE_OK) {
        Logf(LOG_ERROR, "%s: could not write %s", m_strTag.c_str(), m_cfg.strStatePath.c_str());
    }
}

void CSimCamera::_announce_changes_locked()
{
    // m_watched holds the values last announced, and the mask marks which of them differ. The push
    // is posted so it runs on the strand and not under m_mtx, and only the newest values become
    // the baseline.
    wire::WatchedValues now = WatchedValuesOf(m_state);
    const uint32_t uMask = wire::WatchedDifference(m_watched, now);
    if (uMask == 0) {
        return;
    }
    m_watched = std::move(now);
    asio::post(m_strand, [self = shared_from_this(), uMask] { self->_push_values_changed(uMask); });
}

void CSimCamera::_push_values_changed(uint32_t uMask)
{
    std::vector<uint8_t> vecPayload;
    // One payload goes to every live session. The check on each session's strand keeps only logins
    // that are logged in and watching.
    wire::EncodePayload(wire::ValuesChanged{uMask}, vecPayload);
    std::lock_guard<std::mutex> lock(m_mtxSessions);
    for (const auto& w : m_vecSessions) {
        if (auto p = w.lock()) {
            p->PushIf(wire::MSG_VALUES_CHANGED, vecPayload,
                      [](const CLoginState& login, std::vector<uint8_t>&) { return login.bLoggedIn && login.bWatch; });
        }
    }
}

uint32_t CSimCamera::CommandDelayMs(uint16_t uType)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    auto it = m_faults.mapDelayMs.find(uType);
    // 0 means no delay. SetCommandDelay erases an entry instead of storing 0, so the map never
    // holds a zero.
    return it == m_faults.mapDelayMs.end() ? 0 : it->second;
}

int32_t CSimCamera::CommandFailure(uint16_t uType)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    auto it = m_faults.mapFail.find(uType);
    // 0 means no injected failure; SetCommandFailure likewise never stores a zero.
    return it == m_faults.mapFail.end() ? 0 : it->second;
}

int32_t CSimCamera::LoginRefusal()
{
    std::lock_guard<std::mutex> lock(m_mtx);
    return m_faults.iLoginRefusal;
}

size_t CSimCamera::LoginCount()
{
    std::lock_guard<std::mutex> lock(m_mtxSessions);
    size_t n = 0;
    for (const auto& w : m_vecSessions) {
        // Expired and logged-out sessions are skipped but not removed here; _accept prunes the
        // list.
        if (auto p = w.lock(); p && p->LoggedIn()) {
            ++n;
        }
    }
    return n;
}

bool CSimCamera::ClaimAddress(const std::string& strIp)
{
    // Without a directory every claim succeeds.
    return m_pDirectory == nullptr || m_pDirectory->ClaimAddress(strIp, this);
}

// ---- Start and stop

int CSimCamera::_load_or_create()
{
    // The configured model key must be known even when a state file will supply another model.
    const CModelInfo* pAsked = FindModel(m_cfg.strModelKey);
    if (pAsked == nullptr) {
        Logf(LOG_ERROR, "%s: unknown model '%s'", m_strTag.c_str(), m_cfg.strModelKey.c_str());
        return 1;
    }
    const std::string& strPath = m_cfg.strStatePath;
    // An existing, readable state file wins over the configuration, including its model; none of
    // the per-camera overrides below apply to it.
    if (!strPath.empty() && _file_exists(strPath)) {
        int64_t llSavedAt = 0;
        CCameraState st;
        const int r = LoadStateFile(strPath, st, llSavedAt, [&](const std::string& strWarn) {
            Logf(LOG_WARN, "%s: %s: %s", m_strTag.c_str(), strPath.c_str(), strWarn.c_str());
        });
        if (r == STATE_OK) {
            if (st.strModelKey != pAsked->pszKey) {
                Logf(LOG_INFO, "%s: keeps model %s from its state file (asked for %s)", m_strTag.c_str(),
                     st.strModelKey.c_str(), pAsked->pszKey);
            }
            m_state = std::move(st);
            m_pModel = FindModel(m_state.strModelKey);
            return 0;
        }
        // An unusable file is moved aside to ".bad". If the rename fails, Start fails with 1, so
        // the new camera's first save never overwrites that file.
        const std::string strBad = strPath + ".bad";
        Logf(LOG_ERROR, "%s: state file %s unusable (%d); moved to %s, camera made new", m_strTag.c_str(),
             strPath.c_str(), r, strBad.c_str());
        if (std::rename(strPath.c_str(), strBad.c_str()) != 0) {
            return 1;
        }
    }
    // A new camera's clock starts at local time. Example: at UTC+1 the offset is 3600 and the wall
    // time is system seconds plus 3600.
    const int64_t llOffset = _local_offset();
    const int64_t llWall = _system_seconds() + llOffset;
    m_state = MakeNewCamera(m_cfg.iIndex, *pAsked, m_cfg.strIp, m_cfg.uPort, llWall);
    m_state.llClockOffset = llOffset;
    // The zone is stored in minutes only for a whole-minute offset from UTC-12 to UTC+14; e.g.
    // 3600 gives 60. Any other offset leaves what MakeNewCamera set.
    if (llOffset % 60 == 0 && llOffset / 60 >= -720 && llOffset / 60 <= 840) {
        m_state.iTimeZone = static_cast<int32_t>(llOffset / 60);
    }
    if (!m_cfg.strName.empty()) {
        // The name is cut to 39 with TruncateUtf8; user and password are cut to 16 bytes with
        // substr.
        m_state.strName = std::string(wire::TruncateUtf8(m_cfg.strName, 39));
    }
    if (!m_cfg.strUser.empty()) {
        m_state.strUser = m_cfg.strUser.substr(0, 16);
    }
    if (!m_cfg.strPassword.empty()) {
        m_state.strPassword = m_cfg.strPassword.substr(0, 16);
    }
    // -1 keeps the new camera's default; any other value sets the card present (nonzero) or absent
    // (0).
    if (m_cfg.iSdCard >= 0) {
        m_state.bSdCard = m_cfg.iSdCard != 0;
    }
    // A negative day count becomes 0 for GeneratePattern, and Clear then removes the generated
    // pattern, so only the listed spans remain. Example: iRecordDays -1 with two spans leaves
    // exactly those two spans. An open recording is reopened at the current wall time.
    if (m_cfg.iRecordDays >= 0 || !m_cfg.vecSpans.empty()) {
        const bool bOpen = m_state.calendar.IsOpen();
        m_state.calendar.GeneratePattern(std::max(0, m_cfg.iRecordDays), llWall);
        if (m_cfg.iRecordDays < 0) {
            m_state.calendar.Clear();
        }
        for (const auto& [llStart, llEnd] : m_cfg.vecSpans) {
            m_state.calendar.Add(llStart, llEnd);
        }
        if (bOpen) {
            m_state.calendar.Open(llWall);
        }
    }
    m_pModel = pAsked;
    Logf(LOG_INFO, "%s: new camera %s, serial %s, id %u", m_strTag.c_str(), m_pModel->pszModel,
         m_state.strSerial.c_str(), m_state.uCameraId);
    return 0;
}

int CSimCamera::Start()
{
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        if (_load_or_create() != 0) {
            return 1;
        }
        // The baseline is taken before boot and save, so the values present at start are not
        // announced as changes.
        m_watched = WatchedValuesOf(m_state);
        const int64_t llWall = WallNowLocked();
        // A recording switched on runs again from now on (the time the camera was away is a gap).
        if (m_state.bRecording && m_state.bSdCard) {
            m_state.calendar.Open(llWall);
        }
        // Boot resets the runtime data and applies pending firmware before the first save.
        _apply_boot_locked();
        SaveLocked();
    }
    std::string strIp;
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        strIp = m_state.strIp;
    }
    // 2 means the address is taken or listening failed; 1 means the state could not be loaded. The
    // state file has already been saved in either case.
    if (!ClaimAddress(strIp)) {
        Logf(LOG_ERROR, "%s: address %s is used by another camera", m_strTag.c_str(), strIp.c_str());
        return 2;
    }
    // No handler of this camera exists yet, so the sockets may be touched from this thread.
    if (_open_listeners() != 0) {
        return 2;
    }
    // The camera becomes online only once both listeners are open, and a forced director probe
    // follows.
    m_eLife = ELife::kOnline;
    RequestDirectorProbe(true);
    return 0;
}

void CSimCamera::Stop()
{
    // Bumping the generation makes pending outage, retry and upgrade callbacks return without
    // acting. Sessions are closed on their own strands, and the state is saved last under m_mtx.
    auto fnStop = [this] {
        m_eLife = ELife::kStopped;
        ++m_uLifeGeneration;
        asio::error_code ec;
        m_lifeTimer.cancel();
        m_upgradeTimer.cancel();
        _close_listeners();
        _drop_sessions(false, -1, "camera stopped");
        std::lock_guard<std::mutex> lock(m_mtx);
        SaveLocked();
    };
    // With the io_context stopped a posted handler would never run, so the stop runs inline.
    // Otherwise the caller blocks until the strand has run it, so Stop must not be called from a
    // handler on the camera's strand: the posted work would wait behind the blocked caller.
    if (m_io.stopped()) {
        fnStop();
        m_pLive->Shutdown();
        return;
    }
    std::promise<void> done;
    asio::post(m_strand, [&] {
        fnStop();
        done.set_value();
    });
    done.get_future().wait();
    // The live hub is shut down only after the strand work has finished.
    m_pLive->Shutdown();
}

int CSimCamera::_open_listeners()
{
    std::string strIp;
    uint16_t uPort = 0;
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        strIp = m_state.strIp;
        uPort = m_state.uAppPort;
    }
    asio::error_code ec;
    const asio::ip::address_v4 addr = asio::ip::make_address_v4(strIp, ec);
    if (ec || (addr.to_uint() >> 24) != 127) {
        Logf(LOG_ERROR, "%s: address %s is no loopback address", m_strTag.c_str(), strIp.c_str());
        return 1;
    }
    const asio::ip::tcp::endpoint epTcp(addr, uPort);
    m_acceptor.open(epTcp.protocol(), ec);
    if (!ec) {
        // reuse_address lets a reboot or move bind the port again while earlier connections linger
        // in TIME_WAIT.
        m_acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        m_acceptor.bind(epTcp, ec);
    }
    if (!ec) {
        m_acceptor.listen(64, ec);
    }
    if (ec) {
        Logf(LOG_ERROR, "%s: can not listen on %s:%u: %s", m_strTag.c_str(), strIp.c_str(), uPort,
             ec.message().c_str());
        // Any TCP failure closes both sockets and returns 2, the same as a UDP failure below.
        _close_listeners();
        return 2;
    }
    // The LAN port comes from the configuration, the TCP port from the state.
    const asio::ip::udp::endpoint epUdp(addr, m_cfg.uLanPort);
    m_udp.open(epUdp.protocol(), ec);
    if (!ec) {
        m_udp.bind(epUdp, ec);
    }
    if (ec) {
        Logf(LOG_ERROR, "%s: can not bind UDP %s:%u: %s", m_strTag.c_str(), strIp.c_str(), m_cfg.uLanPort,
             ec.message().c_str());
        _close_listeners();
        return 2;
    }
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        // The actual ports are read back; with port 0 configured, these are the ones the system
        // picked, and Status reports them.
        m_uBoundPort = m_acceptor.local_endpoint(ec).port();
        m_uBoundLanPort = m_udp.local_endpoint(ec).port();
        Logf(LOG_INFO, "%s: %s listening on %s:%u (LAN %u)", m_strTag.c_str(), m_pModel->pszModel, strIp.c_str(),
             m_uBoundPort, m_uBoundLanPort);
    }
    // Starts the accept loop and the datagram loop; each re-arms itself until its socket is
    // closed.
    _accept();
    _receive_lan();
    return 0;
}

void CSimCamera::_close_listeners()
{
    asio::error_code ec;
    m_acceptor.close(ec);
    m_udp.close(ec);
    std::lock_guard<std::mutex> lock(m_mtx);
    // Zero ports show in Status that the camera is not listening.
    m_uBoundPort = 0;
    m_uBoundLanPort = 0;
}

void CSimCamera::_accept()
{
    // Each accepted socket gets its own new strand, so sessions run apart from the camera and from
    // each other. The completion handler itself runs on the camera's strand.
    m_acceptor.async_accept(
        asio::make_strand(m_io),
        asio::bind_executor(m_strand, [self = shared_from_this()](const asio::error_code& ec, asio::ip::tcp::socket sock) {
            // A closed acceptor ends the loop for good; _open_listeners starts a new one.
            if (!self->m_acceptor.is_open()) {
                return;
            }
            if (ec) {
                if (ec != asio::error::operation_aborted) {
                    // E.g. out of file descriptors: try again a little later instead of spinning.
                    Logf(LOG_WARN, "%s: accept failed: %s", self->m_strTag.c_str(), ec.message().c_str());
                    // Retries after 100 ms, and only while the acceptor is still open.
                    auto pTimer = std::make_shared<asio::steady_timer>(self->m_strand, std::chrono::milliseconds(100));
                    pTimer->async_wait([self, pTimer](const asio::error_code& ecWait) {
                        if (!ecWait && self->m_acceptor.is_open()) {
                            self->_accept();
                        }
                    });
                }
                return;
            }
            std::shared_ptr<CSession> pSession;
            {
                std::lock_guard<std::mutex> lock(self->m_mtxSessions);
                auto& vec = self->m_vecSessions;
                // Expired and closed sessions are pruned first, so they do not count against the
                // limit.
                vec.erase(std::remove_if(vec.begin(), vec.end(),
                                         [](const std::weak_ptr<CSession>& w) {
                                             auto p = w.lock();
                                             return !p || p->Closed();
                                         }),
                          vec.end());
                // At the limit the socket is closed right after it is accepted. Example: with
                // nMaxSessions 64 and 64 open, the 65th connection is accepted and closed at once.
                if (vec.size() >= self->m_cfg.nMaxSessions) {
                    asio::error_code ec2;
                    const auto ep = sock.remote_endpoint(ec2);
                    Logf(LOG_WARN, "%s: refused a connection from %s: %zu connections open (the limit)",
                         self->m_strTag.c_str(), ec2 ? "?" : ep.address().to_string().c_str(), vec.size());
                    sock.close(ec2);
                } else {
                    // Session ids count up from m_uNextSessionId. Start runs after the lock is
                    // released.
                    pSession = std::make_shared<CSession>(self, std::move(sock), self->m_uNextSessionId++,
                                                          self->m_cfg.uIdleMs);
                    vec.push_back(pSession);
                }
            }
            if (pSession) {
                pSession->Start();
            }
            // Re-armed after every connection, whether it was taken or refused.
            self->_accept();
        }));
}

void CSimCamera::_receive_lan()
{
    m_udp.async_receive_from(
        asio::buffer(m_abyLan), m_lanPeer,
        asio::bind_executor(m_strand, [self = shared_from_this()](const asio::error_code& ec, size_t n) {
            if (!self->m_udp.is_open()) {
                return;
            }
            if (ec) {
                // Errors other than an abort re-arm the receive; an abort means the socket is
                // being closed.
                if (ec != asio::error::operation_aborted) {
                    self->_receive_lan();
                }
                return;
            }
            wire::CFrame frame;
            // A datagram that fails to decode is logged and gets no reply. A silent camera decodes
            // but answers nothing.
            const int r = wire::DecodeDatagram(self->m_abyLan.data(), n, frame);
            if (r != wire::WIRE_OK) {
                Logf(LOG_INFO, "%s: LAN datagram of %zu bytes from %s refused: %s", self->m_strTag.c_str(), n,
                     self->m_lanPeer.address().to_string().c_str(), wire::WireErrorText(r));
            } else if (!self->IsSilent()) {
                std::vector<std::vector<uint8_t>> vecReplies;
                // HandleLanRequest may produce any number of replies, each sent to the sender of
                // this datagram. The shared_ptr keeps each buffer alive until its send completes,
                // and send errors are ignored.
                HandleLanRequest(*self, frame, vecReplies);
                for (auto& vec : vecReplies) {
                    auto pData = std::make_shared<std::vector<uint8_t>>(std::move(vec));
                    self->m_udp.async_send_to(asio::buffer(*pData), self->m_lanPeer,
                                              asio::bind_executor(self->m_strand, [pData](const asio::error_code&, size_t) {}));
                }
            }
            // m_abyLan and m_lanPeer are reused, so only one receive is ever pending; the next one
            // starts after the replies are posted.
            self->_receive_lan();
        }));
}

void CSimCamera::_drop_sessions(bool bReset, int iChannel, const char* pszReason)
{
    // Strong references are collected under the lock and closed outside it. Close only posts onto
    // each session's strand.
    std::vector<std::shared_ptr<CSession>> vec;
    {
        std::lock_guard<std::mutex> lock(m_mtxSessions);
        for (const auto& w : m_vecSessions) {
            if (auto p = w.lock()) {
                vec.push_back(std::move(p));
            }
        }
        // Only a drop of all sessions (iChannel < 0) empties the list; a per-channel reset leaves
        // the list as it is.
        if (iChannel < 0) {
            m_vecSessions.clear();
        }
    }
    for (const auto& p : vec) {
        // Channel() is -1 for sessions that are not logged in, so a reset of channel N reaches
        // only logins on that channel.
        if (iChannel < 0 || p->Channel() == iChannel) {
            p->Close(bReset, pszReason);
        }
    }
}

void CSimCamera::OnSessionClosed(uint32_t uSessionId)
{
    m_pLive->RemoveViewer(uSessionId);
    std::lock_guard<std::mutex> lock(m_mtx);
    m_runtime.mapOverlay.erase(uSessionId);
    CUpgradeRun& up = m_runtime.upgrade;
    // Only an upgrade still receiving is abandoned. Once writing, it goes on without the session,
    // and its progress pushes find the weak pointer expired and are dropped.
    if (up.bActive && !up.bWriting && up.uSessionId == uSessionId) {
        Logf(LOG_WARN, "%s: upgrade abandoned: its connection closed after %u of %u bytes", m_strTag.c_str(),
             up.uReceived, up.stHead.dwBodySize);
        m_runtime.upgrade = CUpgradeRun{};
    }
}

// ---- Life cycle

void CSimCamera::_apply_boot_locked()
{
    // The director override survives a reboot; everything else in tracking starts afresh from the
    // power-on state.
    const int iOverride = m_runtime.tracking.iDirectorOverride;
    m_runtime.tracking = CTrackingRuntime{};
    m_runtime.tracking.iDirectorOverride = iOverride;
    m_runtime.tracking.byState = PowerOnState(TypeRole(m_pModel->iTypeCode), m_state.stBlock);
    m_runtime.tracking.iFaceHeight = m_state.iFaceHeight;
    m_runtime.mapOverlay.clear();
    m_runtime.upgrade = CUpgradeRun{};
    // Firmware received by an upgrade takes effect here, at the next boot.
    if (!m_runtime.strPendingFirmware.empty()) {
        Logf(LOG_INFO, "%s: firmware %s -> %s", m_strTag.c_str(), m_state.strFirmware.c_str(),
             m_runtime.strPendingFirmware.c_str());
        m_state.strFirmware = m_runtime.strPendingFirmware;
        m_runtime.strPendingFirmware.clear();
    }
    const double dNow = SteadyNow();
    for (CPtzHead& head : m_state.vecHeads) {
        // Every head gets a Control call at boot and its menu closed.
        head.Control(dNow, 0, 1, true);
        head.m_bMenuOpen = false;
    }
}

void CSimCamera::_begin_outage(ELife eLife, uint32_t uMs)
{
    // A stopped camera stays stopped; no outage starts.
    if (m_eLife == ELife::kStopped) {
        return;
    }
    // The new generation invalidates earlier life-timer waits, retries and upgrade steps.
    const uint64_t uGeneration = ++m_uLifeGeneration;
    m_eLife = eLife;
    m_upgradeTimer.cancel();
    _close_listeners();
    // For a reboot, boot state is applied and saved at the start of the outage, not at its end.
    _drop_sessions(false, -1, eLife == ELife::kRebooting ? "camera reboots" : "camera goes offline");
    if (eLife == ELife::kRebooting) {
        std::lock_guard<std::mutex> lock(m_mtx);
        _apply_boot_locked();
        SaveLocked();
    }
    Logf(LOG_INFO, "%s: %s for %u ms", m_strTag.c_str(), eLife == ELife::kRebooting ? "rebooting" : "offline", uMs);
    // expires_after cancels any wait already pending on this timer, so only the newest outage ends
    // it.
    m_lifeTimer.expires_after(std::chrono::milliseconds(uMs));
    m_lifeTimer.async_wait(asio::bind_executor(m_strand, [self = shared_from_this(), uGeneration](const asio::error_code& ec) {
        if (!ec) {
            self->_end_outage(uGeneration);
        }
    }));
}

void CSimCamera::_end_outage(uint64_t uGeneration)
{
    // A newer outage or a stop since this wait was armed makes it a no-op.
    if (uGeneration != m_uLifeGeneration || m_eLife == ELife::kStopped) {
        return;
    }
    // Retries every second under the same generation until listening succeeds or a newer life
    // event takes over.
    if (_open_listeners() != 0) {
        // The address may be held for a moment; try again.
        m_lifeTimer.expires_after(std::chrono::seconds(1));
        m_lifeTimer.async_wait(asio::bind_executor(m_strand, [self = shared_from_this(), uGeneration](const asio::error_code& ec) {
            if (!ec) {
                self->_end_outage(uGeneration);
            }
        }));
        return;
    }
    m_eLife = ELife::kOnline;
    Logf(LOG_INFO, "%s: back online", m_strTag.c_str());
    RequestDirectorProbe(true);
}

void CSimCamera::Reboot(uint32_t uMs)
{
    // 0 means the configured reboot time, e.g. 3000 ms by default.
    const uint32_t u = uMs == 0 ? m_cfg.uRebootMs : uMs;
    asio::post(m_strand, [self = shared_from_this(), u] { self->_begin_outage(ELife::kRebooting, u); });
}

void CSimCamera::RequestReboot()
{
    Reboot(0);
}

void CSimCamera::GoOffline(uint32_t uSeconds)
{
    // Offline time is given in seconds and run in milliseconds.
    asio::post(m_strand, [self = shared_from_this(), uSeconds] {
        self->_begin_outage(ELife::kOffline, uSeconds * 1000u);
    });
}

void CSimCamera::RequestMove(std::string strOldIp, uint16_t uOldPort, bool bDropSessions)
{
    asio::post(m_strand, [self = shared_from_this(), strOldIp = std::move(strOldIp), uOldPort, bDropSessions] {
        if (self->m_eLife != ELife::kOnline) {
            return;  // an outage ends by listening at the new place anyway
        }
        // The new address and port are already in m_state, and _open_listeners reads them from
        // there.
        self->_close_listeners();
        if (bDropSessions) {
            self->_drop_sessions(false, -1, "camera moved to another address");
        }
        if (self->_open_listeners() == 0) {
            return;
        }
        // The new place can not be had: stay where the camera was.
        {
            std::lock_guard<std::mutex> lock(self->m_mtx);
            Logf(LOG_WARN, "%s: move to %s:%u failed, staying at %s:%u", self->m_strTag.c_str(),
                 self->m_state.strIp.c_str(), self->m_state.uAppPort, strOldIp.c_str(), uOldPort);
            // The state goes back to the old address and port, the old address is claimed again
            // and written into the network record, and the result is saved.
            self->m_state.strIp = strOldIp;
            self->m_state.uAppPort = uOldPort;
            self->ClaimAddress(strOldIp);
            wire::WriteText(self->m_state.stNetwork.stAddress.szIp, strOldIp);
            self->SaveLocked();
        }
        // If even the old place fails, the camera goes offline and retries once a second through
        // _end_outage.
        if (self->_open_listeners() != 0) {
            const uint64_t uGeneration = ++self->m_uLifeGeneration;
            self->m_eLife = ELife::kOffline;
            self->m_lifeTimer.expires_after(std::chrono::seconds(1));
            self->m_lifeTimer.async_wait(asio::bind_executor(self->m_strand, [self, uGeneration](const asio::error_code& ec) {
                if (!ec) {
                    self->_end_outage(uGeneration);
                }
            }));
        }
    });
}

// ---- Faults

void CSimCamera::ResetConnections(int iChannel)
{
    asio::post(m_strand, [self = shared_from_this(), iChannel] {
        // Reset connections send an RST; a negative iChannel resets all of them.
        self->_drop_sessions(true, iChannel, "connections reset on command");
    });
}

void CSimCamera::SetSilent(bool bSilent)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    m_faults.bSilent = bSilent;
    // Both copies of the flag are set together under the lock.
    m_bSilent = bSilent;
}

void CSimCamera::SetLoginRefusal(int32_t iCode)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    m_faults.iLoginRefusal = iCode;
}

void CSimCamera::SetCommandDelay(uint16_t uType, uint32_t uMs)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // 0 removes the delay, so CommandDelayMs reports none.
    if (uMs == 0) {
        m_faults.mapDelayMs.erase(uType);
    } else {
        m_faults.mapDelayMs[uType] = uMs;
    }
}

void CSimCamera::SetCommandFailure(uint16_t uType, int32_t iCode)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // 0 removes the failure, so CommandFailure reports none.
    if (iCode == 0) {
        m_faults.mapFail.erase(uType);
    } else {
        m_faults.mapFail[uType] = iCode;
    }
}

void CSimCamera::SetLanDuplicate(bool b)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    m_faults.bLanDuplicate = b;
}

void CSimCamera::SetZeroMac(bool b)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    m_faults.bZeroMac = b;
}

void CSimCamera::SetCapabilityVariant(ECapVariant e)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    m_faults.eCapability = e;
}

void CSimCamera::ClearRecordings()
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // Clearing keeps an open recording going: it restarts at the current wall time.
    const bool bOpen = m_state.calendar.IsOpen();
    m_state.calendar.Clear();
    if (bOpen) {
        m_state.calendar.Open(WallNowLocked());
    }
    SaveLocked();
}

void CSimCamera::GenerateRecordings(int iDays)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    const bool bOpen = m_state.calendar.IsOpen();
    const int64_t llNow = WallNowLocked();
    // An open recording is reopened at the same instant the pattern was generated for.
    m_state.calendar.GeneratePattern(iDays, llNow);
    if (bOpen) {
        m_state.calendar.Open(llNow);
    }
    SaveLocked();
}

bool CSimCamera::AddRecording(int64_t llStart, int64_t llEnd)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // The state is saved only when the calendar accepts the span.
    const bool bOk = m_state.calendar.Add(llStart, llEnd);
    if (bOk) {
        SaveLocked();
    }
    return bOk;
}

// Returns 0 on success, 1 for an unknown key and 2 for a bad value; e.g. ("sd-card", "2") gives 2.
// Everything runs under m_mtx, and only a success is saved and announced.
int CSimCamera::SetField(const std::string& strKey, const std::string& strValue)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    CCameraState& st = m_state;
    int64_t ll = 0;
    const int64_t llNow = WallNowLocked();
    if (strKey == "name") {
        // Lengths are in bytes: 39 for the name, 16 for user and password, 15 for firmware and 19
        // for the serial.
        if (strValue.size() > 39) {
            return 2;
        }
        st.strName = strValue;
    } else if (strKey == "user" || strKey == "password") {
        if (strValue.empty() || strValue.size() > 16) {
            return 2;
        }
        (strKey == "user" ? st.strUser : st.strPassword) = strValue;
    } else if (strKey == "firmware") {
        if (strValue.empty() || strValue.size() > 15) {
            return 2;
        }
        st.strFirmware = strValue;
    } else if (strKey == "sd-card") {
        if (!ParseInt(strValue, 0, 1, ll)) {
            return 2;
        }
        // The open segment always ends, and a new one opens only with a card present and recording
        // on. Example: removing the card while recording ends the segment now and opens none.
        st.calendar.Close(llNow);
        st.bSdCard = ll != 0;
        if (st.bSdCard && st.bRecording) {
            st.calendar.Open(llNow);
        }
    } else if (strKey == "sd-capacity") {
        if (!ParseInt(strValue, 1, INT32_MAX, ll)) {
            return 2;
        }
        st.iCapacityMb = static_cast<int32_t>(ll);
    } else if (strKey == "recording") {
        if (!ParseInt(strValue, 0, 1, ll)) {
            return 2;
        }
        st.bRecording = ll != 0;
        if (st.bRecording && st.bSdCard) {
            st.calendar.Open(llNow);
        } else {
            st.calendar.Close(llNow);
        }
    } else if (strKey == "record-state") {
        // "auto" stores -1; otherwise 0 to 2 is accepted.
        if (strValue == "auto") {
            st.iRecordStateOverride = -1;
        } else if (ParseInt(strValue, 0, 2, ll)) {
            st.iRecordStateOverride = static_cast<int32_t>(ll);
        } else {
            return 2;
        }
    } else if (strKey == "tracking") {
        if (!ParseInt(strValue, 0, 1, ll)) {
            return 2;
        }
        // Tracking lives in the runtime data: it is not persisted and a reboot resets it.
        m_runtime.tracking.byState = static_cast<uint8_t>(ll);
    } else if (strKey == "director") {
        if (strValue == "auto") {
            m_runtime.tracking.iDirectorOverride = -1;
        } else if (ParseInt(strValue, 0, 2, ll)) {
            m_runtime.tracking.iDirectorOverride = static_cast<int>(ll);
        } else {
            return 2;
        }
    } else if (strKey == "camera-id") {
        if (!ParseInt(strValue, 1, INT32_MAX, ll)) {
            return 2;
        }
        st.uCameraId = static_cast<uint32_t>(ll);
    } else if (strKey == "serial") {
        if (strValue.empty() || strValue.size() > 19) {
            return 2;
        }
        st.strSerial = strValue;
    } else if (strKey == "mac") {
        // ':' and '-' separators are stripped first, so "00-11-22-33-44-55" and
        // "00:11:22:33:44:55" give the same 12 hex digits for the 6 bytes.
        std::string strHex;
        for (char c : strValue) {
            if (c != ':' && c != '-') {
                strHex += c;
            }
        }
        if (!HexDecode(strHex, st.abyMac.data(), st.abyMac.size())) {
            return 2;
        }
    } else if (strKey == "wifi-aps") {
        if (!ParseInt(strValue, 0, WIRE_WIFI_AP_MAX, ll)) {
            return 2;
        }
        st.wifi.vecAps.clear();
        // Creates ll numbered access points. Example: 3 gives Room-01, Room-02 and Room-03 with
        // second fields 0, 1 and 2.
        for (int64_t i = 0; i < ll; ++i) {
            char sz[24];
            std::snprintf(sz, sizeof(sz), "Room-%02d", static_cast<int>(i + 1));
            st.wifi.vecAps.push_back(CWifiAp{sz, static_cast<uint8_t>(i % 64)});
        }
    } else if (strKey == "clock") {
        CWallTime t;
        if (!ParseWallTime(strValue, t)) {
            return 2;
        }
        // The parsed time becomes the new wall clock through SetWallClockLocked, which also splits
        // an open recording.
        SetWallClockLocked(Compose(t));
    } else {
        return 1;
    }
    SaveLocked();
    if (strKey == "firmware" || strKey == "camera-id" || strKey == "serial" || strKey == "mac") {
        // A camera's identity changes only across a reboot, and clients rely on that: they keep it
        // for as long as their connection lasts. So the connections end as a reboot would end them.
        asio::post(m_strand, [self = shared_from_this(), strKey] {
            // Posted because m_mtx is held here; the drop runs on the strand afterwards.
            self->_drop_sessions(false, -1, ("identity changed (" + strKey + ")").c_str());
        });
    }
    return 0;
}

CCameraStatus CSimCamera::Status()
{
    CCameraStatus s;
    // LoginCount takes m_mtxSessions and releases it before the second pass, so the two counts may
    // come from slightly different moments.
    s.nLogins = LoginCount();
    {
        std::lock_guard<std::mutex> lock(m_mtxSessions);
        for (const auto& w : m_vecSessions) {
            if (auto p = w.lock(); p && !p->Closed()) {
                ++s.nSessions;
            }
        }
    }
    std::lock_guard<std::mutex> lock(m_mtx);
    s.iIndex = m_cfg.iIndex;
    s.strLife = _life_name(static_cast<int>(m_eLife.load()));
    s.strIp = m_state.strIp;
    s.uPort = m_uBoundPort;
    s.uLanPort = m_uBoundLanPort;
    // m_pModel may still be null before Start has run, hence the guards.
    s.strModel = m_pModel ? m_pModel->pszModel : "";
    s.strModelKey = m_state.strModelKey;
    s.iTypeCode = m_pModel ? m_pModel->iTypeCode : 0;
    s.uCameraId = m_state.uCameraId;
    s.strSerial = m_state.strSerial;
    s.strMac = _mac_text(m_state.abyMac);
    s.strName = m_state.strName;
    s.strFirmware = m_state.strFirmware;
    if (!m_state.vecHeads.empty()) {
        // Only the first head's position is reported, advanced to now.
        const CPtzPosition& p = m_state.vecHeads.front().Update(SteadyNow());
        s.dPan = p.dPan;
        s.dTilt = p.dTilt;
        s.dZoom = p.dZoom;
    }
    s.iTracking = m_runtime.tracking.byState;
    s.iRecording = RecordingState(m_state, WallNowLocked());
    s.bSilent = m_faults.bSilent;
    s.iLoginRefusal = m_faults.iLoginRefusal;
    s.strCapability = CapVariantName(m_faults.eCapability);
    s.bUpgrading = m_runtime.upgrade.bActive;
    return s;
}

// ---- Upgrade and director

void CSimCamera::PushUpgradeProgressLocked(int32_t iCode, const std::string& strText, int iPercent)
{
    auto pSession = m_runtime.upgrade.pSession.lock();
    if (!pSession) {
        return;
    }
    UpgradeProgress rec{};
    rec.iCode = iCode;
    if (iPercent >= 0) {
        // A percentage travels as a signed byte in the first text byte; otherwise the text is
        // copied, truncated to fit.
        rec.szText[0] = static_cast<char>(static_cast<int8_t>(iPercent));
    } else {
        wire::WriteTextTruncated(rec.szText, strText);
    }
    pSession->Push(wire::MSG_UPGRADE_PROGRESS, wire::EncodeRecord(rec));
}

void CSimCamera::RequestUpgradeWrite()
{
    asio::post(m_strand, [self = shared_from_this()] {
        self->_upgrade_step(self->m_uLifeGeneration);
    });
}

void CSimCamera::_upgrade_step(uint64_t uGeneration)
{
    // The generation captured in RequestUpgradeWrite stops the steps after any outage, stop or
    // reboot in between.
    if (uGeneration != m_uLifeGeneration || m_eLife != ELife::kOnline) {
        return;
    }
    bool bReboot = false;
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        CUpgradeRun& up = m_runtime.upgrade;
        if (!up.bActive || !up.bWriting) {
            return;
        }
        // Step 0 reports writing, steps 1 to 6 report 0 to 100 in steps of 20, and step 7 reports
        // done and starts a reboot. With 120 ms between steps, the reboot begins about 840 ms plus
        // 100 ms after the first step.
        static constexpr int kPercents[] = {0, 20, 40, 60, 80, 100};
        const int iStep = up.iStep++;
        if (iStep == 0) {
            PushUpgradeProgressLocked(WIRE_UPGRADE_WRITING, "writing image");
        } else if (iStep <= 6) {
            PushUpgradeProgressLocked(WIRE_UPGRADE_PERCENT, {}, kPercents[iStep - 1]);
        } else {
            // The image's version becomes the pending firmware, which _apply_boot_locked installs
            // during the reboot started below.
            m_runtime.strPendingFirmware = wire::ReadTextCopy(up.stHead.szVersion);
            PushUpgradeProgressLocked(WIRE_UPGRADE_DONE, "image written, rebooting");
            bReboot = true;
        }
    }
    if (bReboot) {
        // Let the last report leave before the connections go.
        m_upgradeTimer.expires_after(std::chrono::milliseconds(100));
        m_upgradeTimer.async_wait(asio::bind_executor(m_strand, [self = shared_from_this(), uGeneration](const asio::error_code& ec) {
            // The generation is checked again, so an outage during the 100 ms wait prevents a
            // second reboot.
            if (!ec && uGeneration == self->m_uLifeGeneration) {
                self->_begin_outage(ELife::kRebooting, self->m_cfg.uRebootMs);
            }
        }));
        return;
    }
    m_upgradeTimer.expires_after(std::chrono::milliseconds(120));
    m_upgradeTimer.async_wait(asio::bind_executor(m_strand, [self = shared_from_this(), uGeneration](const asio::error_code& ec) {
        if (!ec) {
            self->_upgrade_step(uGeneration);
        }
    }));
}

void CSimCamera::RequestDirectorProbe(bool bForce)
{
    asio::post(m_strand, [self = shared_from_this(), bForce] {
        const auto now = std::chrono::steady_clock::now();
        // Skipped while a probe is running, and, unless forced, within 2 seconds of the last
        // probe.
        if (self->m_bProbing || (!bForce && now - self->m_tLastProbe < std::chrono::seconds(2))) {
            return;
        }
        self->m_tLastProbe = now;
        self->_probe_director();
    });
}

void CSimCamera::_probe_director()
{
    EtcDirectorLink link{};
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        // Models whose role is ROLE_NONE have no director link and get no status.
        if (TypeRole(m_pModel->iTypeCode) == ROLE_NONE) {
            return;
        }
        link = m_state.stBlock.stDirector;
    }
    // The lambda captures the raw this; the connect handler that copies it also holds self, which
    // keeps the camera alive.
    auto setStatus = [this](uint8_t by) {
        std::lock_guard<std::mutex> lock(m_mtx);
        m_runtime.tracking.byDirector = by;
    };
    // The outcome follows the link: mode 0 (serial) connects, a zero address or port stays
    // pending, a non-loopback address or a port above 65535 fails, and protocol 1 connects without
    // a connection attempt. Anything else tries a TCP connect.
    if (link.byMode == 0) {
        setStatus(DIRECTOR_CONNECTED);  // serial line: nothing to reach
        return;
    }
    if (link.dwIp == 0 || link.dwPort == 0) {
        setStatus(DIRECTOR_PENDING);
        return;
    }
    // Nothing leaves the machine: a director outside the loopback network counts as unreachable.
    if (!IsLoopback(link.dwIp) || link.dwPort > 65535) {
        setStatus(DIRECTOR_FAILED);
        return;
    }
    if (link.byProtocol == 1) {
        setStatus(DIRECTOR_CONNECTED);
        return;
    }
    m_bProbing = true;
    auto pSocket = std::make_shared<asio::ip::tcp::socket>(m_strand);
    auto pTimer = std::make_shared<asio::steady_timer>(m_strand, std::chrono::milliseconds(500));
    const asio::ip::tcp::endpoint ep(asio::ip::address_v4(link.dwIp), static_cast<uint16_t>(link.dwPort));
    // After 500 ms the timer closes the socket, so a hanging connect completes with an error and
    // the status becomes failed.
    pTimer->async_wait([pSocket](const asio::error_code& ec) {
        if (!ec) {
            asio::error_code ec2;
            pSocket->close(ec2);
        }
    });
    pSocket->async_connect(ep, asio::bind_executor(m_strand, [self = shared_from_this(), pSocket, pTimer, setStatus](const asio::error_code& ec) {
        pTimer->cancel();
        asio::error_code ec2;
        pSocket->close(ec2);
        // m_bProbing is cleared on the strand when the connect completes, however it ends, so the
        // next probe can start.
        self->m_bProbing = false;
        setStatus(ec ? DIRECTOR_FAILED : DIRECTOR_CONNECTED);
    }));
}

}  // namespace camsim
