/*
 * Provides the shared steps of session commands. The login checks read the session's atomic login
 * id, and the live variant also asks the camera library whether that login still stands; both
 * return 0 for a refusal and write the log line. The log helpers format the entry, argument and
 * library-failure lines. The text helpers read fixed fields without running past them and convert
 * QStrings into exact system code-page bytes, refusing rather than cutting.
 */
#include "camera/session/commands/CommandSupport.h"

#include "camera/ICameraLib.h"
#include "camera/session/CameraSession.h"

#include "ZOVezovAza.h"

#include <QStringEncoder>

#include <cstring>

namespace session_cmd {

int LoginIdOrLog(const CameraSession& session, const char* pszOp, int iStep)
{
    const int lId = session.m_lSdkLoginId.load();
    // A zero id means the session holds no login; the id is returned either way.
    if (lId == 0)
        PrintLog(1, "CameraSession.%s err %d {no login}", pszOp, iStep);
    return lId;
}

int LiveLoginIdOrLog(const CameraSession& session, const char* pszOp, int iStep)
{
    const int lId = session.m_lSdkLoginId.load();
    if (lId == 0) {
        PrintLog(1, "CameraSession.%s err %d {no login}", pszOp, iStep);
        return 0;
    }
    const int iAlive = GetCameraLib()->SDK_IsCameraLogined(lId);
    // The library answers with a positive value for a live login; zero and negative answers both
    // count as dead.
    if (iAlive <= 0) {
        PrintLog(1, "[SDK][SDK_IsCameraLogined]CameraSession.%s err %d {login dead, id=%d, ret=%d}", pszOp, iStep,
                 lId, iAlive);
        return 0;
    }
    return lId;
}

void LogIn(const char* pszOp, int lLoginId)
{
    PrintLog(4, "CameraSession.%s > in {id=%d}", pszOp, lLoginId);
}

void LogArgument(const char* pszOp, int iResult, const char* pszWhat, long long llValue)
{
    PrintLog(1, "CameraSession.%s err %d {%s %lld}", pszOp, iResult, pszWhat, llValue);
}

void LogSdkFailure(const char* pszCall, const char* pszOp, int iResult, int lLoginId, int iRet)
{
    PrintLog(1, "[SDK][%s]CameraSession.%s err %d {id=%d, ret=%d}", pszCall, pszOp, iResult, lLoginId, iRet);
}

std::string BoundedText(const char* pField, size_t nField)
{
    if (!pField)
        return std::string();
    // strnlen stops at nField, so a full field without a NUL yields all nField bytes; a null
    // pointer yields an empty string.
    return std::string(pField, strnlen(pField, nField));
}

bool HasTerminator(const char* pField, size_t nField)
{
    // A null field counts as having no terminator.
    return pField && std::memchr(pField, 0, nField) != nullptr;
}

bool NarrowText(const QString& strText, int nMax, QByteArray& narrow)
{
    // The output is cleared first, so on every refusal the caller is left with an empty array.
    narrow.clear();
    // An embedded NUL would end the C string the library reads early, so it is refused before
    // encoding.
    if (strText.contains(QChar(0)))
        return false;
    QStringEncoder encoder(QStringEncoder::System);
    QByteArray converted = encoder.encode(strText);
    // hasError marks a character the code page cannot hold; too many bytes is refused instead of
    // cut, e.g. 17 bytes against a limit of 16.
    if (encoder.hasError() || converted.size() > nMax)
        return false;
    narrow = converted;
    return true;
}

bool NarrowPath(const QString& strPath, QByteArray& narrow)
{
    // Checked here because NarrowText would accept an empty string.
    if (strPath.isEmpty())
        return false;
    return NarrowText(strPath, kNarrowPathMax, narrow);
}

}  // namespace session_cmd
