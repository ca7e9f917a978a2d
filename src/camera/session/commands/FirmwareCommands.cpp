// Firmware upgrade and version queries. The library transfers the image in the background and
// reports progress on its own thread; the session turns each report into a message for its sink.
#include "camera/ICameraLib.h"
#include "camera/session/CameraSession.h"
#include "camera/session/commands/CommandSupport.h"
#include "camera/session/commands/UpgradeProgressText.h"

#include "skin/SkinPaths.h"

#include "ZOVezovAza.h"

using namespace session_cmd;

namespace {

// Version buffers are 32 bytes everywhere; the text is read no further than that.
constexpr int kVersionBufferSize = 32;

// Converts a version buffer to a QString with the local 8-bit codec. BoundedText gives the text an
// explicit length, so fromLocal8Bit does not scan for a null on its own.
QString _version_text(const char (&szVersion)[kVersionBufferSize])
{
    const std::string strText = BoundedText(szVersion);
    return QString::fromLocal8Bit(strText.data(), static_cast<qsizetype>(strText.size()));
}

}  // namespace

// Starts a firmware upgrade from the image at strPath. It returns 0 when the library accepts the
// transfer, 1 without a positive login id, and 2 for an unusable path or a rejected call. Progress
// arrives afterwards through _upgrade_callback.
int CameraSession::UpgradeImage(const QString& strPath)
{
    // Only a positive id passes here. The version getters below reject just zero and then ask the
    // library whether the camera is still logged in.
    const int lId = m_lSdkLoginId.load();
    if (lId <= 0) {
        PrintLog(1, "CameraSession UpgradeImage login id is invalid ");
        return 1;
    }
    QByteArray narrow;
    if (!NarrowPath(strPath, narrow)) {
        // A path cut short would name another file.
        PrintLog(1, "CameraSession UpgradeImage return error {path not usable, %lld characters}",
                 static_cast<long long>(strPath.size()));
        return 2;
    }
    PrintLog(3, "CameraSession.UpgradeImage > in {id=%d, path=%s}", lId, narrow.constData());
    ICameraLib* pLib = GetCameraLib();
    // The callback is registered before the transfer starts, so the first progress report already
    // reaches this session. `this` is the user pointer that _upgrade_callback casts back.
    pLib->SDK_SetUpgradeCallback(lId, &CameraSession::_upgrade_callback, this);
    const int iRet = pLib->SDK_UpgradeImage(lId, narrow.constData());
    // Zero counts as failure as well as negative results. The callback registered above is left in
    // place.
    if (iRet <= 0) {
        PrintLog(1, "CameraSession UpgradeImage return error ");
        LogSdkFailure("SDK_UpgradeImage", "UpgradeImage", 2, lId, iRet);
        return 2;
    }
    return 0;
}

// Returns the firmware version running on the device. It returns an empty string when there is no
// live login.
QString CameraSession::GetCurrentImageVersion()
{
    ICameraLib* pLib = GetCameraLib();
    const int lId = m_lSdkLoginId.load();
    if (lId == 0 || pLib->SDK_IsCameraLogined(lId) <= 0) {
        PrintLog(1, "CameraSession GetCurrentImageVersion login id is invalid ");
        return QString();
    }
    // Zero-filled so that a call which writes nothing yields empty text.
    char szVersion[kVersionBufferSize] = {};
    const int iRet = pLib->SDK_GetDeviceCurrentImageVersion(lId, szVersion);
    // A failure is only logged. The buffer is still converted and returned, so the caller gets
    // whatever the library left in it, or an empty string if nothing was written.
    if (iRet <= 0)
        PrintLog(1, "CameraSession GetCurrentImageVersion return error ");
    return _version_text(szVersion);
}

// Same flow as GetCurrentImageVersion, but it asks for the ISP version.
QString CameraSession::GetIspVersion()
{
    ICameraLib* pLib = GetCameraLib();
    const int lId = m_lSdkLoginId.load();
    if (lId == 0 || pLib->SDK_IsCameraLogined(lId) <= 0) {
        PrintLog(1, "CameraSession GetIspVersion login id is invalid ");
        return QString();
    }
    char szVersion[kVersionBufferSize] = {};
    const int iRet = pLib->SDK_GetCameraISPVersionInfo(lId, szVersion);
    if (iRet <= 0)
        PrintLog(1, "CameraSession GetIspVersion return error ");
    return _version_text(szVersion);
}

// Reads the version stored in an image file on disk. It checks no login id, so it needs only a
// path that NarrowPath accepts.
QString CameraSession::GetFileImageVersion(const QString& strPath)
{
    QByteArray narrow;
    if (!NarrowPath(strPath, narrow)) {
        PrintLog(1, "CameraSession GetFileImageVersion return error {path not usable, %lld characters}",
                 static_cast<long long>(strPath.size()));
        return QString();
    }
    char szVersion[kVersionBufferSize] = {};
    const int iRet = GetCameraLib()->SDK_GetFileImageVersion(narrow.constData(), szVersion);
    if (iRet <= 0)
        PrintLog(1, "CameraSession GetFileImageVersion return error ");
    return _version_text(szVersion);
}

void CameraSession::setUpgradeSink(IUpgradeWndSink* pSink)
{
    // The same mutex guards delivery in _on_upgrade_progress, so replacing the sink waits until a
    // message being delivered has finished. Passing nullptr stops delivery.
    std::lock_guard<std::recursive_mutex> lock(m_mtxUpgradeSink);
    m_pUpgradeSink = pSink;
}

// ---- progress (camera library thread) ----

void CameraSession::_upgrade_callback(int /*lLoginID*/, int iCode, const char* pszText, void* pUser)
{
    // Static entry point for the library. The login id is ignored, and a null user pointer drops
    // the report.
    if (auto* pSession = static_cast<CameraSession*>(pUser))
        pSession->_on_upgrade_progress(iCode, pszText);
}

void CameraSession::_on_upgrade_progress(int iCode, const char* pszText)
{
    // The message is built outside the lock. Only the sink check and call are serialised with
    // setUpgradeSink.
    const QString strMessage = UpgradeProgressMessage(GetLanguage(), iCode, pszText);
    std::lock_guard<std::recursive_mutex> lock(m_mtxUpgradeSink);
    if (m_pUpgradeSink)
        m_pUpgradeSink->OnUpgradeMessage(strMessage);
}
