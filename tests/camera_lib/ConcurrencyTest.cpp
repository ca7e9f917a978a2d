// Several threads on one login, and logins made in parallel.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

using namespace camtest;

// Four threads share one login and each makes 60 calls, rotating through four request kinds by (i
// + t) % 4, so different kinds are in flight at once. Each call is checked against what that same
// thread asked for, so an answer handed to the wrong waiting caller counts as wrong rather than
// failed.
TEST(CameraConcurrency, CallsFromFourThreadsOnOneLoginGetTheirOwnAnswers)
{
    CFakeCamera camera;
    // Each default answer waits a random 0 to 4 ms before leaving the fake, so later requests can
    // be answered first.
    camera.SetJitter(4);  // answers overtake each other
    const int iLogin = LoginTo(camera);
    ASSERT_GT(iLogin, 0);
    std::atomic<int> nWrong{0};
    std::atomic<int> nFailed{0};
    std::vector<std::thread> vecThreads;
    for (int t = 0; t < 4; ++t) {
        vecThreads.emplace_back([&, t] {
            for (int i = 0; i < 60; ++i) {
                // For example, thread 1 at i = 2 gives 3 and takes the default branch; thread 2 at
                // i = 2 gives 0.
                switch ((i + t) % 4) {
                case 0: {
                    int iId = 0;
                    if (SDK_GetCameraID(iLogin, &iId) <= 0) {
                        ++nFailed;
                    } else if (iId != CFakeCamera::kCameraId) {
                        ++nWrong;
                    }
                    break;
                }
                case 1: {
                    char szName[SDK_CAMERA_NAME_SIZE] = {};
                    if (SDK_GetCameraName(iLogin, szName) <= 0) {
                        ++nFailed;
                    } else if (std::string(szName) != CFakeCamera::kName) {
                        ++nWrong;
                    }
                    break;
                }
                case 2: {
                    StreamConfigRequest st{};
                    // The check expects the fake's read answer, 4096 plus the stream index, so
                    // stream 2 must come back as 4098.
                    st.stSettings.iStream = (i + t) % 4;
                    if (SDK_ConfigSteaming(iLogin, &st, 3000) <= 0) {
                        ++nFailed;
                    } else if (st.stSettings.iMaxBitrate != 4096 + (i + t) % 4) {
                        ++nWrong;
                    }
                    break;
                }
                default: {
                    EtcParamRequest stRequest{};
                    stRequest.iFirstLength = 4;
                    // Bytes 1 and 2 tag the request with thread and iteration (both below 256);
                    // the fake echoes exactly those two bytes, so a mismatch means another
                    // caller's answer.
                    stRequest.abyFirst[1] = static_cast<uint8_t>(t);
                    stRequest.abyFirst[2] = static_cast<uint8_t>(i);
                    EtcParamResponse stResponse{};
                    if (SDK_EtcParamControl(iLogin, 4, &stRequest, &stResponse, 3000) <= 0) {
                        ++nFailed;
                    } else if (stResponse.abyFirst[1] != t || stResponse.abyFirst[2] != i) {
                        ++nWrong;
                    }
                    break;
                }
                }
            }
        });
    }
    for (auto& th : vecThreads) {
        th.join();
    }
    EXPECT_EQ(nFailed.load(), 0);
    EXPECT_EQ(nWrong.load(), 0);
    // The login must survive the burst of interleaved calls.
    EXPECT_EQ(SDK_IsCameraLogined(iLogin), 1);
    Logout(iLogin);
}

// Twenty logins are made from four threads at once; distinct ids and a positive smallest id
// together show every login got its own valid id.
TEST(CameraConcurrency, ParallelLoginsGetDistinctIds)
{
    CFakeCamera camera;
    std::mutex lock;
    std::vector<int> vecIds;
    std::vector<std::thread> vecThreads;
    for (int t = 0; t < 4; ++t) {
        vecThreads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                const int iLogin = LoginTo(camera, 3000, (t + i) % 6);
                // The shared vector is only touched under the mutex because push_back from several
                // threads would race.
                std::lock_guard<std::mutex> guard(lock);
                vecIds.push_back(iLogin);
            }
        });
    }
    for (auto& th : vecThreads) {
        th.join();
    }
    const std::set<int> setIds(vecIds.begin(), vecIds.end());
    // A duplicate id would collapse in the set and make it smaller than the vector.
    EXPECT_EQ(setIds.size(), vecIds.size());
    EXPECT_GT(*setIds.begin(), 0);
    for (int iLogin : vecIds) {
        Logout(iLogin);
    }
}
