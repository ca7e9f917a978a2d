#pragma once
// Steps every session command shares: the login checks it starts with, its log lines, bounded
// reading of fixed text fields and the narrow forms of paths and passwords the library takes.
//
// Log lines: "CameraSession.<op> > in {...}" (debug) on entry, "CameraSession.<op> err <n> {...}"
// (error) on a refusal of our own, "[SDK][<call>]CameraSession.<op> err <n> {id, ret}" (error) when
// the library refused. Secrets never reach a log line.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string>

class CameraSession;

namespace session_cmd {

// Paths: at most this many narrow bytes before the NUL (the library's 260-byte path buffers).
constexpr int kNarrowPathMax = 259;
// Passwords: at most this many narrow bytes (the camera's 16-byte field).
constexpr int kPasswordMax = 16;

// The session's login id; 0 (logged as "err <iStep> {no login}") when it holds none.
int LoginIdOrLog(const CameraSession& session, const char* pszOp, int iStep);
// The login id when the library confirms the login (> 0); else 0, logged as "err <iStep> {login dead}".
int LiveLoginIdOrLog(const CameraSession& session, const char* pszOp, int iStep);

void LogIn(const char* pszOp, int lLoginId);
void LogArgument(const char* pszOp, int iResult, const char* pszWhat, long long llValue);
void LogSdkFailure(const char* pszCall, const char* pszOp, int iResult, int lLoginId, int iRet);

// A fixed text field read as text of at most nField bytes (no NUL needed when it is full).
std::string BoundedText(const char* pField, size_t nField);
template <size_t N>
std::string BoundedText(const char (&field)[N])
{
    return BoundedText(field, N);
}
// True when the field holds a NUL within its nField bytes.
bool HasTerminator(const char* pField, size_t nField);

// strText in the system's narrow code page, when it converts exactly (no NUL inside, no character
// the code page cannot hold) and takes at most nMax bytes. Never cut.
bool NarrowText(const QString& strText, int nMax, QByteArray& narrow);
// A non-empty path in the narrow code page of at most kNarrowPathMax bytes.
bool NarrowPath(const QString& strPath, QByteArray& narrow);

// v limited to lo..hi.
constexpr int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace session_cmd
