#pragma once
// Logins as cameras would hand them out, on top of the scripted library fake: every successful
// login gets a new id, the library confirms an id until the camera drops it or it is logged out,
// and the open logins can be counted.

#include "camera/FakeCameraLib.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

class CFakeCameraWorld {
public:
    // Installs the login handlers on lib and puts lib in place as the camera library.
    explicit CFakeCameraWorld(CFakeCameraLib& lib);
    ~CFakeCameraWorld();

    // The result of the next logins to this address: > 0 success (a new id is handed out),
    // <= 0 the library's error code. Default: success.
    void SetLoginResult(const std::string& strIp, int iResult);
    // The camera side lost the login: the library stops confirming it.
    void Drop(int lLoginId);
    // What SDK_IsCameraLogined answers for a login that is not alive (default 0).
    void SetDeadAnswer(int iAnswer);

    int OpenLogins() const;                   // handed out and not logged out
    int LoginCalls() const;
    int LastIdOf(const std::string& strIp) const;   // 0 when none

private:
    CFakeCameraLib& m_lib;
    mutable std::mutex m_mtx;
    std::map<std::string, int> m_mapResults;
    std::map<std::string, int> m_mapLastId;
    std::set<int> m_setOpen;
    std::set<int> m_setAlive;
    int m_iNextId = 5001;
    int m_iDeadAnswer = 0;
    int m_iLoginCalls = 0;
};
