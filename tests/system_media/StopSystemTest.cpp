// Stopping a live stream or a download while its frames flood the library (a callback slower than
// the camera): the stop or the logout returns promptly, and no callback runs after it returned.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "MediaSim.h"

using namespace systest;

namespace {

enum class EStream { kLive, kDownload };
enum class EStop { kStop, kLogout };

struct CStopCase {
    const char* pszName;
    EStream eStream;
    EStop eStop;
};

void PrintTo(const CStopCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// Longer than any stop may take, shorter than the live stop's own 5 s wait for the camera's answer.
constexpr int kPromptMs = 4000;

class CStopWhileFlooding : public ::testing::TestWithParam<CStopCase> {
protected:
    void TearDown() override
    {
        if (m_iLogin > 0) {
            SDK_LogoutCamera(m_iLogin);
        }
    }

    // Starts the stream with the log as its callback; true once frames pile up behind the callback.
    bool Flood(EStream eStream)
    {
        if (eStream == EStream::kLive) {
            m_iLogin = LoginTo(kFloodCamera, 0);
            if (m_iLogin <= 0 || SDK_SetRealDataCallback(m_iLogin, &CFrameLog::Callback, &m_log) <= 0) {
                return false;
            }
            // 25 frames a second come in, about 16 go out.
            m_log.SetSleepMs(60);
            SDK_PlayInfo info{nullptr, 1, 1, 0, 0};
            if (SDK_RealPlay(m_iLogin, &info, 0) <= 0) {
                return false;
            }
            return m_log.WaitVideo(25);
        }
        m_iLogin = LoginTo(kFloodCamera, 5);
        if (m_iLogin <= 0 || SDK_SetPlaybackCallback(m_iLogin, &CFrameLog::Callback, &m_log) <= 0) {
            return false;
        }
        // An hour of recording, as fast as the camera makes it, taken at 50 frames a second.
        m_log.SetSleepMs(20);
        const PlaybackTime stFrom = At(12, 0, 0);
        const PlaybackTime stTo = At(12, 59, 59);
        if (SDK_StartPlayback(m_iLogin, &stFrom, &stTo) <= 0 || SDK_SetPlaybackSpeed(m_iLogin, 2) <= 0) {
            return false;
        }
        return m_log.WaitVideo(60);
    }

    int Stop(const CStopCase& c)
    {
        if (c.eStop == EStop::kLogout) {
            return SDK_LogoutCamera(m_iLogin);
        }
        return c.eStream == EStream::kLive ? SDK_StopRealPlay(m_iLogin, 5000) : SDK_StopPlayback(m_iLogin);
    }

    int m_iLogin = 0;
    CFrameLog m_log;
    CFrameLog m_logAgain;
};

}  // namespace

TEST_P(CStopWhileFlooding, ReturnsPromptlyAndNoCallbackFollows)
{
    const CStopCase& c = GetParam();
    ASSERT_TRUE(Flood(c.eStream));

    const int64_t llStartNs = NowNs();
    EXPECT_GT(Stop(c), 0);
    const int64_t llStopMs = (NowNs() - llStartNs) / 1000000;
    m_log.MarkStopped();
    EXPECT_LT(llStopMs, kPromptMs) << "hang guard: the stop waited for the frames behind it";
    const int nAtStop = m_log.VideoCount();
    SleepMs(400);
    EXPECT_EQ(m_log.AfterStop(), 0);
    EXPECT_EQ(m_log.VideoCount(), nAtStop);
    EXPECT_EQ(m_log.Ends(), 0) << "a stopped playback ends without the end signal";

    if (c.eStop == EStop::kLogout) {
        EXPECT_EQ(SDK_IsCameraLogined(m_iLogin), 0);
        m_iLogin = 0;
        return;
    }
    // The login goes on: the same stream starts again and delivers.
    EXPECT_EQ(SDK_IsCameraLogined(m_iLogin), 1);
    if (c.eStream == EStream::kLive) {
        ASSERT_GT(SDK_SetRealDataCallback(m_iLogin, &CFrameLog::Callback, &m_logAgain), 0);
        SDK_PlayInfo info{nullptr, 1, 1, 0, 0};
        ASSERT_GT(SDK_RealPlay(m_iLogin, &info, 0), 0);
    } else {
        ASSERT_GT(SDK_SetPlaybackCallback(m_iLogin, &CFrameLog::Callback, &m_logAgain), 0);
        const PlaybackTime stFrom = At(12, 0, 0);
        const PlaybackTime stTo = At(12, 0, 1);
        ASSERT_GT(SDK_StartPlayback(m_iLogin, &stFrom, &stTo), 0);
    }
    EXPECT_TRUE(m_logAgain.WaitVideo(5));
    EXPECT_EQ(m_log.AfterStop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CStopWhileFlooding,
                         ::testing::Values(CStopCase{"StopRealPlay", EStream::kLive, EStop::kStop},
                                           CStopCase{"LogoutLive", EStream::kLive, EStop::kLogout},
                                           CStopCase{"StopPlayback", EStream::kDownload, EStop::kStop},
                                           CStopCase{"LogoutDownload", EStream::kDownload, EStop::kLogout}),
                         [](const ::testing::TestParamInfo<CStopCase>& tpi) { return tpi.param.pszName; });
