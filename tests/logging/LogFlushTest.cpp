// When lines reach the file: warnings and errors at once (with everything before them), the rest
// within a second by the flusher, and everything at a normal exit.
#include <gtest/gtest.h>

#include "LogFile.h"
#include "ZOVezovAza.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

extern char** environ;

namespace {

// The policy under test is the default one: the test runner asks for every line to be flushed.
class CDeferredFlush {
public:
    CDeferredFlush()
    {
        const char* old = std::getenv("VANTREL_LOG_FLUSH");
        m_bHad = old != nullptr;
        m_strOld = m_bHad ? old : "";
        ::unsetenv("VANTREL_LOG_FLUSH");
    }
    ~CDeferredFlush()
    {
        if (m_bHad)
            ::setenv("VANTREL_LOG_FLUSH", m_strOld.c_str(), 1);
    }
    CDeferredFlush(const CDeferredFlush&) = delete;
    CDeferredFlush& operator=(const CDeferredFlush&) = delete;

private:
    bool m_bHad = false;
    std::string m_strOld;
};

bool _contains(const std::string& strText, const std::string& strPart)
{
    return strText.find(strPart) != std::string::npos;
}

TEST(LogFlush, WarningsAndErrorsReachTheFileAtOnceWithTheLinesBefore)
{
    const CDeferredFlush deferred;
    CLogFile log;
    ASSERT_EQ(log.m_iOpenResult, 0);
    int iLine = 0;
    for (int iLevel : {2, 1, 0, -4}) {
        const std::string strBefore = "detail before " + std::to_string(iLine);
        const std::string strSevere = "severe " + std::to_string(iLine);
        ++iLine;
        PrintLog(4, "%s", strBefore.c_str());
        PrintLog(5, "trace between");
        PrintLog(iLevel, "%s", strSevere.c_str());
        const std::string strText = log.RawText();
        EXPECT_TRUE(_contains(strText, "[" + std::to_string(iLevel) + "] " + strSevere)) << "level " << iLevel;
        EXPECT_TRUE(_contains(strText, "[4] " + strBefore)) << "level " << iLevel;
    }
}

TEST(LogFlush, OtherLinesFollowWithoutAnyCall)
{
    const CDeferredFlush deferred;
    CLogFile log;
    for (int iLevel : {3, 4, 5, 10}) {
        const std::string strLine = "quiet line at " + std::to_string(iLevel);
        PrintLog(iLevel, "%s", strLine.c_str());
        // The flusher writes it out about a second later; the limit only guards against a hang.
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!_contains(log.RawText(), strLine) && std::chrono::steady_clock::now() < tEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(_contains(log.RawText(), strLine)) << strLine;
    }
    // An explicit flush needs no waiting.
    PrintLog(5, "flushed on request");
    EXPECT_TRUE(_contains(log.Text(), "[5] flushed on request"));
}

TEST(LogFlush, LinesJustBeforeANormalExitReachTheFile)
{
    const CDeferredFlush deferred;
    const CLogFile scratch;
    const std::string strFile = scratch.m_strDir + "/exit/helper.log";
    for (const char* pszLines : {"1", "5000"}) {
        std::filesystem::remove(strFile);
        char* argv[] = {const_cast<char*>(VANTREL_LOG_EXIT_HELPER), const_cast<char*>(strFile.c_str()),
                        const_cast<char*>(pszLines), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, VANTREL_LOG_EXIT_HELPER, nullptr, nullptr, argv, environ), 0);
        int iStatus = 0;
        ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
        ASSERT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << iStatus;
        std::ifstream in(strFile, std::ios::binary);
        int iCount = 0;
        std::string strLast;
        for (std::string strLine; std::getline(in, strLine); ++iCount)
            strLast = CLogFile::Message(strLine);
        const int iWanted = std::atoi(pszLines);
        EXPECT_EQ(iCount, iWanted);
        EXPECT_EQ(strLast, "[5] mgr lst >> show ID=" + std::to_string(iWanted - 1));
    }
}

}  // namespace
