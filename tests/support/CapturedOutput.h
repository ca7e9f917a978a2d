#pragma once
// The program's debug output channel and its log file taken over for one test: what reaches the
// debug output is kept in memory (not printed), the log goes to a file the test names. End() gives
// both back; call it after the windows that write there are gone.

#include "TempFolder.h"

#include "platform/os/DebugOutput.h"

#include "ZOVezovAza.h"

#include <mutex>
#include <string>

class CCapturedOutput {
public:
    void Begin(const std::string& strLogPath)
    {
        m_strLogPath = strLogPath;
        SetDebugOutputToStderr(false);
        SetDebugOutputHook([this](const std::string& strText) {
            std::lock_guard<std::mutex> lock(m_mtx);
            m_strDebug += strText;
        });
        PrintLogSetFile(m_strLogPath.c_str());
    }
    void End()
    {
        PrintLogSetFile(nullptr);
        SetDebugOutputHook(nullptr);
        SetDebugOutputToStderr(true);
    }

    std::string DebugText()
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        return m_strDebug;
    }
    std::string LogText() const { return CTempFolder::Read(m_strLogPath); }

private:
    std::string m_strLogPath;
    std::mutex m_mtx;
    std::string m_strDebug;
};
