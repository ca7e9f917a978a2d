// Every test writes its log lines into one file beside the test binary, started afresh per run.
#include <gtest/gtest.h>

#include <cstdio>

#include "LogTail.h"

namespace {

class CLogEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        std::remove(CLogTail::kFile);
        PrintLogSetFile(CLogTail::kFile);
    }
    void TearDown() override { PrintLogSetFile(nullptr); }
};

[[maybe_unused]] testing::Environment* const g_pLogEnvironment =
    testing::AddGlobalTestEnvironment(new CLogEnvironment);

}  // namespace
