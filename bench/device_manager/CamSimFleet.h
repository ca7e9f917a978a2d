#pragma once
// Virtual cameras for the benchmark: vantrel-camsim processes with consecutive loopback addresses,
// each in a state folder of its own below the given folder, stopped when the object goes. One process
// takes at most kMaxPerProcess cameras (the simulator's own limit); more cameras take more processes
// on the addresses that follow.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace devbench {

// Dotted IPv4 text <-> host-order number; 0 for a text that is not an address.
uint32_t ParseIpv4(const std::string& strIp);
std::string Ipv4Text(uint32_t uHost);

class CCamSimFleet {
public:
    static constexpr int kMaxPerProcess = 250;

    CCamSimFleet() = default;
    ~CCamSimFleet();
    CCamSimFleet(const CCamSimFleet&) = delete;
    CCamSimFleet& operator=(const CCamSimFleet&) = delete;

    // Starts the processes and waits for each one's start line. 0 all running; 1 a process did not
    // start (Error() says which and why; the ones started are stopped again).
    int Start(const std::string& strCamsim, const std::string& strFolder, int nCameras, const std::string& strBaseIp);
    void Stop();
    const std::string& Error() const { return m_strError; }

    // A control command for camera iCamera (1-based, counted over the whole fleet) to the process
    // that hosts it: strCommand is the command word and what follows the camera, e.g. "reset" or
    // "offline 60". Returns the answer line, empty when the channel broke.
    std::string Control(int iCamera, const std::string& strCommand);

private:
    struct SProcess {
        pid_t m_pid = -1;
        int m_iControlFd = -1;
        int m_iFirst = 1;   // the fleet's number of its first camera
        int m_iCount = 0;
        std::string m_strPending;
    };
    int _start_one(const std::string& strCamsim, const std::string& strFolder, SProcess& proc, const std::string& strBaseIp);

    std::vector<SProcess> m_vecProcesses;
    std::string m_strError;
};

}  // namespace devbench
