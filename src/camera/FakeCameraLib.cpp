/*
 * Implements ICameraLib without any device: it records calls and returns scripted answers. Every
 * library method packs its scalars, strings and input blocks into an SCameraCall with _make and
 * passes it to _call. Under m_mtx, _call stamps a sequence number, picks the result (queued, then
 * handler, then fixed, then default) and takes the scripted output bytes, ints and delay. It also
 * logs the call when recording is on, then sleeps and runs any handler outside the lock. The
 * method then copies the scripted output into the caller's buffers. Callback registrations sit
 * under a separate recursive mutex, and the Fire* methods invoke them to raise events the
 * libraries would send.
 */
#include "camera/FakeCameraLib.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace {

// Blocks passed in are logged up to this size.
constexpr size_t kMaxLoggedBytes = 16u * 1024 * 1024;

// Turns a pointer into an integer so it can sit in m_vecArgs beside plain ints; a null pointer
// becomes 0.
long long _ptr(const void* p) { return static_cast<long long>(reinterpret_cast<intptr_t>(p)); }

// A template, so each callback type converts without an overload of its own.
template <typename F>
long long _fn(F pfn)
{
    return static_cast<long long>(reinterpret_cast<intptr_t>(pfn));
}

// A null pointer is logged as an empty string, so null and "" look the same in the log.
std::string _text(const char* psz) { return psz ? std::string(psz) : std::string(); }

// A 16-byte field that needs no terminator when full.
std::string _text16(const char* psz) { return psz ? std::string(psz, strnlen(psz, 16)) : std::string(); }

// Returns an empty block for a null pointer or a count of zero or less; otherwise it copies at
// most kMaxLoggedBytes, so a 20 MiB block logs only its first 16 MiB.
std::vector<unsigned char> _bytes(const void* p, long long n)
{
    if (!p || n <= 0)
        return {};
    const size_t nCopy = std::min(static_cast<size_t>(n), kMaxLoggedBytes);
    const auto* pb = static_cast<const unsigned char*>(p);
    return std::vector<unsigned char>(pb, pb + nCopy);
}

// Logs the whole record, sizeof(R) bytes, and a null pointer gives an empty block.
template <typename R>
std::vector<unsigned char> _record(const R* p)
{
    return _bytes(p, static_cast<long long>(sizeof(R)));
}

// Leaves m_u64Seq unset; _call stamps it.
SCameraCall _make(const char* pszName, std::vector<long long> vecArgs, std::vector<std::string> vecTexts = {},
                  std::vector<unsigned char> vecBytes = {})
{
    SCameraCall call;
    call.m_strName = pszName;
    call.m_vecArgs = std::move(vecArgs);
    call.m_vecTexts = std::move(vecTexts);
    call.m_vecBytes = std::move(vecBytes);
    return call;
}

// Writes only when the pointer is non-null and the script has a value at index i; otherwise the
// caller's int keeps whatever it held.
void _out_int(const std::vector<int>& v, size_t i, int* p)
{
    if (p && i < v.size())
        *p = v[i];
}

}  // namespace

// ---- scripting ----

void CFakeCameraLib::SetDefaultResult(int iResult)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // Used only when a call name has no queued result, handler or fixed result.
    m_iDefaultResult = iResult;
}

void CFakeCameraLib::SetResult(const std::string& strCall, int iResult)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // A fixed result lasts until replaced, but queued results and handlers for the same name take
    // precedence over it.
    m_mapResults[strCall] = iResult;
}

void CFakeCameraLib::QueueResult(const std::string& strCall, int iResult)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // Queued results are consumed first in, first out, one per call; once the queue is empty the
    // name falls back to its handler, fixed or default result.
    m_mapQueued[strCall].push_back(iResult);
}

void CFakeCameraLib::SetHandler(const std::string& strCall, CallHandler fn)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // Passing an empty function removes the handler. A handler runs after m_mtx is released, so it
    // may call the scripting or Fire* methods without deadlocking.
    if (fn)
        m_mapHandlers[strCall] = std::move(fn);
    else
        m_mapHandlers.erase(strCall);
}

void CFakeCameraLib::SetDelay(const std::string& strCall, int iMs)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // Negative delays are clamped to 0, and 0 means no sleep.
    m_mapDelays[strCall] = std::max(iMs, 0);
}

void CFakeCameraLib::SetOutput(const std::string& strCall, std::vector<unsigned char> vecBytes)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // The same bytes are copied out on every call to that name; unlike queued results, output is
    // not consumed.
    m_mapOutput[strCall] = std::move(vecBytes);
}

void CFakeCameraLib::SetOutputText(const std::string& strCall, const std::string& strText)
{
    std::vector<unsigned char> v(strText.begin(), strText.end());
    // The terminator is stored too, so "cam1" becomes 5 bytes. If the text fills or exceeds the
    // caller's buffer, _copy_out truncates it and the terminator is lost.
    v.push_back(0);
    // Goes through SetOutput rather than locking here, since m_mtx is not recursive and taking it
    // twice would deadlock.
    SetOutput(strCall, std::move(v));
}

