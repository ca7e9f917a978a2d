#pragma once
#include <sys/types.h>

#include <string>

// One virtual camera process (vantrel-camsim) for the system tests: started with its cameras on
// consecutive loopback addresses and a fresh state folder, driven through its control channel, stopped
// (and its folder removed) when the object goes.
namespace systest {

class CSimProcess {
public:
    // nCameras cameras from strBaseIp (port 3478, LAN port 3478); a reboot keeps a camera away uRebootMs.
    CSimProcess(int nCameras, const std::string& strBaseIp, unsigned uRebootMs);
    ~CSimProcess();
    CSimProcess(const CSimProcess&) = delete;
    CSimProcess& operator=(const CSimProcess&) = delete;

    bool Started() const { return m_iControlFd >= 0; }
    const std::string& Error() const { return m_strError; }
    // Sends one control line; returns the answer line ("OK ..." or "ERR ..."), empty when the channel broke.
    std::string Control(const std::string& strLine);
    // The value of key in the camera's status line ("" when absent).
    std::string StatusField(int iCamera, const std::string& strKey);
    std::string CameraIp(int iCamera) const;

private:
    std::string _read_line(int iFd, int iTimeoutMs);

    pid_t m_pid = -1;
    int m_iControlFd = -1;
    std::string m_strDir;
    std::string m_strBaseIp;
    std::string m_strError;
    std::string m_strPending;
};

}  // namespace systest
