/*
 * Simulates a camera's login bookkeeping behind the scripted library fake. The constructor
 * installs handlers for login, liveness and logout that share the open and alive id sets under one
 * mutex. The setters change the outcome per address, and the getters report counts and ids. The
 * destructor removes the handlers and uninstalls the library, because each handler captures this.
 */
#include "FakeCameraWorld.h"

CFakeCameraWorld::CFakeCameraWorld(CFakeCameraLib& lib) : m_lib(lib)
{
    SetCameraLib(&lib);
    lib.SetHandler("SDK_LoginCamera", [this](const SCameraCall& call) {
        std::lock_guard<std::mutex> lock(m_mtx);
        ++m_iLoginCalls;
        // The address is the call's first text argument. With no text, results are looked up under
        // the empty string.
        const std::string strIp = call.m_vecTexts.empty() ? std::string() : call.m_vecTexts[0];
        auto it = m_mapResults.find(strIp);
        // An address without a configured result logs in successfully.
        const int iResult = it == m_mapResults.end() ? 1 : it->second;
        // A refusal is passed back unchanged and uses no id.
        if (iResult <= 0)
            return iResult;
        // Ids count up from 5001 and are never reused; for example, the first two successful
        // logins get 5001 and 5002.
        const int iId = m_iNextId++;
        m_setOpen.insert(iId);
        m_setAlive.insert(iId);
        m_mapLastId[strIp] = iId;
        return iId;
    });
    lib.SetHandler("SDK_IsCameraLogined", [this](const SCameraCall& call) {
        std::lock_guard<std::mutex> lock(m_mtx);
        const int iId = static_cast<int>(call.m_vecArgs.at(0));
        // A login that is alive answers 1. Any other login gets the configured dead answer, which
        // defaults to 0.
        return m_setAlive.count(iId) ? 1 : m_iDeadAnswer;
    });
    lib.SetHandler("SDK_LogoutCamera", [this](const SCameraCall& call) {
        std::lock_guard<std::mutex> lock(m_mtx);
        const int iId = static_cast<int>(call.m_vecArgs.at(0));
        m_setAlive.erase(iId);
        // Returns 1 only for an id that was still open, so a second logout of the same id returns
        // 0. Drop clears only the alive set, so a dropped login stays open until it is logged out
        // here.
        return m_setOpen.erase(iId) ? 1 : 0;
    });
}

CFakeCameraWorld::~CFakeCameraWorld()
{
    // Empty handlers, so the lib no longer calls into this object after it is gone.
    m_lib.SetHandler("SDK_LoginCamera", {});
    m_lib.SetHandler("SDK_IsCameraLogined", {});
    m_lib.SetHandler("SDK_LogoutCamera", {});
    SetCameraLib(nullptr);
}

void CFakeCameraWorld::SetLoginResult(const std::string& strIp, int iResult)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    m_mapResults[strIp] = iResult;
}

void CFakeCameraWorld::Drop(int lLoginId)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    m_setAlive.erase(lLoginId);
}

void CFakeCameraWorld::SetDeadAnswer(int iAnswer)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    m_iDeadAnswer = iAnswer;
}

int CFakeCameraWorld::OpenLogins() const
{
    std::lock_guard<std::mutex> lock(m_mtx);
    return static_cast<int>(m_setOpen.size());
}

int CFakeCameraWorld::LoginCalls() const
{
    std::lock_guard<std::mutex> lock(m_mtx);
    return m_iLoginCalls;
}

int CFakeCameraWorld::LastIdOf(const std::string& strIp) const
{
    std::lock_guard<std::mutex> lock(m_mtx);
    auto it = m_mapLastId.find(strIp);
    return it == m_mapLastId.end() ? 0 : it->second;
}