void CFakeCameraLib::SetOutInts(const std::string& strCall, std::vector<int> vecInts)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // How the ints are read depends on the method: index 0 for a single out value, 0 and 1 for
    // GetRecordTime, and for GetRecordDays index 0 is the count and the rest are days.
    m_mapOutInts[strCall] = std::move(vecInts);
}

void CFakeCameraLib::SetRecording(bool bOn)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // While recording is off, calls still get sequence numbers and scripted answers; turning it on
    // does not bring back earlier calls.
    m_bRecording = bOn;
}

// ---- the log ----

std::vector<SCameraCall> CFakeCameraLib::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // Returns a copy, so the caller can inspect it while other threads keep calling in.
    return m_vecCalls;
}

std::vector<SCameraCall> CFakeCameraLib::Calls(const std::string& strCall) const
{
    std::lock_guard<std::mutex> lock(m_mtx);
    std::vector<SCameraCall> out;
    for (const SCameraCall& c : m_vecCalls) {
        if (c.m_strName == strCall)
            out.push_back(c);
    }
    return out;
}

std::vector<std::string> CFakeCameraLib::CallNames() const
{
    std::lock_guard<std::mutex> lock(m_mtx);
    std::vector<std::string> out;
    out.reserve(m_vecCalls.size());
    for (const SCameraCall& c : m_vecCalls)
        out.push_back(c.m_strName);
    return out;
}

int CFakeCameraLib::CountCalls(const std::string& strCall) const
{
    std::lock_guard<std::mutex> lock(m_mtx);
    return static_cast<int>(std::count_if(m_vecCalls.begin(), m_vecCalls.end(),
                                          [&](const SCameraCall& c) { return c.m_strName == strCall; }));
}

void CFakeCameraLib::ClearCalls()
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // m_u64NextSeq is not reset, so sequence numbers keep rising across clears.
    m_vecCalls.clear();
}

// ---- the call machinery ----

CFakeCameraLib::SAnswer CFakeCameraLib::_call(SCameraCall call)
{
    SAnswer answer;
    CallHandler fnHandler;
    int iDelayMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        // Stamped even when recording is off, so logged calls may show gaps in their numbers.
        call.m_u64Seq = m_u64NextSeq++;
        const std::string& strName = call.m_strName;
        auto itQueued = m_mapQueued.find(strName);
        // A queue that has been drained stays in the map but, being empty, passes on to the next
        // branch.
        if (itQueued != m_mapQueued.end() && !itQueued->second.empty()) {
            answer.m_iResult = itQueued->second.front();
            itQueued->second.erase(itQueued->second.begin());
        } else if (auto itHandler = m_mapHandlers.find(strName); itHandler != m_mapHandlers.end()) {
            // Copied so the handler can run after the lock is released without touching the map.
            fnHandler = itHandler->second;
        } else if (auto itResult = m_mapResults.find(strName); itResult != m_mapResults.end()) {
            answer.m_iResult = itResult->second;
        } else {
            answer.m_iResult = m_iDefaultResult;
        }
        // Output bytes, out ints and delay are taken whichever branch chose the result.
        if (auto it = m_mapOutput.find(strName); it != m_mapOutput.end())
            answer.m_vecOut = it->second;
        if (auto it = m_mapOutInts.find(strName); it != m_mapOutInts.end())
            answer.m_vecOutInts = it->second;
        if (auto it = m_mapDelays.find(strName); it != m_mapDelays.end())
            iDelayMs = it->second;
        // The logged copy and the one passed to the handler carry the same sequence number.
        if (m_bRecording)
            m_vecCalls.push_back(call);
    }
    // Sleeping outside the lock keeps other threads' calls and scripting from being held up by
    // this delay.
    if (iDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(iDelayMs));
    if (fnHandler)
        answer.m_iResult = fnHandler(call);
    return answer;
}

void CFakeCameraLib::_copy_out(const SAnswer& answer, void* pOut, size_t nSize)
{
    // Copies min(nSize, scripted size) bytes and neither zero-fills the rest nor adds a
    // terminator. With 10 scripted bytes, a 24-byte hours array keeps its last 14 bytes unchanged;
    // with 30, only the first 24 are copied.
    if (!pOut || nSize == 0 || answer.m_vecOut.empty())
        return;
    std::memcpy(pOut, answer.m_vecOut.data(), std::min(nSize, answer.m_vecOut.size()));
}

// ---- callbacks ----

int CFakeCameraLib::FireDisconnect(int lLoginID, const char* pszIp, int nPort)
{
    // The mutex is recursive so a callback that registers again on the same thread, for example
    // through SDK_SetRealDataCallback, does not deadlock. Each Fire* method returns 1 when nothing
    // is registered and 0 after calling.
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    if (!m_pfnDisconnect)
        return 1;
    m_pfnDisconnect(lLoginID, pszIp, nPort, m_pDisconnectUser);
    return 0;
}

