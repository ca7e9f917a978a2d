/*
 * Registers a gtest global environment that points the camera library's log at a file before any
 * test and cleans the library up after all tests. Also logs in to a media camera on loopback.
 */
#include "MediaTestEnv.h"

#include <gtest/gtest.h>

#include "ZOVezovAza.h"

namespace mediatest {

namespace {

class CMediaEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        PrintLogSetFile("test_media.log");
        SDK_SetLogParam(4, 1048576, 0);
    }
    void TearDown() override { SDK_Cleanup(); }
};

// Registered during static initialization, before gtest runs any test.
[[maybe_unused]] ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new CMediaEnvironment);

}  // namespace

int LoginTo(const CMediaCamera& camera, int nChannel)
{
    return SDK_LoginCamera("127.0.0.1", camera.Port(), "admin", "secret", nChannel, 3000, 0);
}

bool WaitUntil(const std::function<bool()>& pred, int iMs)
{
    return camtest::CFakeCamera::WaitFor(pred, iMs);
}

}  // namespace mediatest
