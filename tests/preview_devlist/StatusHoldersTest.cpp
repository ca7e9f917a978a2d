// The two status holders each session owns and the preview shows: the sound state accepts only 0 and
// 1, and the stream figures cover what came since the previous tick, with the picture size clamped.
#include "camera/session/StreamStatus.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(AudioStatus, OnlyStoppedAndPlayingAreAccepted)
{
    CAudioStatus status;
    EXPECT_EQ(status.GetStatus(), 0);
    const struct {
        int iValue;
        int iResult;
        int iAfter;
    } cases[] = {{1, 0, 1}, {2, 1, 1}, {-1, 1, 1}, {0, 0, 0}, {100, 1, 0}, {1, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(status.ChangeStatus(c.iValue), c.iResult) << c.iValue;
        EXPECT_EQ(status.GetStatus(), c.iAfter) << c.iValue;
    }
}

TEST(VideoStatus, FiguresCoverTheLastSecondAndSizesAreClamped)
{
    CVideoStatus status;
    const struct {
        int iWidth, iHeight, iWantWidth, iWantHeight;
    } sizes[] = {{1920, 1080, 1920, 1080}, {5000, 3000, 3840, 2160}, {-4, -1, 0, 0}, {3840, 2161, 3840, 2160}};
    for (const auto& s : sizes) {
        status.SetResolution(s.iWidth, s.iHeight);
        EXPECT_EQ(status.GetWidth(), s.iWantWidth);
        EXPECT_EQ(status.GetHeight(), s.iWantHeight);
    }

    status.SetResolution(1280, 720);
    for (int i = 0; i < 30; ++i) {
        status.AddFrames(1);
        status.AddBytes(4096);
    }
    status.Tick();
    EXPECT_FLOAT_EQ(status.GetFps(), 30.0f);
    EXPECT_FLOAT_EQ(status.GetKbps(), 960.0f);   // 30 * 4096 * 8 / 1024
    EXPECT_EQ(status.GetText(), QStringLiteral("1280*720 30.0fps 960Kbps"));
    // Nothing new: the next second shows nothing.
    status.Tick();
    EXPECT_FLOAT_EQ(status.GetFps(), 0.0f);
    EXPECT_EQ(status.GetText(), QStringLiteral("1280*720 0.0fps  0Kbps"));
    // Negative byte counts are not counted.
    status.AddBytes(-100000);
    status.AddFrames(2);
    status.Tick();
    EXPECT_FLOAT_EQ(status.GetKbps(), 0.0f);
    EXPECT_FLOAT_EQ(status.GetFps(), 2.0f);
}

TEST(VideoStatus, CountsFromTheFrameThreadAreNotLost)
{
    CVideoStatus status;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&status] {
            for (int i = 0; i < 5000; ++i) {
                status.AddFrames(1);
                status.AddBytes(128);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    status.Tick();
    EXPECT_FLOAT_EQ(status.GetFps(), 20000.0f);
    EXPECT_FLOAT_EQ(status.GetKbps(), 20000.0f);   // 20000 * 128 * 8 / 1024
}

}  // namespace