int CFakeCameraLib::FireRealData(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    auto it = m_mapRealData.find(lLoginID);
    if (it == m_mapRealData.end() || !it->second.m_pfn)
        return 1;
    // Copied before the call so that a callback which registers again for this login, overwriting
    // the map entry, does not change the pointers used by the call in progress.
    const SDataSlot slot = it->second;
    slot.m_pfn(lLoginID, pData, nSize, pInfo, slot.m_pUser);
    return 0;
}

int CFakeCameraLib::FirePlaybackData(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    auto it = m_mapPlayback.find(lLoginID);
    if (it == m_mapPlayback.end() || !it->second.m_pfn)
        return 1;
    const SDataSlot slot = it->second;
    slot.m_pfn(lLoginID, pData, nSize, pInfo, slot.m_pUser);
    return 0;
}

int CFakeCameraLib::FireUpgrade(int lLoginID, int iCode, const char* pszText)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    auto it = m_mapUpgrade.find(lLoginID);
    if (it == m_mapUpgrade.end() || !it->second.m_pfn)
        return 1;
    const SUpgradeSlot slot = it->second;
    slot.m_pfn(lLoginID, iCode, pszText, slot.m_pUser);
    return 0;
}

int CFakeCameraLib::FireLanSearch(const LanSearchResult* pResult)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    if (!m_pfnLanSearch)
        return 1;
    m_pfnLanSearch(pResult, m_pLanSearchUser);
    return 0;
}

int CFakeCameraLib::FireNetParam(const LanNetworkInfo* pInfo)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    if (!m_pfnNetParam)
        return 1;
    m_pfnNetParam(pInfo, m_pNetParamUser);
    return 0;
}

int CFakeCameraLib::FireWifi(const WifiReply* pReply)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    if (!m_pfnWifi)
        return 1;
    m_pfnWifi(pReply, m_pWifiUser);
    return 0;
}

bool CFakeCameraLib::HasRealDataCallback(int lLoginID) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    auto it = m_mapRealData.find(lLoginID);
    // A slot registered with a null callback counts as no callback, matching what FireRealData
    // does.
    return it != m_mapRealData.end() && it->second.m_pfn != nullptr;
}

bool CFakeCameraLib::HasPlaybackCallback(int lLoginID) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    auto it = m_mapPlayback.find(lLoginID);
    return it != m_mapPlayback.end() && it->second.m_pfn != nullptr;
}

// ---- library ----

int CFakeCameraLib::SDK_Init(SDK_DisConnectCallback pfnDisConnect, void* pUser)
{
    // _call runs before the callback is stored, so a handler for SDK_Init still sees the old one.
    // The callback is stored whatever result is scripted.
    const SAnswer a = _call(_make("SDK_Init", {_fn(pfnDisConnect), _ptr(pUser)}));
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    m_pfnDisconnect = pfnDisConnect;
    m_pDisconnectUser = pUser;
    return a.m_iResult;
}

int CFakeCameraLib::SDK_SetReconnect(int nIntervalMs, int bEnable)
{
    return _call(_make("SDK_SetReconnect", {nIntervalMs, bEnable})).m_iResult;
}

int CFakeCameraLib::SDK_SetLogParam(int nLevel, int nMaxFileSize, int nReserved)
{
    return _call(_make("SDK_SetLogParam", {nLevel, nMaxFileSize, nReserved})).m_iResult;
}

// ---- login ----

int CFakeCameraLib::SDK_LoginCamera(const char* pszIp, int nPort, const char* pszUser, const char* pszPassword,
                                    int nChannel, int nTimeoutMs, int nReserved)
{
    // The texts are logged in the order IP, user, password, at indexes 0, 1 and 2.
    return _call(_make("SDK_LoginCamera", {nPort, nChannel, nTimeoutMs, nReserved},
                       {_text(pszIp), _text16(pszUser), _text16(pszPassword)}))
        .m_iResult;
}

int CFakeCameraLib::SDK_IsCameraLogined(int lLoginID)
{
    return _call(_make("SDK_IsCameraLogined", {lLoginID})).m_iResult;
}

int CFakeCameraLib::SDK_LogoutCamera(int lLoginID)
{
    return _call(_make("SDK_LogoutCamera", {lLoginID})).m_iResult;
}

// ---- live stream, sound, snapshot, local recording ----

int CFakeCameraLib::SDK_RealPlay(int lLoginID, const SDK_PlayInfo* pInfo, int nReserved)
{
    // A null pInfo logs 0 for the window, width and height.
    const long long hWnd = pInfo ? _ptr(pInfo->hWnd) : 0;
    const long long w = pInfo ? pInfo->iWidth : 0;
    const long long h = pInfo ? pInfo->iHeight : 0;
    return _call(_make("SDK_RealPlay", {lLoginID, hWnd, w, h, nReserved})).m_iResult;
}

