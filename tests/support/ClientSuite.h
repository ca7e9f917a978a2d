#pragma once
// What the client system tests start once per suite: a fresh folder under /tmp that holds the trace
// log, the real camera library initialised with a disconnect callback that reaches the device
// management tab under test (as the main window forwards it), and the virtual cameras on a loopback
// range of the suite's own. Helpers write CameraList.dat for chosen virtual cameras.
#include "SimProcess.h"

#include <memory>
#include <string>
#include <vector>

class CCameraLibReal;
class CDialogDeviceManager;

namespace systest {

class CClientSuite {
public:
    // strName names the folder (/tmp/vantrel-<name>-XXXXXX) and the variable that keeps it after the
    // run (VANTREL_KEEP_<NAME>_DIR). The cameras take 127.<iSecondOctet>.<from the process id>.2 on,
    // so that the system tests of other processes keep to their own addresses.
    CClientSuite(const std::string& strName, int iSecondOctet, int nCameras, unsigned uRebootMs);
    ~CClientSuite();
    CClientSuite(const CClientSuite&) = delete;
    CClientSuite& operator=(const CClientSuite&) = delete;

    const std::string& Dir() const { return m_strDir; }
    CSimProcess& Sim() { return *m_pSim; }

private:
    std::string m_strName;
    std::string m_strDir;
    std::unique_ptr<CCameraLibReal> m_pLib;
    std::unique_ptr<CSimProcess> m_pSim;
};

// The tab the library's disconnect reports go to (nullptr: none). Set before the tab's cameras log
// in, cleared before the tab goes.
void SetDisconnectTarget(CDialogDeviceManager* pPage);

// One record of the camera list: a virtual camera (1-based) and what the list says about it.
struct SListedCamera {
    int iCamera = 0;
    int iAppCamId = 0;
    std::string strName;
    std::string strPassword = "admin";
};

// CameraList.dat in strFolder with the given cameras, user "admin", written by the list file writer;
// its result (0 on success).
int WriteCameraList(const std::string& strFolder, const CSimProcess& sim, const std::vector<SListedCamera>& vecCameras);

}  // namespace systest
