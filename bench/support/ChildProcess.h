#pragma once
// Programs the benchmark runs beside itself: the virtual cameras (a long-running child whose first
// stdout line says it is ready) and short tools that are run to their end.
#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

class CChildProcess {
public:
    CChildProcess() = default;
    ~CChildProcess();   // stops a child still running
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Runs strExe with vecArgs; its stderr goes to strStderrPath (appended), its stdout to a pipe
    // whose first line is waited for (up to iTimeoutMs) and returned in strLine.
    // 0 started; 1 could not be started; 2 it ended or said nothing in time (strLine: why).
    int Start(const std::string& strExe, const std::vector<std::string>& vecArgs, const std::string& strStderrPath,
              int iTimeoutMs, std::string& strLine);
    // SIGTERM, up to iWaitMs for it to end, then SIGKILL. The exit status, -1 when none ran.
    int Stop(int iWaitMs = 5000);
    bool IsRunning() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    int m_iStdout = -1;
};

// Runs strExe with vecArgs to its end (stdout and stderr go where the benchmark's go). The exit code;
// -1 when it could not be run or did not end normally.
int RunProgram(const std::string& strExe, const std::vector<std::string>& vecArgs);

}  // namespace bench