int CFakeCameraLib::SDK_StopRealPlay(int lLoginID, int nTimeoutMs)
{
    return _call(_make("SDK_StopRealPlay", {lLoginID, nTimeoutMs})).m_iResult;
}

int CFakeCameraLib::SDK_SetRealDataCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser)
{
    const SAnswer a = _call(_make("SDK_SetRealDataCallback", {lLoginID, _fn(pfnData), _ptr(pUser)}));
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    // Stored even when pfnData is null, which FireRealData and HasRealDataCallback then treat as
    // unregistered.
    m_mapRealData[lLoginID] = SDataSlot{pfnData, pUser};
    return a.m_iResult;
}

int CFakeCameraLib::SDK_SetForceIFrame(int lLoginID)
{
    return _call(_make("SDK_SetForceIFrame", {lLoginID})).m_iResult;
}

int CFakeCameraLib::SDK_MoveWindow(int lLoginID, int x, int y, int nWidth, int nHeight)
{
    return _call(_make("SDK_MoveWindow", {lLoginID, x, y, nWidth, nHeight})).m_iResult;
}

int CFakeCameraLib::SDK_OpenSound(int lLoginID) { return _call(_make("SDK_OpenSound", {lLoginID})).m_iResult; }

int CFakeCameraLib::SDK_CloseSound(int lLoginID) { return _call(_make("SDK_CloseSound", {lLoginID})).m_iResult; }

int CFakeCameraLib::SDK_OpenClientSpeaker(int lLoginID)
{
    return _call(_make("SDK_OpenClientSpeaker", {lLoginID})).m_iResult;
}

int CFakeCameraLib::SDK_CloseClientSpeaker() { return _call(_make("SDK_CloseClientSpeaker", {})).m_iResult; }

int CFakeCameraLib::SDK_IsPlayingSound(int lLoginID, int* pbPlaying)
{
    const SAnswer a = _call(_make("SDK_IsPlayingSound", {lLoginID}));
    // Reads out int 0 as the playing flag.
    _out_int(a.m_vecOutInts, 0, pbPlaying);
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetSnapShot(int lLoginID, const char* pszPath)
{
    return _call(_make("SDK_GetSnapShot", {lLoginID}, {_text(pszPath)})).m_iResult;
}

int CFakeCameraLib::SDK_RecordMP4(int lLoginID, const char* pszPath)
{
    return _call(_make("SDK_RecordMP4", {lLoginID}, {_text(pszPath)})).m_iResult;
}

int CFakeCameraLib::SDK_StopRecordMP4(int lLoginID)
{
    return _call(_make("SDK_StopRecordMP4", {lLoginID})).m_iResult;
}

// ---- SD-card playback and download ----

int CFakeCameraLib::SDK_SetPlaybackCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser)
{
    const SAnswer a = _call(_make("SDK_SetPlaybackCallback", {lLoginID, _fn(pfnData), _ptr(pUser)}));
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    m_mapPlayback[lLoginID] = SDataSlot{pfnData, pUser};
    return a.m_iResult;
}

int CFakeCameraLib::SDK_StartPlayback(int lLoginID, const PlaybackTime* pStart, const PlaybackTime* pEnd)
{
    // The log holds the start record followed by the end record, each sizeof(PlaybackTime) bytes;
    // a null pointer adds nothing, so the other record shifts to offset 0.
    std::vector<unsigned char> v = _record(pStart);
    const std::vector<unsigned char> vEnd = _record(pEnd);
    v.insert(v.end(), vEnd.begin(), vEnd.end());
    return _call(_make("SDK_StartPlayback", {lLoginID}, {}, std::move(v))).m_iResult;
}

int CFakeCameraLib::SDK_PausePlayback(int lLoginID, unsigned char byPause)
{
    return _call(_make("SDK_PausePlayback", {lLoginID, byPause})).m_iResult;
}

int CFakeCameraLib::SDK_SetPlaybackSpeed(int lLoginID, int iSpeed)
{
    return _call(_make("SDK_SetPlaybackSpeed", {lLoginID, iSpeed})).m_iResult;
}

int CFakeCameraLib::SDK_SeekPlayback(int lLoginID, const PlaybackTime* pTime)
{
    return _call(_make("SDK_SeekPlayback", {lLoginID}, {}, _record(pTime))).m_iResult;
}

int CFakeCameraLib::SDK_StopPlayback(int lLoginID)
{
    return _call(_make("SDK_StopPlayback", {lLoginID})).m_iResult;
}

// ---- recording index ----

