// Every test of a binary writes its log lines into the binary's own file beside it, started afresh per run.
#include <gtest/gtest.h>

#include <cstdio>

#include "LogTail.h"

namespace {

class CLogEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        std::remove(CLogTail::File());
        PrintLogSetFile(CLogTail::File());
    }
    void TearDown() override { PrintLogSetFile(nullptr); }
};

[[maybe_unused]] testing::Environment* const g_pLogEnvironment =
    testing::AddGlobalTestEnvironment(new CLogEnvironment);

}  // namespace
