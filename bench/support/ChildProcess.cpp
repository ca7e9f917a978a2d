/*
 * Starts child programs with fork and execv, either kept running with stdout on a pipe or waited
 * on to the end. Start waits for the first stdout line; Stop or the destructor signal and reap the
 * child and close the pipe.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace bench {

namespace {

// The pointers point into strExe and vecArgs, so they stay valid only while those strings live;
// the trailing nullptr ends the list as execv needs.
std::vector<char*> _argv(const std::string& strExe, const std::vector<std::string>& vecArgs)
{
    std::vector<char*> vec;
    vec.push_back(const_cast<char*>(strExe.c_str()));
    for (const std::string& s : vecArgs)
        vec.push_back(const_cast<char*>(s.c_str()));
    vec.push_back(nullptr);
    return vec;
}

// Waits for pid up to iWaitMs; true when it ended (status in iStatus).
bool _wait_for(pid_t pid, int iWaitMs, int& iStatus)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iWaitMs);
    for (;;) {
        // A waitpid error, such as a child already reaped, also counts as ended.
        const pid_t r = ::waitpid(pid, &iStatus, WNOHANG);
        if (r == pid || r < 0)
            return true;
        if (std::chrono::steady_clock::now() >= tEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

CChildProcess::~CChildProcess()
{
    Stop();
}

int CChildProcess::Start(const std::string& strExe, const std::vector<std::string>& vecArgs,
                         const std::string& strStderrPath, int iTimeoutMs, std::string& strLine)
{
    strLine.clear();
    // One child per object; a second Start while one runs fails with 1.
    if (m_pid > 0)
        return 1;
    int aiPipe[2];
    if (::pipe(aiPipe) != 0)
        return 1;
    // The argument array is built before fork.
    std::vector<char*> vecArgv = _argv(strExe, vecArgs);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(aiPipe[0]);
        ::close(aiPipe[1]);
        return 1;
    }
    if (pid == 0) {
        ::dup2(aiPipe[1], STDOUT_FILENO);
        ::close(aiPipe[0]);
        ::close(aiPipe[1]);
        // If the log file cannot be opened, the child keeps the benchmark's stderr.
        const int iErr = ::open(strStderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (iErr >= 0) {
            ::dup2(iErr, STDERR_FILENO);
            ::close(iErr);
        }
        ::execv(strExe.c_str(), vecArgv.data());
        ::_exit(127);
    }
    ::close(aiPipe[1]);
    m_pid = pid;
    m_iStdout = aiPipe[0];

    // The first line, a byte at a time (it is short), within the time-out.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    constexpr size_t kMaxLine = 1024;
    for (;;) {
        const auto msLeft =
            std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now()).count();
        if (msLeft <= 0) {
            strLine = "no start line in time";
            // The child is left running and recorded, so a later Stop or the destructor ends it.
            return 2;
        }
        pollfd pfd{m_iStdout, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(msLeft)) <= 0)
            continue;
        char c = 0;
        if (::read(m_iStdout, &c, 1) != 1) {
            strLine = "it ended before it was ready";
            // Stop(0) sends SIGKILL at once when SIGTERM has not already ended it.
            Stop(0);
            return 2;
        }
        if (c == '\n')
            return 0;
        // Past 1024 characters the rest of the line is still read but dropped.
        if (strLine.size() < kMaxLine)
            strLine += c;
    }
}

int CChildProcess::Stop(int iWaitMs)
{
    if (m_pid <= 0)
        return -1;
    int iStatus = 0;
    ::kill(m_pid, SIGTERM);
    // Polls every 20 ms until iWaitMs runs out; then SIGKILL and a blocking wait.
    if (!_wait_for(m_pid, iWaitMs, iStatus)) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &iStatus, 0);
    }
    m_pid = -1;
    if (m_iStdout >= 0) {
        ::close(m_iStdout);
        m_iStdout = -1;
    }
    // A child ended by a signal gives -1, as when none ran.
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

int RunProgram(const std::string& strExe, const std::vector<std::string>& vecArgs)
{
    std::vector<char*> vecArgv = _argv(strExe, vecArgs);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::execv(strExe.c_str(), vecArgv.data());
        ::_exit(127);
    }
    int iStatus = 0;
    // Blocks until the program ends, without a time-out.
    if (::waitpid(pid, &iStatus, 0) != pid)
        return -1;
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

}  // namespace bench