int CFakeCameraLib::SDK_GetRecordDays(int lLoginID, int* pnCount, int* piDays, int nTimeoutMs)
{
    // Capacity is read before the call. Example: with *pnCount 5 and out ints {3,10,11,12},
    // *pnCount becomes 3 and days 10, 11 and 12 are written. With {7, a to g} only five days are
    // written, though the count says 7.
    const int nCapacity = pnCount ? *pnCount : 0;
    const SAnswer a = _call(_make("SDK_GetRecordDays", {lLoginID, nCapacity, nTimeoutMs}));
    if (!a.m_vecOutInts.empty()) {
        if (pnCount)
            *pnCount = a.m_vecOutInts[0];
        // The vector is known to be non-empty here, so size() - 1 cannot wrap.
        const size_t nDays = a.m_vecOutInts.size() - 1;
        // A negative capacity counts as 0, and a null piDays writes nothing, though *pnCount is
        // still set.
        const size_t nWrite = piDays ? std::min(nDays, static_cast<size_t>(std::max(nCapacity, 0))) : 0;
        for (size_t i = 0; i < nWrite; ++i)
            piDays[i] = a.m_vecOutInts[i + 1];
    }
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetRecordHours(int lLoginID, int iDay, unsigned char abyHours[24], int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_GetRecordHours", {lLoginID, iDay, nTimeoutMs}));
    // At most 24 bytes reach the array, however many are scripted.
    _copy_out(a, abyHours, 24);
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetRecordMinutes(int lLoginID, int iDay, int iHour, unsigned char abyMinutes[60],
                                         int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_GetRecordMinutes", {lLoginID, iDay, iHour, nTimeoutMs}));
    _copy_out(a, abyMinutes, 60);
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetRecordTime(int lLoginID, int* piFirst, int* piLast, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_GetRecordTime", {lLoginID, nTimeoutMs}));
    // Out ints 0 and 1 fill the first and last values, each only if scripted.
    _out_int(a.m_vecOutInts, 0, piFirst);
    _out_int(a.m_vecOutInts, 1, piLast);
    return a.m_iResult;
}

// ---- identity ----

int CFakeCameraLib::SDK_GetCameraID(int lLoginID, int* piCameraId)
{
    const SAnswer a = _call(_make("SDK_GetCameraID", {lLoginID}));
    _out_int(a.m_vecOutInts, 0, piCameraId);
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetCameraType(int lLoginID, int* piType)
{
    const SAnswer a = _call(_make("SDK_GetCameraType", {lLoginID}));
    _out_int(a.m_vecOutInts, 0, piType);
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetCameraName(int lLoginID, char szName[SDK_CAMERA_NAME_SIZE])
{
    const SAnswer a = _call(_make("SDK_GetCameraName", {lLoginID}));
    // This and the following identity getters copy raw bytes, so SetOutputText is the way to
    // script a terminated string.
    _copy_out(a, szName, SDK_CAMERA_NAME_SIZE);
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetCameraSN(int lLoginID, char szSerial[SDK_CAMERA_SN_SIZE])
{
    const SAnswer a = _call(_make("SDK_GetCameraSN", {lLoginID}));
    _copy_out(a, szSerial, SDK_CAMERA_SN_SIZE);
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetCameraType_Ex(int lLoginID, char szModel[SDK_CAMERA_MODEL_SIZE])
{
    const SAnswer a = _call(_make("SDK_GetCameraType_Ex", {lLoginID}));
    _copy_out(a, szModel, SDK_CAMERA_MODEL_SIZE);
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetDeviceCurrentImageVersion(int lLoginID, char szVersion[SDK_IMAGE_VERSION_SIZE])
{
    const SAnswer a = _call(_make("SDK_GetDeviceCurrentImageVersion", {lLoginID}));
    _copy_out(a, szVersion, SDK_IMAGE_VERSION_SIZE);
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetCameraISPVersionInfo(int lLoginID, char szVersion[SDK_ISP_VERSION_SIZE])
{
    const SAnswer a = _call(_make("SDK_GetCameraISPVersionInfo", {lLoginID}));
    _copy_out(a, szVersion, SDK_ISP_VERSION_SIZE);
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetCamera_SDCardInfo(int lLoginID, unsigned char abyFlags[2])
{
    const SAnswer a = _call(_make("SDK_GetCamera_SDCardInfo", {lLoginID}));
    _copy_out(a, abyFlags, 2);
    return a.m_iResult;
}

// ---- configuration ----

int CFakeCameraLib::SDK_GetNetwork(int lLoginID, NetworkSettings* pSettings, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_GetNetwork", {lLoginID, nTimeoutMs}));
    // At most sizeof(NetworkSettings) bytes are copied; a shorter script fills only the front of
    // the struct.
    _copy_out(a, pSettings, sizeof(NetworkSettings));
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetIPInfo(int lLoginID, int iInterface, IpInfo* pInfo, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_GetIPInfo", {lLoginID, iInterface, nTimeoutMs}));
    _copy_out(a, pInfo, sizeof(IpInfo));
    return a.m_iResult;
}

int CFakeCameraLib::SDK_SetNetwork(int lLoginID, const NetworkSettings* pSettings)
{
    return _call(_make("SDK_SetNetwork", {lLoginID}, {}, _record(pSettings))).m_iResult;
}

int CFakeCameraLib::SDK_GetDeviceCapability(int lLoginID, char* pBuffer, int nTimeoutMs)
{
    // The first SDK_CAPABILITY_HEAD_SIZE bytes of pBuffer are logged as the request. With a null
    // pBuffer nothing is logged and nothing is written.
    const SAnswer a = _call(_make("SDK_GetDeviceCapability", {lLoginID, nTimeoutMs}, {},
                                  _bytes(pBuffer, SDK_CAPABILITY_HEAD_SIZE)));
    if (pBuffer)
        _copy_out(a, pBuffer + SDK_CAPABILITY_HEAD_SIZE, SDK_CAPABILITY_BUFFER_SIZE - SDK_CAPABILITY_HEAD_SIZE);
    return a.m_iResult;
}

int CFakeCameraLib::SDK_ConfigSteaming(int lLoginID, StreamConfigRequest* pRecord, int nTimeoutMs)
{
    // The record is logged as passed in and then overwritten with scripted output; with no output
    // scripted it comes back unchanged. The other Config* methods follow the same pattern.
    const SAnswer a = _call(_make("SDK_ConfigSteaming", {lLoginID, nTimeoutMs}, {}, _record(pRecord)));
    _copy_out(a, pRecord, sizeof(StreamConfigRequest));
    return a.m_iResult;
}

int CFakeCameraLib::SDK_ConfigAudio(int lLoginID, AudioSettings* pSettings, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_ConfigAudio", {lLoginID, nTimeoutMs}, {}, _record(pSettings)));
    _copy_out(a, pSettings, sizeof(AudioSettings));
    return a.m_iResult;
}

int CFakeCameraLib::SDK_ConfigPort(int lLoginID, PortSettings* pSettings, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_ConfigPort", {lLoginID, nTimeoutMs}, {}, _record(pSettings)));
    _copy_out(a, pSettings, sizeof(PortSettings));
    return a.m_iResult;
}

int CFakeCameraLib::SDK_ConfigTime(int lLoginID, TimeSettings* pSettings, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_ConfigTime", {lLoginID, nTimeoutMs}, {}, _record(pSettings)));
    _copy_out(a, pSettings, sizeof(TimeSettings));
    return a.m_iResult;
}

int CFakeCameraLib::SDK_SetCameraName(int lLoginID, const DeviceName* pName)
{
    return _call(_make("SDK_SetCameraName", {lLoginID}, {}, _record(pName))).m_iResult;
}

int CFakeCameraLib::SDK_SetCameraPassword(int lLoginID, const char* pszOld, const char* pszNew, int nTimeoutMs)
{
    // Old and new passwords are logged at text indexes 0 and 1, each cut to 16 bytes.
    return _call(_make("SDK_SetCameraPassword", {lLoginID, nTimeoutMs}, {_text16(pszOld), _text16(pszNew)}))
        .m_iResult;
}

int CFakeCameraLib::SDK_RebootCamera(int lLoginID) { return _call(_make("SDK_RebootCamera", {lLoginID})).m_iResult; }

int CFakeCameraLib::SDK_CameraLoadFactorySetting(int lLoginID)
{
    return _call(_make("SDK_CameraLoadFactorySetting", {lLoginID})).m_iResult;
}

int CFakeCameraLib::SDK_RtmpSettingsGet(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_RtmpSettingsGet", {lLoginID, nTimeoutMs}));
    _copy_out(a, pSettings, sizeof(RtmpSettings));
    return a.m_iResult;
}

int CFakeCameraLib::SDK_RtmpSettingsGet_Ex(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_RtmpSettingsGet_Ex", {lLoginID, nTimeoutMs}));
    _copy_out(a, pSettings, sizeof(RtmpSettings));
    return a.m_iResult;
}

int CFakeCameraLib::SDK_RtmpSettingsSet(int lLoginID, const RtmpSettings* pSettings)
{
    return _call(_make("SDK_RtmpSettingsSet", {lLoginID}, {}, _record(pSettings))).m_iResult;
}

int CFakeCameraLib::SDK_RtmpSettingsSet_Ex(int lLoginID, const RtmpSettings* pSettings)
{
    return _call(_make("SDK_RtmpSettingsSet_Ex", {lLoginID}, {}, _record(pSettings))).m_iResult;
}

int CFakeCameraLib::SDK_CtrlRtmpEx(int lLoginID, RtmpExSettings* pSettings, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_CtrlRtmpEx", {lLoginID, nTimeoutMs}, {}, _record(pSettings)));
    _copy_out(a, pSettings, sizeof(RtmpExSettings));
    return a.m_iResult;
}

int CFakeCameraLib::SDK_ConfigPtzNetTransSettings(int lLoginID, PtzTransSettings* pSettings, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_ConfigPtzNetTransSettings", {lLoginID, nTimeoutMs}, {}, _record(pSettings)));
    _copy_out(a, pSettings, sizeof(PtzTransSettings));
    return a.m_iResult;
}

// ---- SD card ----

int CFakeCameraLib::SDK_GetSDCardRecordStatus(int lLoginID, SdRecordStatus* pStatus, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_GetSDCardRecordStatus", {lLoginID, nTimeoutMs}));
    _copy_out(a, pStatus, sizeof(SdRecordStatus));
    return a.m_iResult;
}

int CFakeCameraLib::SDK_SetSDCardRecordFlag(int lLoginID, unsigned char byFlag)
{
    return _call(_make("SDK_SetSDCardRecordFlag", {lLoginID, byFlag})).m_iResult;
}

int CFakeCameraLib::SDK_SetSDCard_ClearData(int lLoginID)
{
    return _call(_make("SDK_SetSDCard_ClearData", {lLoginID})).m_iResult;
}

int CFakeCameraLib::SDK_GetCameraSDCardInfo(int lLoginID, SdCardInfo* pInfo, int nTimeoutMs)
{
    const SAnswer a = _call(_make("SDK_GetCameraSDCardInfo", {lLoginID, nTimeoutMs}));
    _copy_out(a, pInfo, sizeof(SdCardInfo));
    return a.m_iResult;
}

// ---- PTZ, tracking, overlay ----

int CFakeCameraLib::SDK_PTZControlEx(int lLoginID, int iCommand, int iSpeed, unsigned char byFlag, int iLens)
{
    return _call(_make("SDK_PTZControlEx", {lLoginID, iCommand, iSpeed, byFlag, iLens})).m_iResult;
}

int CFakeCameraLib::SDK_PTZPresetEx(int lLoginID, int iCommand, int iNumber, const char* pszName, int iLens)
{
    // The preset name is the only text, cut to 16 bytes.
    return _call(_make("SDK_PTZPresetEx", {lLoginID, iCommand, iNumber, iLens}, {_text16(pszName)})).m_iResult;
}

int CFakeCameraLib::SDK_EtcParamControl(int lLoginID, int iCommand, const EtcParamRequest* pRequest,
                                        EtcParamResponse* pResponse, int nTimeoutMs)
{
    // Only the request is logged; the response is filled from scripted output alone.
    const SAnswer a = _call(_make("SDK_EtcParamControl", {lLoginID, iCommand, nTimeoutMs}, {}, _record(pRequest)));
    _copy_out(a, pResponse, sizeof(EtcParamResponse));
    return a.m_iResult;
}

int CFakeCameraLib::SDK_SetEtcOsdInfo(int lLoginID, const unsigned char* pEntries, int nLength)
{
    // nLength is logged both as an argument and as the byte count, and a negative length logs no
    // bytes.
    return _call(_make("SDK_SetEtcOsdInfo", {lLoginID, nLength}, {}, _bytes(pEntries, nLength))).m_iResult;
}

// ---- firmware ----

int CFakeCameraLib::SDK_SetUpgradeCallback(int lLoginID, SDK_UpgradeCallback pfnProgress, void* pUser)
{
    const SAnswer a = _call(_make("SDK_SetUpgradeCallback", {lLoginID, _fn(pfnProgress), _ptr(pUser)}));
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    // Kept per login, like the data callbacks, for FireUpgrade.
    m_mapUpgrade[lLoginID] = SUpgradeSlot{pfnProgress, pUser};
    return a.m_iResult;
}

int CFakeCameraLib::SDK_UpgradeImage(int lLoginID, const char* pszPath)
{
    return _call(_make("SDK_UpgradeImage", {lLoginID}, {_text(pszPath)})).m_iResult;
}

int CFakeCameraLib::SDK_GetFileImageVersion(const char* pszPath, char szVersion[SDK_FILE_VERSION_SIZE])
{
    // There are no numeric arguments; the path is text index 0.
    const SAnswer a = _call(_make("SDK_GetFileImageVersion", {}, {_text(pszPath)}));
    _copy_out(a, szVersion, SDK_FILE_VERSION_SIZE);
    return a.m_iResult;
}

// ---- LAN ----

int CFakeCameraLib::SDK_LoginLAN(SDK_LanSearchCallback pfnResult, void* pUser, int nReserved1, int nReserved2)
{
    const SAnswer a = _call(_make("SDK_LoginLAN", {_fn(pfnResult), _ptr(pUser), nReserved1, nReserved2}));
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    // Replaces any earlier LAN callback, whatever result is scripted.
    m_pfnLanSearch = pfnResult;
    m_pLanSearchUser = pUser;
    return a.m_iResult;
}

int CFakeCameraLib::SDK_LogoutLAN()
{
    const SAnswer a = _call(_make("SDK_LogoutLAN", {}));
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    // Cleared after the call, so FireLanSearch returns 1 until SDK_LoginLAN runs again.
    m_pfnLanSearch = nullptr;
    m_pLanSearchUser = nullptr;
    return a.m_iResult;
}

int CFakeCameraLib::SDK_SendSearch() { return _call(_make("SDK_SendSearch", {})).m_iResult; }

int CFakeCameraLib::SDK_CallbackGetNetParam(SDK_NetParamCallback pfnReply, void* pUser)
{
    const SAnswer a = _call(_make("SDK_CallbackGetNetParam", {_fn(pfnReply), _ptr(pUser)}));
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    m_pfnNetParam = pfnReply;
    m_pNetParamUser = pUser;
    return a.m_iResult;
}

int CFakeCameraLib::SDK_SetCallbackGetWifi(SDK_WifiCallback pfnReply, void* pUser)
{
    const SAnswer a = _call(_make("SDK_SetCallbackGetWifi", {_fn(pfnReply), _ptr(pUser)}));
    std::lock_guard<std::recursive_mutex> lock(m_mtxCallbacks);
    m_pfnWifi = pfnReply;
    m_pWifiUser = pUser;
    return a.m_iResult;
}

int CFakeCameraLib::SDK_GetNetWorkInfo_UnBlock(const LanNetworkInfo* pKey)
{
    // These four log only the record; no scripted output is copied anywhere.
    return _call(_make("SDK_GetNetWorkInfo_UnBlock", {}, {}, _record(pKey))).m_iResult;
}

int CFakeCameraLib::SDK_SetNetWorkInfo_UnBlock(const LanNetworkInfo* pInfo)
{
    return _call(_make("SDK_SetNetWorkInfo_UnBlock", {}, {}, _record(pInfo))).m_iResult;
}

int CFakeCameraLib::SDK_GetWifi_UnBlock(const WifiReply* pKey)
{
    return _call(_make("SDK_GetWifi_UnBlock", {}, {}, _record(pKey))).m_iResult;
}

int CFakeCameraLib::SDK_SetWifi_UnBlock(const WifiSettingsRequest* pRequest)
{
    return _call(_make("SDK_SetWifi_UnBlock", {}, {}, _record(pRequest))).m_iResult;
}

// ---- playback library ----

int CFakeCameraLib::KVPlay_Init() { return _call(_make("KVPlay_Init", {})).m_iResult; }

int CFakeCameraLib::KVPlay_OpenStream(int nReserved)
{
    return _call(_make("KVPlay_OpenStream", {nReserved})).m_iResult;
}

int CFakeCameraLib::KVPlay_Play(int nPlayId, void* hWnd, int x, int y, int nWidth, int nHeight)
{
    return _call(_make("KVPlay_Play", {nPlayId, _ptr(hWnd), x, y, nWidth, nHeight})).m_iResult;
}

int CFakeCameraLib::KVPlay_InputVideoData(int nPlayId, const KVPlay_VideoFrame* pFrame)
{
    // A null frame logs just the play id, so the call shows 1 argument instead of 7.
    std::vector<long long> vecArgs{nPlayId};
    if (pFrame) {
        vecArgs.insert(vecArgs.end(), {pFrame->iFrameType, pFrame->iSequence, pFrame->bySub, pFrame->iWidth,
                                       pFrame->iHeight, pFrame->nLength});
    }
    // The payload logged is nLength bytes from pData, capped like every block.
    return _call(_make("KVPlay_InputVideoData", std::move(vecArgs), {},
                       pFrame ? _bytes(pFrame->pData, pFrame->nLength) : std::vector<unsigned char>()))
        .m_iResult;
}

int CFakeCameraLib::KVPlay_MoveWindow(int nPlayId, int x, int y, int nWidth, int nHeight)
{
    return _call(_make("KVPlay_MoveWindow", {nPlayId, x, y, nWidth, nHeight})).m_iResult;
}

int CFakeCameraLib::KVPlay_Stop(int nPlayId) { return _call(_make("KVPlay_Stop", {nPlayId})).m_iResult; }

int CFakeCameraLib::KVPlay_CloseStream(int nPlayId)
{
    return _call(_make("KVPlay_CloseStream", {nPlayId})).m_iResult;
}

// ---- record library ----

int CFakeCameraLib::CreateKVRecord(const char* pszPath)
{
    return _call(_make("CreateKVRecord", {}, {_text(pszPath)})).m_iResult;
}

int CFakeCameraLib::WriteKVH264Record(int nRecordId, const unsigned char* pData, int nSize, int nSeconds,
                                      int nSubSecond)
{
    // nSize bytes of pData are logged, and nSize also appears among the arguments.
    return _call(_make("WriteKVH264Record", {nRecordId, nSize, nSeconds, nSubSecond}, {}, _bytes(pData, nSize)))
        .m_iResult;
}

int CFakeCameraLib::ReleaseKVRecord(int nRecordId)
{
    return _call(_make("ReleaseKVRecord", {nRecordId})).m_iResult;
}

void UseStandInCameraLib()
{
    // Built once; function-local static initialization is thread-safe, and the object is never
    // deleted, so repeated calls install the same instance. Recording is off, so its log stays
    // empty unless SetRecording(true) is called.
    static CFakeCameraLib* s_pLib = [] {
        auto* p = new CFakeCameraLib;
        p->SetRecording(false);
        return p;
    }();
    SetCameraLib(s_pLib);
}
